// orvane-panel-win.exe: the Orvane panel host in the Windows build, on the real Orvane.gau.
//
// USAGE
//   orvane-panel-win.exe --module PATH list [--json]
//   orvane-panel-win.exe --module PATH describe [GAUGE] [--format json|md]
//   orvane-panel-win.exe --module PATH vars
//   orvane-panel-win.exe --module PATH eval GAUGE|--panel [script]   (as orvane-panel eval)
//   orvane-panel-win.exe --module PATH bitmaps FOLDER                RT_BITMAP resources as
//   NNNN.bmp
// The commands are those of the host's command table that this program runs. Arguments
// are read as the system's wide characters, so any path works. Bad input and every other
// failure: one line on standard error, exit status 2. With ORVANE_PANEL_STAGES set, each
// step that runs the module's code is announced first on standard error as "stage: WHAT",
// so that a caller that stops a module that hangs can say where it hung. With
// ORVANE_PANEL_LIFELINE set, standard input is the caller's lifeline: when it reaches its end
// (the caller ended, however it ended) this program ends at once, module code running or not.
// A routine of the module that faults: what was read before it on standard output, one line
// naming the routine, the gauge and the stage, exit status module_fault_status.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "host/cli/commands.h"
#include "host/cli/windows_host_protocol.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/core/module_fault.h"
#include "host/loading/loading.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// After <windows.h>, which it needs.
#include <shellapi.h>

namespace {

using namespace orvane::host;

void stage(const std::string& what) {
    static const bool wanted = std::getenv(stages_variable) != nullptr;
    if (!wanted) return;
    std::fprintf(stderr, "%.*s%s\n", static_cast<int>(stage_prefix.size()), stage_prefix.data(),
                 what.c_str());
    std::fflush(stderr);
}

// What a command does with the module, as a stage names it; the steps that run the module's
// code (its init and deinit routines, each gauge's cycles) announce themselves as they come.
std::string doing(const std::string& name) { return "reading the module's records for " + name; }

// The stage announcer of the module's runs (host/core/module_fault.h).
void announce(const std::string& what) { stage(what); }

// Reads the lifeline until it closes, then ends the process. TerminateProcess, not
// ExitProcess: a module's entry point that never returns holds the loader's lock.
DWORD WINAPI watch_lifeline(void* started) {
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
    SetEvent(static_cast<HANDLE>(started));
    char byte[64];
    DWORD got = 0;
    while (ReadFile(in, byte, sizeof byte, &got, nullptr) && got > 0) {
    }
    TerminateProcess(GetCurrentProcess(), 3);
    return 0;
}

// Started before the module is loaded: a thread started while a module's entry point runs
// would wait for the loader's lock. The program goes on once the thread runs: a process that
// ends while one of its threads is still starting has Wine print a client error.
void watch_lifeline_if_asked() {
    if (std::getenv(lifeline_variable) == nullptr) return;
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (started == nullptr) return;
    HANDLE thread = CreateThread(nullptr, 0, watch_lifeline, started, 0, nullptr);
    if (thread != nullptr) {
        WaitForSingleObject(started, 10000);
        CloseHandle(thread);
    }
    // Left open: the thread may, after a wait that timed out, still set it.
}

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
        throw UsageError("unknown command '" + echoed(name) + "' (" +
                         command_names(Program::windows) + ")");
    if (name == "bitmaps") {
        if (rest.size() != 1) throw UsageError("bitmaps takes one folder");
        stage("reading the bitmaps of " + echoed(path));
        const std::filesystem::path folder(reinterpret_cast<const char8_t*>(rest[0].c_str()));
        std::cout << dump_library_bitmaps(path, folder) << " bitmaps\n";
        return 0;
    }
    const std::string what = command->reads_module ? doing(name) : std::string();
    std::string output;
    try {
        output = command->run(rest, [&path, &what] {
            stage("loading " + echoed(path) + " and running its entry point");
            auto module = load_library_module(path);
            stage(what);
            return module;
        });
    } catch (const ModuleFault& e) {
        std::cerr << "orvane-panel: " << failure_line(e) << "\n";
        return module_fault_status;
    }
    // What was read before a fault (one in a deinit routine, or in a gauge of a report) is
    // given as it is, and the fault's line after it.
    std::cout << output << std::flush;
    if (!module_fault_line().empty()) {
        std::cerr << "orvane-panel: " << message_line(module_fault_line()) << "\n";
        return module_fault_status;
    }
    return 0;
}

} // namespace

// The command line as UTF-8, from the system's wide characters.
std::vector<std::string> utf8_arguments() {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> out;
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string arg(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
        if (n > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), n, nullptr, nullptr);
        out.push_back(std::move(arg));
    }
    LocalFree(wide);
    return out;
}

int main() {
    _setmode(_fileno(stdout), _O_BINARY);
    watch_lifeline_if_asked();
    catch_module_faults();
    if (std::getenv(stages_variable) != nullptr) set_stage_announcer(announce);
    try {
        return run(utf8_arguments());
    } catch (const std::exception& e) {
        std::cerr << "orvane-panel: " << failure_line(e) << "\n";
        return 2;
    }
}
