// Orvane panel host: finding and running orvane-panel-win.exe under Wine.
#include "host/cli/wine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "host/core/text.h"
#include "host/wine_env.h"

// Finds the Windows executable, turns Linux paths into ones Wine can open, runs a child process
// under a time limit, and picks stage lines and messages out of what it wrote. run_windows_host
// builds the argument vector and the default variables, and run_program does the spawning, reading
// and waiting. Standard output comes through a pipe while standard error goes to an unlinked
// temporary file, so a single reading loop is enough and a full error stream cannot block the
// child. A WinePath has to outlive the run that uses its path, because its destructor removes the
// link.
extern char** environ;

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

#ifndef ORVANE_WIN32_DIR_DEFAULT
#define ORVANE_WIN32_DIR_DEFAULT ""
#endif

// The folder of this program's own file ("" when it cannot be told).
fs::path own_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// Where the Windows host is looked for, in this order: beside this program, under
// $ORVANE_WIN32_DIR/host, under the build's Windows build folder. Never beside the module:
// a file dropped next to a downloaded module is no program of this build.
std::vector<fs::path> candidates() {
    std::vector<fs::path> out;
    if (const fs::path own = own_folder(); !own.empty()) out.push_back(own / windows_host_name);
    if (const char* env = std::getenv("ORVANE_WIN32_DIR"); env != nullptr && *env != '\0')
        out.push_back(fs::absolute(env) / "host" / windows_host_name);
    if (std::strlen(ORVANE_WIN32_DIR_DEFAULT) > 0)
        out.push_back(fs::path(ORVANE_WIN32_DIR_DEFAULT) / "host" / windows_host_name);
    return out;
}

// The Windows build folder that holds `exe` (its parent, or the parent of host/).
fs::path build_folder(const fs::path& exe) {
    // Both /w/host/x.exe and /w/x.exe give /w, so the Wine prefix is found in the same place for
    // either layout.
    const fs::path dir = fs::absolute(exe).parent_path();
    return dir.filename() == "host" ? dir.parent_path() : dir;
}

std::vector<std::string>
child_environment(const std::vector<std::pair<std::string, std::string>>& defaults) {
    // The array given to posix_spawnp replaces the child's whole environment, so this process's
    // own variables have to be copied in first.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    for (const auto& [name, value] : defaults) {
        // A variable set to an empty value still counts as set here and keeps that value.
        if (std::getenv(name.c_str()) == nullptr) env.push_back(name + "=" + value);
    }
    return env;
}

// The result borrows the strings' own buffers: the vector passed in must stay alive and unchanged
// until the spawn has returned. The closing null is how the spawn call finds the end of the array.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

using Clock = std::chrono::steady_clock;

// `text` as one argument of a POSIX shell.
std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

fs::path find_windows_host() {
    const std::vector<fs::path> places = candidates();
    for (const fs::path& c : places) {
        if (fs::is_regular_file(c)) return c;
    }
    std::string looked;
    for (const fs::path& c : places) looked += (looked.empty() ? "" : ", ") + echoed(c.string());
    throw HostError(std::string("cannot find ") + windows_host_name +
                    " beside orvane-panel, under ORVANE_WIN32_DIR/host or in the build's "
                    "Windows folder (looked for " +
                    looked + ")");
}

std::string windows_path(const fs::path& path) {
    // Dots are resolved in the text alone, without following links: /home/a/../b/m.gau becomes
    // Z:\home\b\m.gau.
    std::string out = "Z:" + fs::absolute(path).lexically_normal().string();
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

namespace {

// Whether `name` can be a Windows file name as Wine shows a Linux one: valid UTF-8 (the
// Windows host runs with LC_ALL=C.UTF-8), no control character and none of <>:"|?*\.
bool plain_name(std::string_view name) {
    // The index moves by whole characters, not bytes, so the loop header has no step of its own.
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f ||
            std::string_view("<>:\"|?*\\").find(static_cast<char>(c)) != std::string_view::npos)
            return false;
        // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4
        // is 14, so three; 0xF0 >> 3 is 30, so four. A stray continuation byte such as 0x80
        // matches none and gives 0.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // A length of 0 would leave the index standing still forever, and a sequence cut off by
        // the end of the name would make the loop below read past it.
        if (n == 0 || i + n > name.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

} // namespace

bool plain_for_wine(const fs::path& path) {
    // Iterating over a path yields its names one by one, with the root as a name of its own;
    // plain_name accepts the slash, so the root does not spoil the answer.
    for (const fs::path& name : fs::absolute(path).lexically_normal()) {
        if (!plain_name(name.native())) return false;
    }
    return true;
}

WinePath::WinePath(const fs::path& path) {
    const fs::path full = fs::absolute(path).lexically_normal();
    unix_ = full;
    if (!plain_for_wine(full)) {
        fs::path temp = fs::temp_directory_path();
        if (!plain_for_wine(temp)) temp = "/tmp";
        clear_leftovers(temp, "orvane-wine", LeftoverKind::wine_links);
        UndoneOnSignal& removed =
            removed_.emplace(UndoneOnSignal::folder, temporary_pattern(temp, "orvane-wine"));
        if (::mkdtemp(removed.path_buffer()) == nullptr)
            throw HostError("cannot make a temporary folder for Wine: " +
                            std::string(std::strerror(errno)));
        folder_ = removed.path_buffer();
        const fs::path file = full.filename();
        std::error_code ec;
        if (plain_name(file.native()) && full.has_parent_path()) {
            fs::create_directory_symlink(full.parent_path(), folder_ / "folder", ec);
            unix_ = folder_ / "folder" / file;
        } else {
            const std::string ext = full.extension().string();
            unix_ = folder_ / ("file" + (plain_name(ext) ? ext : std::string()));
            fs::create_symlink(full, unix_, ec);
        }
        if (ec) throw HostError("cannot make a link for Wine: " + ec.message());
    }
    windows_ = windows_path(unix_);
}

WinePath::~WinePath() {
    // The signal guard is a member and so is destroyed after this body: a signal arriving during
    // the removal still has the folder undone by the handler.
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored); // the link only: remove_all does not follow links
}

std::string wine_start_limit() {
    rlimit limit{};
    // A finite soft limit is reported whatever its size, so the text is an explanation for a start
    // that has failed, not a test to make beforehand. The shift turns bytes into MiB: 4294967296
    // gives 4096.
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
    return "this process's address space is limited to " + std::to_string(limit.rlim_cur >> 20) +
           " MiB (ulimit -v), less than Wine needs to start; raise or lift the limit";
}

unsigned wine_start_s() {
    for (const auto& [name, value] : wine_variables) {
        if (std::string_view(name) == wine_start_variable)
            return static_cast<unsigned>(std::atoi(value));
    }
    return 120;
}

fs::path wine_prefix(const fs::path& exe) {
    if (const char* env = std::getenv("WINEPREFIX"); env != nullptr && *env != '\0')
        return fs::absolute(env);
    return build_folder(exe) / wine_prefix_folder;
}

namespace {

// The first program on PATH named `name` (or `name` itself when it holds a slash), or "".
std::string on_path(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = dirs.find(':');
        const std::string dir(dirs.substr(0, colon));
        const std::string full = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (::access(full.c_str(), X_OK) == 0) return full;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

// The Wine server program: $WINESERVER, as Wine itself takes it, else wineserver on PATH.
std::string server_program() {
    const char* env = std::getenv("WINESERVER");
    return on_path(env != nullptr && *env != '\0' ? env : "wineserver");
}

// The value `name` has in `env` (NAME=VALUE strings), or "".
std::string value_in(const std::vector<std::string>& env, std::string_view name) {
    for (const std::string& e : env) {
        if (e.size() > name.size() && e.starts_with(name) && e[name.size()] == '=')
            return e.substr(name.size() + 1);
    }
    return {};
}

// Makes `fd` non-blocking.
void non_blocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Standard error as it comes: a tail of at most error_tail_bytes kept, and each line looked at
// as it ends (its first line_look_bytes): the stages announced, the program's own message,
// and Wine's word that the program crashed.
struct ErrorWatch {
    WineResult& r;
    std::string line;     // the line being read, cut at line_look_bytes
    bool cut = false;     // the line being read was longer
    bool crashed = false; // Wine reported an unhandled exception

    void take(std::string_view bytes) {
        r.errors.append(bytes);
        if (r.errors.size() > 2 * error_tail_bytes) {
            const std::size_t drop = r.errors.size() - error_tail_bytes;
            const std::size_t line_start = r.errors.find('\n', drop);
            r.errors.erase(0, line_start == std::string::npos ? drop : line_start + 1);
            r.errors_cut = true;
        }
        while (!bytes.empty()) {
            const std::size_t end = bytes.find('\n');
            const std::string_view part = bytes.substr(0, end);
            if (line.size() < line_look_bytes)
                line.append(part.substr(0, line_look_bytes - line.size()));
            if (line.size() + part.size() > line_look_bytes) cut = true;
            if (end == std::string_view::npos) break;
            finish();
            bytes.remove_prefix(end + 1);
        }
    }

    void finish() {
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (!cut && line.starts_with(stage_prefix)) {
            r.stage = line.substr(stage_prefix.size());
        } else if (line.starts_with("orvane-panel: ")) {
            r.said = line;
        } else if (r.crash.empty() && line.starts_with(wine_crash_prefix)) {
            // "wine: Unhandled page fault on read access to ... (thread 0024), starting
            // debugger...": the debugger's own start is the end of the program.
            std::string what = line.substr(std::string_view("wine: ").size());
            const std::size_t debugger = what.rfind(", starting debugger");
            if (debugger != std::string::npos) what.erase(debugger);
            r.crash = what;
            crashed = true;
        }
        line.clear();
        cut = false;
    }
};

// Reads what `fd` holds now into `sink`; false at its end (or an error).
template <typename Sink> bool drain(int fd, Sink&& sink) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        if (n <= 0) return false;
        sink(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
}

// A program started in a process group of its own, with this program's signals held while
// it starts and its guard is set; argv[0] looked up on PATH.
struct Spawned {
    pid_t pid = 0;
    std::optional<UndoneOnSignal> guard;
};

void spawn(Spawned& child, std::vector<std::string> argv, std::vector<std::string> env,
           posix_spawn_file_actions_t& actions, bool own_session = false,
           std::optional<std::vector<std::string>> stop = std::nullopt) {
    const HeldSignals held;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    short flags = POSIX_SPAWN_SETSIGMASK;
    flags = static_cast<short>(flags | (own_session ? POSIX_SPAWN_SETSID : POSIX_SPAWN_SETPGROUP));
    posix_spawnattr_setflags(&attr, flags);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setsigmask(&attr, &held.before());
    auto arg_ptrs = pointers(argv);
    auto env_ptrs = pointers(env);
    const int spawned = posix_spawnp(&child.pid, argv[0].c_str(), &actions, &attr, arg_ptrs.data(),
                                     env_ptrs.data());
    posix_spawnattr_destroy(&attr);
    if (spawned != 0)
        throw HostError("cannot start " + argv[0] + ": " + std::string(std::strerror(spawned)));
    // The guard is in place before any signal held meanwhile is handled.
    if (stop)
        child.guard.emplace(child.pid, std::move(*stop), std::move(env));
    else
        child.guard.emplace(child.pid, UndoneOnSignal::group);
}

// Whether `pid`, a child not yet reaped, has ended (without reaping it).
bool ended(pid_t pid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid == pid;
}

// Reaps `pid`; its wait status.
int reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// Waits up to `ms` for the child `pid` to end; whether it did (not reaped).
bool ends_within(pid_t pid, int ms) {
    for (int waited = 0; waited < ms; waited += 5) {
        if (ended(pid)) return true;
        ::usleep(5000);
    }
    return ended(pid);
}

// The ordinary file actions of a program given nothing of ours: /dev/null for all three.
struct Quiet {
    posix_spawn_file_actions_t actions;
    Quiet() {
        posix_spawn_file_actions_init(&actions);
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            posix_spawn_file_actions_addopen(&actions, fd, "/dev/null",
                                             fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
    ~Quiet() { posix_spawn_file_actions_destroy(&actions); }
};

} // namespace

// The Wine server of a prefix, started here when none runs (a cold prefix), with Wine's
// services, given nothing of ours to inherit: a service holding a program's output pipe
// open would keep it waiting, and services started by a program that is then killed leave
// the server waiting for them. While it lives, a signal that ends this program stops the
// server started here and every Wine process of it; afterwards the server ends by itself,
// server_linger_s after its last program.
class WineServer {
  public:
    explicit WineServer(const std::vector<std::string>& env) {
        const std::string program = server_program();
        if (program.empty()) return; // Wine starts its own, or says why it cannot
        Quiet quiet;
        spawn(server_, {program, "-f", "-p" + std::to_string(server_linger_s)}, env, quiet.actions,
              true, std::vector<std::string>{program, "-k"});
        // A server already running has the prefix's lock: the new one ends at once.
        if (ends_within(server_.pid, 300)) {
            reap(server_.pid);
            server_.guard.reset();
            return;
        }
        // Wine's first program starts the services; the same bounded wait as the scripts'.
        Spawned first;
        spawn(first, {"wine", "cmd", "/c", "exit"}, env, quiet.actions);
        const unsigned limit_s = wine_start_s();
        const bool started = ends_within(first.pid, static_cast<int>(limit_s * 1000));
        ::kill(-first.pid, SIGKILL);
        reap(first.pid);
        first.guard.reset();
        if (!started) {
            stop(env);
            throw HostError("Wine did not start in " + std::to_string(limit_s) +
                            " s in the prefix " + echoed(value_in(env, "WINEPREFIX")) +
                            " (its server and services); it was stopped");
        }
        // A server that ended after all (another one had the lock, only slowly) is not ours.
        if (ended(server_.pid)) {
            reap(server_.pid);
            server_.guard.reset();
        }
    }
    ~WineServer() {
        // Left running, to serve the next program; it ends by itself when none comes.
        if (server_.guard) server_.guard.reset();
    }
    WineServer(const WineServer&) = delete;
    WineServer& operator=(const WineServer&) = delete;

  private:
    // Stops the server started here, as a signal would.
    void stop(const std::vector<std::string>& env) {
        Quiet quiet;
        Spawned stopper;
        spawn(stopper, {server_program(), "-k"}, env, quiet.actions);
        if (!ends_within(stopper.pid, stop_wait_ms)) ::kill(-stopper.pid, SIGKILL);
        reap(stopper.pid);
        if (!ends_within(server_.pid, stop_wait_ms)) ::kill(server_.pid, SIGKILL);
        reap(server_.pid);
        server_.guard.reset();
    }

    Spawned server_;
};

WineResult run_windows_host(const fs::path& exe, const std::vector<std::string>& args,
                            unsigned time_limit_s) {
    std::vector<std::string> argv = {"wine", exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // The build's Wine environment (cmake/wine.env): the prefix inside the Windows build.
    std::vector<std::pair<std::string, std::string>> environment = {
        {"WINEPREFIX", wine_prefix(exe).string()}};
    for (const auto& [name, value] : wine_variables) environment.emplace_back(name, value);
    environment.emplace_back("LC_ALL", "C.UTF-8");
    environment.emplace_back(stages_variable, "1");
    environment.emplace_back(lifeline_variable, "1");
    const WineServer server(child_environment(environment));
    return run_program(argv, environment, time_limit_s, true, wine_start_s());
}

WineResult run_program(const std::vector<std::string>& program,
                       const std::vector<std::pair<std::string, std::string>>& defaults,
                       unsigned time_limit_s, bool lifeline, unsigned start_limit_s) {
    const std::vector<std::string> env = child_environment(defaults);
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0)
        throw HostError("cannot start " + program[0] + ": " + std::strerror(errno));
    if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
        const int why = errno;
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        throw HostError("cannot start " + program[0] + ": " + std::strerror(why));
    }
    // The lifeline: the child reads its end; this end, closed on exec, goes only when this
    // program ends or has waited for the child.
    int life_pipe[2] = {-1, -1};
    if (lifeline && ::pipe2(life_pipe, O_CLOEXEC) != 0) {
        const int why = errno;
        for (const int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
        throw HostError("cannot start " + program[0] + ": " + std::strerror(why));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
    if (lifeline) posix_spawn_file_actions_adddup2(&actions, life_pipe[0], STDIN_FILENO);
    Spawned child;
    try {
        spawn(child, program, env, actions);
    } catch (...) {
        posix_spawn_file_actions_destroy(&actions);
        for (const int fd :
             {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], life_pipe[0], life_pipe[1]})
            if (fd >= 0) ::close(fd);
        throw;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    if (lifeline) ::close(life_pipe[0]);
    non_blocking(out_pipe[0]);
    non_blocking(err_pipe[0]);

    WineResult r;
    ErrorWatch watch{r, {}, false, false};
    std::optional<Clock::time_point> deadline;
    if (time_limit_s > 0) deadline = Clock::now() + std::chrono::seconds(time_limit_s);
    // Until its first step, the start limit holds as well (whichever passes first).
    std::optional<Clock::time_point> start_deadline;
    if (start_limit_s > 0) start_deadline = Clock::now() + std::chrono::seconds(start_limit_s);
    bool out_open = true;
    bool err_open = true;
    const auto to_output = [&r](std::string_view b) { r.output.append(b); };
    const auto to_errors = [&watch](std::string_view b) { watch.take(b); };
    // Until the program ends (not until its pipes close: a process it started may hold them),
    // Wine says it crashed, or the time limit passes.
    for (;;) {
        pollfd fds[2] = {{out_open ? out_pipe[0] : -1, POLLIN, 0},
                         {err_open ? err_pipe[0] : -1, POLLIN, 0}};
        // With both pipes closed only its end is awaited, in short steps.
        int wait_ms = out_open || err_open ? 100 : 5;
        for (const auto& limit : {deadline, start_deadline}) {
            if (!limit) continue;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*limit - Clock::now());
            wait_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, wait_ms));
        }
        if (::poll(fds, 2, wait_ms) < 0 && errno != EINTR) break;
        if (out_open) out_open = drain(out_pipe[0], to_output);
        if (err_open) err_open = drain(err_pipe[0], to_errors);
        if (watch.crashed) break;
        if (ended(child.pid)) {
            // Everything it wrote is in the pipes by now.
            if (out_open) drain(out_pipe[0], to_output);
            if (err_open) drain(err_pipe[0], to_errors);
            break;
        }
        if (deadline && Clock::now() >= *deadline) {
            r.timed_out = true;
            break;
        }
        if (start_deadline && r.stage.empty() && Clock::now() >= *start_deadline) {
            r.timed_out = true;
            r.never_started = true;
            break;
        }
    }
    if (!watch.line.empty()) watch.finish();
    // Whatever is left of its process group (a debugger Wine started for a crash, a
    // program it started) ends with it, while its leader still holds the group's id.
    ::kill(-child.pid, SIGKILL);
    const int status = reap(child.pid);
    child.guard.reset();
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    if (lifeline) ::close(life_pipe[1]);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) && !r.timed_out && r.crash.empty() ? WTERMSIG(status) : 0;
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) r.status = -1;
    return r;
}

std::optional<pid_t> wine_server_of(const fs::path& prefix) {
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0) return std::nullopt;
    char folder[64];
    std::snprintf(folder, sizeof folder, "server-%llx-%llx",
                  static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string id = it->path().filename().string();
        if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code e1;
        std::error_code e2;
        const fs::path exe = fs::read_symlink(it->path() / "exe", e1);
        const fs::path cwd = fs::read_symlink(it->path() / "cwd", e2);
        if (!e1 && !e2 && exe.filename().string().starts_with("wineserver") &&
            cwd.filename() == folder)
            return static_cast<pid_t>(std::stol(id));
    }
    return std::nullopt;
}

std::string stuck_server(const fs::path& exe) {
    const fs::path prefix = wine_prefix(exe);
    const std::optional<pid_t> server = wine_server_of(prefix);
    if (!server) return {};
    return "the Wine server of the prefix " + echoed(prefix.string()) + " (process " +
           std::to_string(*server) +
           ") may be stuck; `WINEPREFIX=" + shell_quoted(echoed(prefix.string())) +
           " wineserver -k` ends it";
}

std::string without_stages(const std::string& errors) {
    std::string out;
    std::size_t at = 0;
    while (at < errors.size()) {
        std::size_t end = errors.find('\n', at);
        // The newline stays part of the line, so kept lines are copied unchanged and a last line
        // without one gains none.
        end = end == std::string::npos ? errors.size() : end + 1;
        const std::string_view line(errors.data() + at, end - at);
        if (!line.starts_with(stage_prefix)) out += line;
        at = end;
    }
    return out;
}

std::string last_stage(const std::string& errors) {
    std::string found;
    std::size_t at = 0;
    while (at < errors.size()) {
        std::size_t end = errors.find('\n', at);
        if (end == std::string::npos) end = errors.size();
        const std::string_view line(errors.data() + at, end - at);
        if (line.starts_with(stage_prefix)) {
            // Later stages overwrite earlier ones, so the step under way when the program stopped
            // is what remains. Windows line ends leave a \r before the newline, which is trimmed:
            // "stage: two\r\n" gives "two".
            found = line.substr(stage_prefix.size());
            while (!found.empty() && found.back() == '\r') found.pop_back();
        }
        at = end + 1;
    }
    return found;
}

std::string last_line(const std::string& text) {
    std::size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos) return {};
    // In "a\nboom\r\n\n" the last visible character is at 5 and the newline before it at 1, so the
    // text from 2 to 5, "boom", is returned.
    const std::size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end + 1 - (start == std::string::npos ? 0 : start + 1));
}

} // namespace orvane::host
