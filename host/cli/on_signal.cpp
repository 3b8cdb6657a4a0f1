// Orvane panel host: the signal handler that kills the helper and removes temporary files.
#include "host/cli/on_signal.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string_view>
#include <utility>

namespace orvane::host {

namespace {

// One thing to undo. `used` is set last and cleared first, so the handler sees whole slots.
struct Slot {
    volatile sig_atomic_t used = 0;                   // 1 while a guard owns the slot
    UndoneOnSignal::Kind kind = UndoneOnSignal::file; // what to undo
    const char* volatile path = nullptr;              // file or folder
    volatile pid_t pid = 0;                           // child process, group or server
    char* const* volatile argv = nullptr;             // a server's stop command
    char* const* volatile envp = nullptr;             // and its environment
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

// Whether the child `pid` is not reaped yet (so that its id, and its group's, are still its
// own), and whether it still runs. Neither reaps it.
bool unreaped(pid_t pid, bool& runs) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    runs = info.si_pid == 0;
    return true;
}

// Waits up to `ms` for the child `pid` to end, reaping it; whether it ended.
bool reaped_within(pid_t pid, int ms) {
    const timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0;; waited += 10) {
        const pid_t done = ::waitpid(pid, nullptr, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) return true;
        if (waited >= ms) return false;
        ::nanosleep(&step, nullptr);
    }
}

// Runs the server's stop command and waits for it and then for the server, each up to
// stop_wait_ms; kills what is still there. vfork: the child only replaces itself.
void stop_server(const Slot& s) {
    if (s.argv != nullptr) {
        const pid_t stopper = ::vfork();
        if (stopper == 0) {
            ::execve(s.argv[0], s.argv, s.envp);
            ::_exit(127);
        }
        if (stopper > 0 && !reaped_within(stopper, stop_wait_ms)) {
            ::kill(stopper, SIGKILL);
            reaped_within(stopper, stop_wait_ms);
        }
    }
    if (!reaped_within(s.pid, stop_wait_ms)) {
        ::kill(s.pid, SIGKILL);
        reaped_within(s.pid, stop_wait_ms);
    }
}

extern "C" void undo_and_end(int signal) {
    // ORDER: the children first, so that none writes into a folder being removed, and
    // none asks a server being stopped to start anything.
    for (const Slot& s : slots) {
        // Only a child not yet waited for is killed: a reaped one's id may belong to another
        // process by now. A group is killed while its leader, even one that has ended, is
        // not yet reaped; a child only while it runs.
        if (!s.used || (s.kind != UndoneOnSignal::child && s.kind != UndoneOnSignal::group))
            continue;
        bool runs = false;
        if (!unreaped(s.pid, runs)) continue;
        if (s.kind == UndoneOnSignal::group || (s.kind == UndoneOnSignal::child && runs)) {
            ::kill(s.kind == UndoneOnSignal::group ? -s.pid : s.pid, SIGKILL);
            while (::waitpid(s.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    for (const Slot& s : slots) {
        bool runs = false;
        if (s.used && s.kind == UndoneOnSignal::server && unreaped(s.pid, runs) && runs)
            stop_server(s);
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

int take_slot(UndoneOnSignal::Kind kind, const char* path, pid_t pid, char* const* argv = nullptr,
              char* const* envp = nullptr) {
    if (guards++ == 0) install();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        Slot& s = slots[i];
        if (s.used) continue;
        s.kind = kind;
        s.path = path;
        s.pid = pid;
        s.argv = argv;
        s.envp = envp;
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

UndoneOnSignal::UndoneOnSignal(pid_t pid, Kind kind) {
    slot_ = take_slot(kind == group ? group : child, nullptr, pid);
}

UndoneOnSignal::UndoneOnSignal(pid_t pid, std::vector<std::string> stop,
                               std::vector<std::string> environment)
    : strings_(std::move(stop)) {
    const std::size_t args = strings_.size();
    strings_.insert(strings_.end(), environment.begin(), environment.end());
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        (i < args ? argv_ : envp_).push_back(strings_[i].data());
    }
    argv_.push_back(nullptr);
    envp_.push_back(nullptr);
    slot_ = take_slot(server, nullptr, pid, args > 0 ? argv_.data() : nullptr, envp_.data());
}

UndoneOnSignal::~UndoneOnSignal() {
    if (slot_ >= 0) {
        slots[static_cast<std::size_t>(slot_)].used = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    if (--guards == 0) restore();
}

namespace {

// The signals a guard catches.
sigset_t caught() {
    sigset_t set;
    sigemptyset(&set);
    for (int s = 1; s < NSIG; ++s) {
        if (ends_program(s)) sigaddset(&set, s);
    }
    return set;
}

constexpr std::string_view temp_letters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// The process id of `name` if it is PREFIX-PID-XXXXXX exactly (mkstemp's six letters), or 0.
pid_t leftover_pid(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() < prefix.size() + 9) return 0;
    name.remove_prefix(prefix.size());
    if (name[0] != '-' || name[name.size() - 7] != '-') return 0;
    const std::string_view letters = name.substr(name.size() - 6);
    const std::string_view digits = name.substr(1, name.size() - 8);
    if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return 0;
    if (letters.find_first_not_of(temp_letters) != std::string_view::npos) return 0;
    pid_t pid = 0;
    for (const char c : digits) pid = pid * 10 + (c - '0');
    return pid;
}

// Whether no process `pid` runs (one of another user counts as running).
bool gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Whether every entry of the folder `fd` is one that `kind` makes; its names in `names`.
bool only_ours(int fd, LeftoverKind kind, std::vector<std::string>& names) {
    DIR* d = ::fdopendir(::dup(fd));
    if (d == nullptr) return false;
    bool ours = true;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ours = false;
            break;
        }
        bool fits = false;
        if (kind == LeftoverKind::bitmaps) {
            fits = S_ISREG(st.st_mode) && name.size() > 4 && name.ends_with(".bmp") &&
                   name.substr(0, name.size() - 4).find_first_not_of("0123456789") ==
                       std::string_view::npos;
        } else {
            fits = S_ISLNK(st.st_mode) && (name == "folder" || name.starts_with("file")) &&
                   names.empty();
        }
        if (!fits) {
            ours = false;
            break;
        }
        names.emplace_back(name);
    }
    ::closedir(d);
    return ours;
}

} // namespace

HeldSignals::HeldSignals() {
    const sigset_t set = caught();
    ::sigprocmask(SIG_BLOCK, &set, &before_);
}

HeldSignals::~HeldSignals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

std::string temporary_pattern(const std::filesystem::path& dir, std::string_view prefix) {
    return (dir / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
}

void clear_leftovers(const std::filesystem::path& dir, std::string_view prefix, LeftoverKind kind) {
    const int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir_fd < 0) return;
    DIR* d = ::fdopendir(::dup(dir_fd));
    std::vector<std::string> found;
    while (d != nullptr) {
        const dirent* e = ::readdir(d);
        if (e == nullptr) break;
        const pid_t pid = leftover_pid(e->d_name, prefix);
        if (pid != 0 && pid != ::getpid() && gone(pid)) found.emplace_back(e->d_name);
    }
    if (d != nullptr) ::closedir(d);
    for (const std::string& name : found) {
        struct stat st {};
        if (::fstatat(dir_fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (st.st_uid != ::geteuid()) continue;
        if (kind == LeftoverKind::file) {
            if (S_ISREG(st.st_mode)) ::unlinkat(dir_fd, name.c_str(), 0);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) continue;
        const int fd =
            ::openat(dir_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        std::vector<std::string> inside;
        if (only_ours(fd, kind, inside)) {
            for (const std::string& n : inside) ::unlinkat(fd, n.c_str(), 0);
            ::unlinkat(dir_fd, name.c_str(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
    ::close(dir_fd);
}

} // namespace orvane::host
