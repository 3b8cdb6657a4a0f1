// Orvane panel host: reading a file whole, and replacing one through a temporary file.
#include "host/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/module.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

std::string why() { return std::strerror(errno); }

// Writes every byte to `fd`; false on the first failure.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The permissions a file newly made here would get.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::string read_file_bytes(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw HostError(path.string() + " is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw HostError("cannot read " + path.string());
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw HostError("cannot read " + path.string());
    return bytes;
}

void write_file_replacing(const fs::path& path, std::string_view bytes) {
    std::error_code ec;
    fs::path target = path;
    if (fs::is_symlink(path, ec)) {
        target = fs::canonical(path, ec);
        if (ec) throw HostError(path.string() + " is a link to nothing that can be written");
    }
    if (fs::is_directory(target, ec)) throw HostError(path.string() + " is a folder, not a file");
    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    // A file marked read-only stays as it is: replacing it would undo the mark.
    if (existed && ((old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        throw HostError(path.string() + " is read-only; it was left as it was");
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    std::string hidden = target.filename().string();
    hidden.insert(hidden.begin(), '.');
    hidden.append(".orvane-XXXXXX");
    std::string temp = (folder / hidden).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw HostError("cannot write in " + folder.string() + ": " + why());
    const mode_t mode = existed ? (old.st_mode & 07777) : new_file_mode();
    bool ok = write_all(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // The owner too where the system lets this process give it (as root); else it is ours.
    if (ok && existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        errno = 0; // not a failure of the save
    }
    std::string error = ok ? "" : why();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = why();
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = why();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        throw HostError("cannot write " + path.string() + ": " + error);
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace orvane::host
