// Orvane panel host: the signal handler that kills the helper and removes temporary files.
#include "host/cli/on_signal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <utility>

namespace orvane::host {

namespace {

// One thing to undo. `used` is set last and cleared first, so the handler sees whole slots.
struct Slot {
    volatile sig_atomic_t used = 0;                   // 1 while a guard owns the slot
    UndoneOnSignal::Kind kind = UndoneOnSignal::file; // what to undo
    const char* volatile path = nullptr;              // file or folder
    volatile pid_t pid = 0;                           // child process
};

std::array<Slot, 16> slots;
int guards = 0;                             // guards alive; the handler is set while above 0
std::array<struct sigaction, NSIG> saved{}; // each signal's handler before the first guard

// Signals whose default ends the program and that can be caught. The faults of the
// program's own code (SEGV, BUS, FPE, ILL, TRAP, SYS) are left to their handlers.
bool ends_program(int signal) {
    switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGCONT:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGWINCH:
    case SIGURG:
    case SIGSEGV:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
    case SIGTRAP:
    case SIGSYS:
        return false;
    default:
        return true;
    }
}

// Empties `path` of its files (one level: the host makes no deeper folders) and removes it;
// only calls a signal handler may make.
void remove_folder(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        alignas(dirent64) char buffer[4096];
        for (;;) {
            const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                const char* name = entry->d_name;
                const bool dots =
                    name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
                if (!dots && ::unlinkat(fd, name, 0) != 0) ::unlinkat(fd, name, AT_REMOVEDIR);
                at += entry->d_reclen;
            }
        }
        ::close(fd);
    }
    ::rmdir(path);
}

extern "C" void undo_and_end(int signal) {
    // ORDER: the children first, so that none writes into a folder being removed.
    for (const Slot& s : slots) {
        // Only a child still running (not yet waited for) is killed: a reaped one's id may
        // belong to another process by now.
        if (s.used && s.kind == UndoneOnSignal::child && ::waitpid(s.pid, nullptr, WNOHANG) == 0) {
            ::kill(s.pid, SIGKILL);
            while (::waitpid(s.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    for (const Slot& s : slots) {
        if (!s.used || s.path == nullptr) continue;
        if (s.kind == UndoneOnSignal::file) ::unlink(s.path);
        if (s.kind == UndoneOnSignal::folder) remove_folder(s.path);
    }
    ::signal(signal, SIG_DFL);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, signal);
    ::sigprocmask(SIG_UNBLOCK, &just, nullptr);
    ::raise(signal);
}

void install() {
    struct sigaction action {};
    action.sa_handler = undo_and_end;
    sigfillset(&action.sa_mask); // one undoing at a time
    for (int s = 1; s < NSIG; ++s) {
        if (!ends_program(s)) continue;
        if (::sigaction(s, &action, &saved[static_cast<std::size_t>(s)]) != 0) continue;
        if (saved[static_cast<std::size_t>(s)].sa_handler == SIG_IGN)
            ::sigaction(s, &saved[static_cast<std::size_t>(s)], nullptr);
    }
}

void restore() {
    for (int s = 1; s < NSIG; ++s) {
        if (ends_program(s)) ::sigaction(s, &saved[static_cast<std::size_t>(s)], nullptr);
    }
}

int take_slot(UndoneOnSignal::Kind kind, const char* path, pid_t pid) {
    if (guards++ == 0) install();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (s.used) continue;
        s.kind = kind;
        s.path = path;
        s.pid = pid;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        s.used = 1;
        return static_cast<int>(i);
    }
    return -1;
}

} // namespace

UndoneOnSignal::UndoneOnSignal(Kind kind, std::string path) : path_(std::move(path)) {
    slot_ = take_slot(kind, path_.c_str(), 0);
}

UndoneOnSignal::UndoneOnSignal(pid_t pid) { slot_ = take_slot(child, nullptr, pid); }

UndoneOnSignal::~UndoneOnSignal() {
    if (slot_ >= 0) {
        slots[static_cast<std::size_t>(slot_)].used = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    if (--guards == 0) restore();
}

} // namespace orvane::host
