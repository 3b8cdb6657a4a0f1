// orvane-panel: the Orvane panel host on the command line (see host/cli.h).
#include <iostream>

#include "host/cli.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return orvane::host::run_cli(args, std::cout, std::cerr);
}
