// orvane-panel-win.exe: the Orvane panel host in the Windows build, on the real Orvane.gau.
//
// USAGE
//   orvane-panel-win.exe --module PATH list [--json]
//   orvane-panel-win.exe --module PATH describe [GAUGE] [--format json|md]
//   orvane-panel-win.exe --module PATH eval GAUGE|--panel [script]   (as orvane-panel eval)
//   orvane-panel-win.exe --module PATH bitmaps FOLDER                RT_BITMAP resources as
//   NNNN.bmp
// Bad input: one line on standard error, exit status 2.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>

#include "host/describe.h"
#include "host/eval.h"
#include "host/module.h"

namespace {

using namespace orvane::host;

int run(const std::vector<std::string>& args) {
    if (args.size() < 3 || args[0] != "--module")
        throw UsageError(
            "usage: orvane-panel-win.exe --module PATH (list | vars | eval ... | bitmaps FOLDER)");
    const std::string& path = args[1];
    const std::string& command = args[2];
    const std::vector<std::string> rest(args.begin() + 3, args.end());
    if (command == "vars") {
        std::cout << vars_text();
        return 0;
    }
    if (command == "bitmaps") {
        if (rest.size() != 1) throw UsageError("bitmaps takes one folder");
        std::cout << dump_library_bitmaps(path, rest[0]) << " bitmaps\n";
        return 0;
    }
    if (command == "list" && rest.size() == 1 && rest[0] == "--json") {
        std::cout << list_json(*load_library_module(path)).dump() << "\n";
        return 0;
    }
    if (command == "list") {
        if (!rest.empty()) throw UsageError("list takes no arguments, not '" + rest.front() + "'");
        std::cout << list_text(*load_library_module(path));
        return 0;
    }
    if (command == "describe") {
        std::cout << describe_text(*load_library_module(path), rest);
        return 0;
    }
    if (command == "eval") {
        const EvalRequest request = parse_eval_args(rest, nullptr);
        auto module = load_library_module(path);
        std::cout << report_text(run_eval(*module, request));
        return 0;
    }
    throw UsageError("unknown command '" + command + "' (list, vars, eval, describe, bitmaps)");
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
