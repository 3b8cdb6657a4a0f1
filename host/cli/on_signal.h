// Orvane panel host: what a signal that ends the host undoes first (native builds), and the
// temporary names it makes, which carry its process id so that a later run can clear what a
// SIGKILL left.
//
// USAGE
//   UndoneOnSignal temp(UndoneOnSignal::file, temporary_pattern("/x", ".orvane"));
//   int fd = mkstemp(temp.path_buffer());                      // guarded as soon as it exists
//   UndoneOnSignal dump(UndoneOnSignal::folder, "/tmp/orvane-bitmaps-12-Xy"); // and its files
//   UndoneOnSignal child(pid);                                 // killed and waited for first
//   UndoneOnSignal helper(pid, UndoneOnSignal::group);         // its whole process group
//   UndoneOnSignal server(pid, {"/usr/bin/wineserver", "-k"}, env); // asked to stop, then killed
//   { HeldSignals held; spawn(); UndoneOnSignal g(pid); }      // no signal between the two
//   clear_leftovers("/x", ".orvane", LeftoverKind::file);      // what dead runs left there
// While such a guard lives, every signal that would end the program and can be caught (INT,
// TERM, HUP, QUIT, USR1, USR2, ALRM, PIPE, ABRT and the others, real-time ones included)
// first kills the child processes and process groups named, then stops the servers named
// (their stop command run and waited for up to stop_wait_ms, then the server killed), then
// removes the files and folders named, then ends the program by the same signal. A signal
// the program was started ignoring stays ignored. Without a guard the program's own handlers
// are back. Not for threads: one guard list for the process, used from its main thread.
#ifndef ORVANE_HOST_ON_SIGNAL_H
#define ORVANE_HOST_ON_SIGNAL_H

#include <signal.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

// How long a signal's undoing waits for a server's stop command, and then for the server.
inline constexpr int stop_wait_ms = 3000;

class UndoneOnSignal {
  public:
    enum Kind { file, folder, child, group, server }; // what is undone

    UndoneOnSignal(Kind kind, std::string path);           // a file or a folder, removed
    explicit UndoneOnSignal(pid_t pid, Kind kind = child); // a child, or its process group
    // A child server: `stop` (argv, its program a full path) run with `environment`, then the
    // server killed if it is still there.
    UndoneOnSignal(pid_t pid, std::vector<std::string> stop, std::vector<std::string> environment);

    // The path, for mkstemp or mkdtemp to fill in place: made through it, the file or
    // folder is guarded from the moment it exists.
    char* path_buffer() { return path_.data(); }
    ~UndoneOnSignal();
    UndoneOnSignal(const UndoneOnSignal&) = delete;
    UndoneOnSignal& operator=(const UndoneOnSignal&) = delete;

  private:
    std::string path_;                 // the file or folder (kept alive for the handler)
    std::vector<std::string> strings_; // a server's stop command, then its environment
    std::vector<char*> argv_;          // pointers into strings_, each list ended by null
    std::vector<char*> envp_;
    int slot_ = -1; // its place in the handler's list, -1 when full
};

// Blocks every signal a guard catches while it lives; one that came meanwhile is handled
// when it goes. `before()` is the mask to give a child started meanwhile.
class HeldSignals {
  public:
    HeldSignals();
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    const sigset_t& before() const { return before_; }

  private:
    sigset_t before_{};
};

// "DIR/PREFIX-PID-XXXXXX", for mkstemp or mkdtemp: the name says which process made it.
std::string temporary_pattern(const std::filesystem::path& dir, std::string_view prefix);

// What a leftover of a temporary name is, and so what may be removed.
enum class LeftoverKind {
    file,       // a regular file
    bitmaps,    // a folder of NNNN.bmp files (the Windows host's dump)
    wine_links, // a folder holding one link named folder or file[.EXT]
};

// Removes from `dir` what a run of this program that is gone left under PREFIX-PID-XXXXXX:
// only names of exactly that form, only when no process PID runs, only of this user, only
// of `kind` (a link or anything else is left alone). Failures are ignored: it is tidying.
void clear_leftovers(const std::filesystem::path& dir, std::string_view prefix, LeftoverKind kind);

} // namespace orvane::host

#endif // ORVANE_HOST_ON_SIGNAL_H
