// Orvane panel host: running the Windows build of this host (orvane-panel-win.exe) under
// Wine, for the real Orvane.gau. Arguments go to Wine as an argument vector; no shell.
//
// USAGE
//   std::filesystem::path exe = find_windows_host(module_path);   // throws HostError
//   WineResult r = run_windows_host(exe, {"--module", windows_path(module_path), "list"});
#ifndef ORVANE_HOST_WINE_H
#define ORVANE_HOST_WINE_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/cli/on_signal.h"
#include "host/cli/windows_host_protocol.h"

namespace orvane::host {

struct WineResult {
    int status = 0;         // the program's exit status; -1 if it did not exit normally
    int signal = 0;         // the signal that ended it, when one did
    std::string output;     // its standard output
    std::string errors;     // its standard error
    bool timed_out = false; // stopped at the time limit
};

inline constexpr const char* windows_host_name = "orvane-panel-win.exe";

// The last step `errors` announced ("" if none), and `errors` without those lines.
std::string last_stage(const std::string& errors);
std::string without_stages(const std::string& errors);

// The Windows host: next to the module (or in its host/ folder), else under
// $ORVANE_WIN32_DIR/host, else under the build's configured Windows build folder.
std::filesystem::path find_windows_host(const std::filesystem::path& module);

// A Linux path as Wine's Z: drive sees it.
std::string windows_path(const std::filesystem::path& path);

// A path Wine can open, whatever its bytes: its own Z: path where each of its names can be a
// Windows name (UTF-8, no control character, none of <>:"|?*\), else the Z: path through a
// link to it in a fresh temporary folder of plain names, removed with this (and by a signal
// that ends the program). A file whose own name is plain is reached through a link to its
// folder, so that the libraries beside it are found there as well.
class WinePath {
  public:
    explicit WinePath(const std::filesystem::path& path);
    ~WinePath();
    WinePath(const WinePath&) = delete;
    WinePath& operator=(const WinePath&) = delete;
    const std::string& windows() const { return windows_; }     // Z:\...
    const std::filesystem::path& unix() const { return unix_; } // the path or its link

  private:
    std::filesystem::path folder_;          // the link's folder, or empty
    std::filesystem::path unix_;            // what Wine is given
    std::string windows_;                   // its Z: path
    std::optional<UndoneOnSignal> removed_; // the folder, by a signal
};

// Whether every name in `path` can be a Windows name as Wine shows it.
bool plain_for_wine(const std::filesystem::path& path);

// Runs `exe` with `args` under wine, stopped after `time_limit_s` seconds, its standard input
// a lifeline (above); a signal that ends this program kills it first (host/cli/on_signal.h). The
// build's Wine environment (cmake/wine.env: WINEPREFIX <Windows build>/wineprefix, WINEDEBUG,
// WINEDLLOVERRIDES) and LC_ALL (C.UTF-8, so that any path reaches the program) are set for
// the child where the caller has not set them.
WineResult run_windows_host(const std::filesystem::path& exe, const std::vector<std::string>& args,
                            unsigned time_limit_s);

// Runs `argv` (argv[0] looked up on PATH) with `environment` added to this process's own,
// names already set here keeping their value; captures both output streams. With a
// `time_limit_s` other than 0 the program is killed when it runs longer (timed_out). With
// `lifeline` its standard input is a pipe whose other end this program holds until the
// program has ended; otherwise it has this program's own.
WineResult run_program(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& defaults,
                       unsigned time_limit_s = 0, bool lifeline = false);

// Why Wine may not have started, from this process's limits ("" when none explains it).
std::string wine_start_limit();

// The last non-empty line of `text`, or "" (a failed program's message).
std::string last_line(const std::string& text);

} // namespace orvane::host

#endif // ORVANE_HOST_WINE_H
