// Orvane panel host: finding and running orvane-panel-win.exe under Wine.
#include "host/cli/wine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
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

// The order is the preference, since find_windows_host takes the first candidate that exists. The
// path is made absolute first so that a bare file name still has a parent folder.
std::vector<fs::path> candidates(const fs::path& module) {
    const fs::path dir = fs::absolute(module).parent_path();
    std::vector<fs::path> out = {dir / windows_host_name, dir / "host" / windows_host_name};
    // An empty variable counts as unset; it would otherwise yield a relative host/ path, looked up
    // in the current folder.
    if (const char* env = std::getenv("ORVANE_WIN32_DIR"); env != nullptr && *env != '\0')
        out.push_back(fs::path(env) / "host" / windows_host_name);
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

std::string read_all(int fd) {
    std::string out;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is retried; another error ends the loop like the end of the file,
        // and what was read so far is returned.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return out;
}

} // namespace

fs::path find_windows_host(const fs::path& module) {
    // A folder that happens to bear the executable's name is passed over, as only a regular file,
    // or a link to one, is accepted.
    for (const fs::path& c : candidates(module)) {
        if (fs::is_regular_file(c)) return c;
    }
    throw HostError(std::string("cannot find ") + windows_host_name + " next to " +
                    module.string() + " or under ORVANE_WIN32_DIR/host");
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
    // With a plain path nothing is created: folder_ stays empty, which is how the destructor knows
    // there is nothing to remove.
    if (!plain_for_wine(full)) {
        fs::path temp = fs::temp_directory_path();
        // The temporary folder can itself have a name Wine cannot show, which would make the link
        // as unusable as the original path.
        if (!plain_for_wine(temp)) temp = "/tmp";
        UndoneOnSignal& removed =
            removed_.emplace(UndoneOnSignal::folder, (temp / "orvane-wine-XXXXXX").string());
        if (::mkdtemp(removed.path_buffer()) == nullptr)
            throw HostError("cannot make a temporary folder for Wine: " +
                            std::string(std::strerror(errno)));
        // mkdtemp has replaced the XXXXXX in the guard's own buffer, so the final name is read
        // back from there.
        folder_ = removed.path_buffer();
        const fs::path file = full.filename();
        std::error_code ec;
        // For /data/a?b/x.gau the folder is at fault, so the result is folder/x.gau inside the
        // temporary folder. For /data/a?b.gau the name itself is, and the result is file.gau.
        if (plain_name(file.native()) && full.has_parent_path()) {
            fs::create_directory_symlink(full.parent_path(), folder_ / "folder", ec);
            unix_ = folder_ / "folder" / file;
        } else {
            const std::string ext = full.extension().string();
            // The extension survives when it is plain, so the type of the file can still be told
            // from its name; a.g?u becomes just file.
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

WineResult run_windows_host(const fs::path& exe, const std::vector<std::string>& args,
                            unsigned time_limit_s) {
    std::vector<std::string> argv = {"wine", exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    // The build's Wine environment (cmake/wine.env): the prefix inside the Windows build.
    std::vector<std::pair<std::string, std::string>> environment = {
        {"WINEPREFIX", (build_folder(exe) / wine_prefix_folder).string()}};
    for (const auto& [name, value] : wine_variables) environment.emplace_back(name, value);
    environment.emplace_back("LC_ALL", "C.UTF-8");
    environment.emplace_back(stages_variable, "1");
    environment.emplace_back(lifeline_variable, "1");
    // The true here and lifeline_variable belong together: the variable tells the child to watch
    // its standard input, and this flag makes that input the pipe to watch.
    return run_program(argv, environment, time_limit_s, true);
}

namespace {

// Reads `fd` to its end, or until `deadline` (if set) passes; false when it passed.
bool read_until(int fd, std::string& out, std::optional<Clock::time_point> deadline) {
    char buffer[65536];
    for (;;) {
        if (deadline) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
            // The cast drops fractions, so less than a millisecond left already counts as passed.
            if (left.count() <= 0) return false;
            pollfd p{fd, POLLIN, 0};
            // One wait lasts at most a second and the time left is worked out anew each round:
            // 2500 ms become waits of up to 1000, 1000 and 500. The cap also keeps a long limit
            // within the int that poll takes.
            const int ready =
                ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // The end of the stream and a read error both count as finished; false is kept for the
        // deadline alone.
        if (n <= 0) return true;
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

WineResult run_program(const std::vector<std::string>& program,
                       const std::vector<std::pair<std::string, std::string>>& defaults,
                       unsigned time_limit_s, bool lifeline) {
    std::vector<std::string> argv = program;
    std::vector<std::string> env = child_environment(defaults);
    // The close-on-exec flag keeps the original descriptors out of the child; the copies that dup2
    // makes on its standard streams do not carry the flag and stay open.
    int out_pipe[2];
    if (::pipe2(out_pipe, O_CLOEXEC) != 0)
        throw HostError("cannot start wine: " + std::string(std::strerror(errno)));
    // The lifeline: the child reads its end; this end, closed on exec, goes only when this
    // program ends or has waited for the child.
    int life_pipe[2] = {-1, -1};
    if (lifeline && ::pipe2(life_pipe, O_CLOEXEC) != 0) {
        // The two closes may change errno, so the reason is saved before them.
        const int why = errno;
        ::close(out_pipe[0]);
        ::close(out_pipe[1]);
        throw HostError("cannot start wine: " + std::string(std::strerror(why)));
    }
    char err_name[] = "/tmp/orvane-panel-wine-XXXXXX";
    const int err_fd = ::mkostemp(err_name, O_CLOEXEC);
    if (err_fd < 0) throw HostError("cannot start wine: " + std::string(std::strerror(errno)));
    ::unlink(err_name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err_fd, STDERR_FILENO);
    if (lifeline) posix_spawn_file_actions_adddup2(&actions, life_pipe[0], STDIN_FILENO);
    pid_t pid = 0;
    auto arg_ptrs = pointers(argv);
    auto env_ptrs = pointers(env);
    // posix_spawnp returns the error number itself, so the message below is made from that result
    // and not from errno.
    const int spawned =
        posix_spawnp(&pid, argv[0].c_str(), &actions, nullptr, arg_ptrs.data(), env_ptrs.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out_pipe[1]);
    if (lifeline) ::close(life_pipe[0]);
    if (spawned != 0) {
        ::close(out_pipe[0]);
        ::close(err_fd);
        if (lifeline) ::close(life_pipe[1]);
        throw HostError("cannot start " + argv[0] + ": " + std::string(std::strerror(spawned)));
    }
    const UndoneOnSignal killed(pid); // a signal that ends this program ends the child first
    WineResult r;
    std::optional<Clock::time_point> deadline;
    // One deadline covers both the reading and the waiting below, so the two together cannot use
    // up the limit twice.
    if (time_limit_s > 0) deadline = Clock::now() + std::chrono::seconds(time_limit_s);
    // The output ends when the last copy of the write end is closed, which is why this process
    // gave up its own copy right after the spawn; kept open, it would hold this read forever.
    if (!read_until(out_pipe[0], r.output, deadline)) {
        ::kill(pid, SIGKILL);
        r.timed_out = true;
    }
    ::close(out_pipe[0]);
    int status = 0;
    // The program may close its output and still run: the deadline holds for its end too.
    for (;;) {
        // With no limit, or once the child has been killed, the wait blocks. While a deadline is
        // running it returns at once and the loop looks again every 20 ms.
        const pid_t done = ::waitpid(pid, &status, deadline && !r.timed_out ? WNOHANG : 0);
        if (done == pid) break;
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) break;
        // The deadline is set whenever this line is reached: waitpid returns 0 only with WNOHANG,
        // which is passed only when there is a deadline.
        if (Clock::now() >= *deadline) {
            ::kill(pid, SIGKILL);
            r.timed_out = true;
        } else {
            ::usleep(20000);
        }
    }
    if (lifeline) ::close(life_pipe[1]);
    ::lseek(err_fd, 0, SEEK_SET);
    // The child's writes moved the file offset that both processes share, hence the rewind before
    // this read.
    r.errors = read_all(err_fd);
    ::close(err_fd);
    // A child that exits with 3 gives status 3 and signal 0; one killed at the limit gives status
    // -1 and signal 9.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return r;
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
