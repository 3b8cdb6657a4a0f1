// Orvane panel host: what a signal that ends the host undoes first (native builds).
//
// USAGE
//   UndoneOnSignal temp(UndoneOnSignal::file, "/x/.orvane-XXXXXX");   // removed on a signal
//   int fd = mkstemp(temp.path_buffer());                      // guarded as soon as it exists
//   UndoneOnSignal dump(UndoneOnSignal::folder, "/tmp/orvane-bitmaps-Xy"); // and its files
//   UndoneOnSignal child(pid);                                 // killed and waited for first
// While such a guard lives, every signal that would end the program and can be caught (INT,
// TERM, HUP, QUIT, USR1, USR2, ALRM, PIPE, ABRT and the others, real-time ones included)
// first kills the child processes named, then removes the files and folders named, then ends
// the program by the same signal. A signal the program was started ignoring stays ignored.
// Without a guard the program's own handlers are back. Not for threads: one guard list for
// the process, used from its main thread.
#ifndef ORVANE_HOST_ON_SIGNAL_H
#define ORVANE_HOST_ON_SIGNAL_H

#include <sys/types.h>

#include <string>

namespace orvane::host {

class UndoneOnSignal {
  public:
    enum Kind { file, folder, child }; // what is undone

    UndoneOnSignal(Kind kind, std::string path); // a file or a folder, removed
    explicit UndoneOnSignal(pid_t pid);          // a child process, killed

    // The path, for mkstemp or mkdtemp to fill in place: made through it, the file or
    // folder is guarded from the moment it exists.
    char* path_buffer() { return path_.data(); }
    ~UndoneOnSignal();
    UndoneOnSignal(const UndoneOnSignal&) = delete;
    UndoneOnSignal& operator=(const UndoneOnSignal&) = delete;

  private:
    std::string path_; // the file or folder (kept alive for the handler)
    int slot_ = -1;    // its place in the handler's list, -1 when the list was full
};

} // namespace orvane::host

#endif // ORVANE_HOST_ON_SIGNAL_H
