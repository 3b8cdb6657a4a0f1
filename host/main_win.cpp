// orvane-panel-win.exe: the Orvane panel host in the Windows build, on the real Orvane.gau.
//
// USAGE
//   orvane-panel-win.exe --module PATH list [--json]
//   orvane-panel-win.exe --module PATH describe [GAUGE] [--format json|md]
//   orvane-panel-win.exe --module PATH vars
//   orvane-panel-win.exe --module PATH eval GAUGE|--panel [script]   (as orvane-panel eval)
//   orvane-panel-win.exe --module PATH bitmaps FOLDER                RT_BITMAP resources as
//   NNNN.bmp
// The commands are those of the host's command table that this program runs.
// Bad input: one line on standard error, exit status 2.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

#include "host/commands.h"
#include "host/eval.h"
#include "host/module.h"

namespace {

using namespace orvane::host;

std::string usage() {
    std::string names;
    for (const Command& c : commands()) {
        if (c.windows) names += (names.empty() ? "" : " | ") + std::string(c.name);
    }
    return "usage: orvane-panel-win.exe --module PATH (" + names + ") ...";
}

int run(const std::vector<std::string>& args) {
    if (args.size() < 3 || args[0] != "--module") throw UsageError(usage());
    const std::string& path = args[1];
    const std::string& name = args[2];
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    const Command* command = find_command(name);
    if (command == nullptr || !command->windows)
        throw UsageError("unknown command '" + name + "' (" + command_names(Program::windows) +
                         ")");
    if (name == "bitmaps") {
        if (rest.size() != 1) throw UsageError("bitmaps takes one folder");
        std::cout << dump_library_bitmaps(path, rest[0]) << " bitmaps\n";
        return 0;
    }
    std::cout << command->run(rest, [&path] { return load_library_module(path); });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const HostError& e) {
        std::cerr << "orvane-panel: " << e.what() << "\n";
        return 2;
    }
}
