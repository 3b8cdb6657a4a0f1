// Orvane panel host: reading a file whole, and replacing one through a temporary file.
#include "host/cli/file_replace.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/core/module.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// The temporary file a write has under way, for the signal handler to remove.
const char* volatile pending_temp = nullptr;

extern "C" void remove_pending_temp(int signal) {
    if (const char* temp = pending_temp) ::unlink(temp);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// SIGXFSZ: a write past the user's file-size limit.
constexpr int cleanup_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

// While alive, SIGINT, SIGTERM, SIGHUP and SIGXFSZ remove the temporary file named by own()
// before they end the program; a signal the program ignores stays ignored.
class PendingTemp {
  public:
    PendingTemp() {
        struct sigaction action {};
        action.sa_handler = remove_pending_temp;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(cleanup_signals); ++i) {
            ::sigaction(cleanup_signals[i], &action, &saved_[i]);
            if (saved_[i].sa_handler == SIG_IGN)
                ::sigaction(cleanup_signals[i], &saved_[i], nullptr);
        }
    }
    void own(const std::string& temp) { pending_temp = temp.c_str(); }
    PendingTemp(const PendingTemp&) = delete;
    PendingTemp& operator=(const PendingTemp&) = delete;
    ~PendingTemp() {
        pending_temp = nullptr;
        for (std::size_t i = 0; i < std::size(cleanup_signals); ++i)
            ::sigaction(cleanup_signals[i], &saved_[i], nullptr);
    }

  private:
    struct sigaction saved_[std::size(cleanup_signals)]{}; // the handlers before
};

// The mode and owner the written file takes: an existing file's own, else a new file's.
void take_over_mode(int fd, const fs::path& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The group and owner where this user may give them; the mode in any case.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

// Writes every byte to `fd`; "" or why not.
std::string write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::strerror(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

} // namespace

std::string read_file_bytes(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec))
        throw HostError(echoed(path.string()) + " is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read " + echoed(path.string()));
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw HostError("cannot read " + echoed(path.string()));
    return bytes;
}

void replace_file(const fs::path& path, const std::function<std::string(int fd)>& fill) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : ".";
    std::string temp = (dir / ".orvane-XXXXXX").string();
    PendingTemp pending;
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        const int why = errno;
        throw HostError("cannot write " + echoed(path.string()) + ": " + std::strerror(why));
    }
    pending.own(temp);
    take_over_mode(fd, path);
    std::string why = fill(fd);
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        throw HostError("cannot write " + echoed(path.string()) + ": " + why);
    }
}

void write_file_replacing(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        target = fs::canonical(path, ec);
        if (ec)
            throw HostError(echoed(path.string()) + " is a link to nothing that can be written");
    }
    if (fs::is_directory(target, ec))
        throw HostError(echoed(path.string()) + " is a folder, not a file");
    // A file marked read-only stays as it is: replacing it would undo the mark.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 &&
        ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        throw HostError(echoed(path.string()) + " is read-only; it was left as it was");
    replace_file(target, [bytes](int fd) { return write_all(fd, bytes); });
    // The rename itself reaches the disk with the folder's entry.
    const fs::path dir = target.has_parent_path() ? target.parent_path() : ".";
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

} // namespace orvane::host
