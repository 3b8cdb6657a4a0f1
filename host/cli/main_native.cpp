// orvane-panel: the Orvane panel host on the command line (see host/cli/cli.h).
#include <signal.h>

#include <cstdio>
#include <exception>
#include <iostream>

#include "host/cli/cli.h"
#include "host/core/module.h"

int main(int argc, char** argv) {
    // A write past the user's file-size limit then fails with EFBIG, and is named, rather
    // than ending the program without a word.
    ::signal(SIGXFSZ, SIG_IGN);
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return orvane::host::run_cli(args, std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Only what fails before or after the command itself reaches here (the argument
        // list, the streams): the line is written without allocating where it can be.
        std::fputs("orvane-panel: ", stderr);
        std::fputs(dynamic_cast<const std::bad_alloc*>(&e) != nullptr ? "out of memory" : e.what(),
                   stderr);
        std::fputs("\n", stderr);
        return 2;
    }
}
