// Orvane panel host: running the Windows build of this host (orvane-panel-win.exe) under
// Wine, for the real Orvane.gau. Arguments go to Wine as an argument vector; no shell.
//
// USAGE
//   std::filesystem::path exe = find_windows_host();           // throws HostError
//   WineResult r = run_windows_host(exe, {"--module", windows_path(module_path), "list"});
//   r.stage, r.crash, r.said                                     // what it said, as it ran
#ifndef ORVANE_HOST_WINE_H
#define ORVANE_HOST_WINE_H

#include <sys/types.h>

#include <cstddef>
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
    int status = 0;             // the program's exit status; -1 if it did not exit normally
    int signal = 0;             // the signal that ended it from outside, when one did
    std::string output;         // its standard output
    std::string errors;         // its standard error: the last error_tail_bytes or so of it
    bool errors_cut = false;    // `errors` lost its start
    bool timed_out = false;     // stopped at the time limit, or at the start limit:
    bool never_started = false; // stopped at the start limit, having announced no step
    std::string stage;          // the last step it announced ("stage: WHAT"), or ""
    std::string said;           // its last "orvane-panel: ..." line, or ""
    std::string crash;          // Wine's word that it crashed ("Unhandled page fault on ..."),
                                // on which it was stopped at once; or ""
};

inline constexpr const char* windows_host_name = "orvane-panel-win.exe";

// How much of a program's standard error is kept (its end), however much it writes (a
// user's WINEDEBUG=+relay writes hundreds of megabytes); and how much of each line is
// looked at for a stage, the program's own message or a crash.
inline constexpr std::size_t error_tail_bytes = 64u << 10;
inline constexpr std::size_t line_look_bytes = 4096;

// What Wine writes on standard error as it starts the debugger for an unhandled exception
// (the loader's own included): the program's end.
inline constexpr std::string_view wine_crash_prefix = "wine: Unhandled ";

// How long Wine may take to start its server and services in a cold prefix (cmake/wine.env's
// ORVANE_WINE_START_S, the scripts' bound too); and how long a server started here for a
// cold prefix waits for a next program before it ends.
inline constexpr const char* wine_start_variable = "ORVANE_WINE_START_S";
unsigned wine_start_s();
inline constexpr unsigned server_linger_s = 30;

// The last step `errors` announced ("" if none), and `errors` without those lines.
std::string last_stage(const std::string& errors);
std::string without_stages(const std::string& errors);

// The Windows host: beside this program, else under $ORVANE_WIN32_DIR/host, else under the
// build's configured Windows build folder. Never beside the module.
std::filesystem::path find_windows_host();

// The Wine prefix `exe` runs in: $WINEPREFIX, else the one inside its Windows build folder.
std::filesystem::path wine_prefix(const std::filesystem::path& exe);

// The Wine server process that serves `prefix`, if one runs.
std::optional<pid_t> wine_server_of(const std::filesystem::path& prefix);

// When a Wine server serves `exe`'s prefix: that it may be stuck, and the command that ends
// it (for a program that never announced a step); else "".
std::string stuck_server(const std::filesystem::path& exe);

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
// the child where the caller has not set them. In a cold prefix (no Wine server runs for it)
// the server is started here first, and Wine's services with it by a first program given
// nothing of ours, within wine_start_s() (a HostError past it); the helper itself then has
// wine_start_s() (or the time limit, when shorter) to announce its first step, the sign that
// Wine has started it, else it is stopped (never_started); a signal that ends this
// program then stops that server and all of its processes too. Otherwise the server, left
// running for the next program, ends by itself server_linger_s after its last one.
WineResult run_windows_host(const std::filesystem::path& exe, const std::vector<std::string>& args,
                            unsigned time_limit_s);

// Runs `argv` (argv[0] looked up on PATH) with `environment` added to this process's own,
// names already set here keeping their value, in a process group of its own; captures its
// standard output and the tail of its standard error, reading the lines of the latter as
// they come (WineResult). It is waited for until it ends, not until its pipes close; Wine's
// word that it crashed ends it at once, and so does `time_limit_s` (0: none) passing
// (timed_out). Whatever is left of its process group then is killed, and so is all of it by a
// signal that ends this program. With `lifeline` its standard input is a pipe whose other
// end this program holds until the program has ended; otherwise it has this program's own.
// With a `start_limit_s` other than 0 the program is stopped (timed_out, never_started) when
// it has announced no step ("stage: ...") by then: it never got past Wine's start.
WineResult run_program(const std::vector<std::string>& argv,
                       const std::vector<std::pair<std::string, std::string>>& defaults,
                       unsigned time_limit_s = 0, bool lifeline = false,
                       unsigned start_limit_s = 0);

// Why Wine may not have started, from this process's limits ("" when none explains it).
std::string wine_start_limit();

// The last non-empty line of `text`, or "" (a failed program's message).
std::string last_line(const std::string& text);

} // namespace orvane::host

#endif // ORVANE_HOST_WINE_H
