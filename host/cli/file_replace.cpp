// Orvane panel host: reading a file whole, and writing an output into or over what is there.
#include "host/cli/file_replace.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/cli/on_signal.h"
#include "host/core/text.h"

namespace orvane::host {

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

namespace {

namespace fs = std::filesystem;

std::string shown(const fs::path& path) { return echoed(path.string()); }

// Closes a descriptor when it goes.
struct Descriptor {
    int fd = -1; // open descriptor, or -1
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A stream socket at `path`, connected; -1 with errno when it cannot be.
int connect_socket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

// A device, FIFO or socket: written into, as it is.
void write_into(const fs::path& path, mode_t mode, const std::function<std::string(int fd)>& fill) {
    Descriptor out;
    out.fd = S_ISSOCK(mode) ? connect_socket(path)
                            : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out.fd < 0) {
        const int why = errno;
        throw HostError("cannot write " + shown(path) + " (" + kind_of(mode) +
                        "): " + std::strerror(why));
    }
    const std::string why = fill(out.fd);
    const int closed = ::close(out.fd);
    const int close_error = errno;
    out.fd = -1;
    if (!why.empty()) throw HostError("cannot write " + shown(path) + ": " + why);
    if (closed != 0)
        throw HostError("cannot write " + shown(path) + ": " + write_failure(close_error));
}

// The new file takes `old`'s owner, group and mode bits, or the umask's mode for a new name.
// "" or why they cannot be kept.
std::string take_over_mode(int fd, const struct stat* old) {
    if (old == nullptr) {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
        return {};
    }
    // ORDER: owner before mode, as a change of owner clears setuid and setgid.
    if (::fchown(fd, old->st_uid, old->st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    ::fchmod(fd, old->st_mode & 07777);
    struct stat now {};
    if (::fstat(fd, &now) != 0) return std::strerror(errno);
    if (now.st_uid == old->st_uid && now.st_gid == old->st_gid &&
        (now.st_mode & 07777) == (old->st_mode & 07777))
        return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(old->st_mode & 07777));
    return "its owner " + std::to_string(old->st_uid) + ", group " + std::to_string(old->st_gid) +
           " and mode " + mode + " cannot be kept by this user, so it was left as it was";
}

// Replaces the regular file `path` (`old` its status, or null for a new name).
void replace_file(const fs::path& path, const struct stat* old,
                  const std::function<std::string(int fd)>& fill) {
    const fs::path dir = path.has_parent_path() ? path.parent_path() : ".";
    // What earlier runs killed beyond any handler's reach (SIGKILL) left here goes first.
    clear_leftovers(dir, ".orvane", LeftoverKind::file);
    UndoneOnSignal removed(UndoneOnSignal::file, temporary_pattern(dir, ".orvane"));
    Descriptor file;
    file.fd = ::mkstemp(removed.path_buffer());
    if (file.fd < 0) {
        const int why = errno;
        throw HostError("cannot write " + shown(path) + ": " + std::strerror(why));
    }
    const std::string temp = removed.path_buffer();
    std::string why = take_over_mode(file.fd, old);
    const bool kept = why.empty();
    if (kept) why = fill(file.fd);
    if (why.empty() && ::fsync(file.fd) != 0) why = write_failure(errno);
    if (::close(file.fd) != 0 && why.empty()) why = write_failure(errno);
    file.fd = -1;
    if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
    if (!why.empty()) {
        ::unlink(temp.c_str());
        throw HostError((kept ? "cannot write " : "cannot replace ") + shown(path) + ": " + why);
    }
    // The rename itself reaches the disk with the folder's entry.
    Descriptor folder;
    folder.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd >= 0) ::fsync(folder.fd);
}

// Refuses to follow a link where the kernel's fs.protected_symlinks would, whatever that
// setting is here: a link in a world-writable sticky folder (/tmp, say) owned by neither this
// user nor the folder's owner, in any part of `path` or of the links it leads through. Such a
// link is anyone's to plant, and would turn a write into one over a file of the planter's
// choosing.
void refuse_planted_links(const fs::path& path) {
    std::vector<fs::path> todo(path.begin(), path.end());
    std::reverse(todo.begin(), todo.end()); // taken from the back
    std::error_code ec;
    fs::path at = path.is_absolute() ? fs::path("/") : fs::current_path(ec);
    if (ec) return; // the write names why
    for (int links = 0; !todo.empty();) {
        const fs::path name = todo.back();
        todo.pop_back();
        if (name.empty() || name == "." || name == "/") continue;
        if (name == "..") {
            at = at.parent_path();
            continue;
        }
        const fs::path next = at / name;
        struct stat link {};
        if (::lstat(next.c_str(), &link) != 0) return; // a new name, or the write says why
        if (!S_ISLNK(link.st_mode)) {
            at = next;
            continue;
        }
        struct stat folder {};
        if (::stat(at.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
            (folder.st_mode & S_IWOTH) != 0 && link.st_uid != ::geteuid() &&
            link.st_uid != folder.st_uid)
            throw HostError(shown(path) + ": the link " + shown(next) + " belongs to user " +
                            std::to_string(link.st_uid) +
                            ", in a world-writable sticky folder; such a link is not followed "
                            "(as the kernel's fs.protected_symlinks refuses it) and nothing "
                            "was written");
        if (++links > 40) return; // a loop: the write names it
        const fs::path target = fs::read_symlink(next, ec);
        if (ec) return;
        if (target.is_absolute()) at = "/";
        std::vector<fs::path> parts(target.begin(), target.end());
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(*it);
    }
}

} // namespace

std::string write_failure(int error) {
    if (error == EFBIG) return "output larger than the file-size limit";
    return std::strerror(error);
}

std::string write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return write_failure(n < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::string read_file_bytes(const fs::path& path, std::uintmax_t max_bytes, std::string_view what) {
    // Opened without waiting, so that a FIFO nobody writes does not hold the program.
    Descriptor in;
    in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (in.fd < 0) {
        const int why = errno;
        throw HostError("cannot read " + shown(path) + ": " + std::strerror(why));
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0) {
        const int why = errno;
        throw HostError("cannot read " + shown(path) + ": " + std::strerror(why));
    }
    if (!S_ISREG(st.st_mode))
        throw HostError(shown(path) + " is " + kind_of(st.st_mode) + ", not a " +
                        std::string(what));
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > max_bytes)
        throw HostError(shown(path) + " is " + std::to_string(size) + " bytes; a " +
                        std::string(what) + " is read up to " + std::to_string(max_bytes) +
                        " bytes");
    // Read to its end, but never past the bound, should it grow while it is read.
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > max_bytes) break;
            bytes.resize(std::min<std::uintmax_t>(bytes.size() + 65536, max_bytes + 1));
        }
        const ssize_t n = ::read(in.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int why = errno;
            throw HostError("cannot read " + shown(path) + ": " + std::strerror(why));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > max_bytes)
        throw HostError(shown(path) + " is more than " + std::to_string(max_bytes) + " bytes; a " +
                        std::string(what) + " is read up to " + std::to_string(max_bytes) +
                        " bytes");
    bytes.resize(got);
    return bytes;
}

bool is_standard_output(const fs::path& path) { return path == "-"; }

void write_output(const fs::path& path, const std::function<std::string(int fd)>& fill) {
    if (is_standard_output(path)) {
        const std::string why = fill(STDOUT_FILENO);
        if (!why.empty()) throw HostError("cannot write to standard output: " + why);
        return;
    }
    // ORDER: before anything follows a link of the path.
    refuse_planted_links(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (S_ISDIR(st.st_mode)) throw HostError(shown(path) + " is a folder, not a file");
        write_into(path, st.st_mode, fill);
        return;
    }
    // A link is followed: the file it leads to is replaced, in its own folder.
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        target = fs::canonical(path, ec);
        if (ec) throw HostError(shown(path) + " is a link to nothing that can be written");
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    // A file marked read-only stays as it is: replacing it would undo the mark.
    if (exists && ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        throw HostError(shown(path) + " is read-only; it was left as it was");
    replace_file(target, exists ? &st : nullptr, fill);
}

void write_file_replacing(const fs::path& path, std::string_view bytes) {
    write_output(path, [bytes](int fd) { return write_all(fd, bytes); });
}

} // namespace orvane::host
