// Orvane panel host: running the Windows build of this host (orvane-panel-win.exe) under
// Wine, for the real Orvane.gau. Arguments go to Wine as an argument vector; no shell.
//
// USAGE
//   std::filesystem::path exe = find_windows_host(module_path);   // throws HostError
//   WineResult r = run_windows_host(exe, {"--module", windows_path(module_path), "list"});
#ifndef ORVANE_HOST_WINE_H
#define ORVANE_HOST_WINE_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvane::host {

struct WineResult {
    int status = 0;     // the program's exit status; -1 if it did not exit normally
    std::string output; // its standard output
    std::string errors; // its standard error
};

inline constexpr const char* windows_host_name = "orvane-panel-win.exe";

// The Windows host: next to the module (or in its host/ folder), else under
// $ORVANE_WIN32_DIR/host, else under the build's configured Windows build folder.
std::filesystem::path find_windows_host(const std::filesystem::path& module);

// A Linux path as Wine's Z: drive sees it.
std::string windows_path(const std::filesystem::path& path);

// Runs `exe` with `args` under wine. WINEPREFIX (default: <Windows build>/wineprefix),
// WINEDEBUG and WINEDLLOVERRIDES are set for the child where the caller has not set them.
WineResult run_windows_host(const std::filesystem::path& exe, const std::vector<std::string>& args);

// Runs `argv` (argv[0] looked up on PATH) with `environment` added to this process's own,
// names already set here keeping their value; captures both output streams.
WineResult run_program(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& defaults);

// The last non-empty line of `text`, or "" (a failed program's message).
std::string last_line(const std::string& text);

} // namespace orvane::host

#endif // ORVANE_HOST_WINE_H
