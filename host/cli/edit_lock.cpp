// Orvane panel host: a panel.cfg locked for one edit, and the check that it did not change.
#include "host/cli/edit_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "host/cli/file_replace.h"
#include "host/core/text.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

std::string shown(const fs::path& path) { return echoed(path.string()); }

// Up to `size` bytes of `fd` from its start; false with errno on a failed read.
bool read_up_to(int fd, std::size_t size, std::string& out) {
    out.assign(size, '\0');
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, out.data() + got, size - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

FileStamp stamp_of(const struct stat& st) {
    FileStamp s;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modified = st.st_mtim;
    s.links = st.st_nlink;
    return s;
}

// Whether flock's failure means that this file system has no such lock.
bool no_flock_here(int error) {
    return error == ENOLCK || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS;
}

} // namespace

bool FileStamp::operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           hash == o.hash;
}

std::uint64_t bytes_hash(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001b3ull;
    }
    return h;
}

EditLock::EditLock(const fs::path& path, std::string_view what, std::chrono::milliseconds wait)
    : path_(path), what_(what) {
    open_locked(wait);
}

EditLock::~EditLock() {
    if (fd_ >= 0) ::close(fd_); // the lock goes with the descriptor
}

void EditLock::open_locked(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (fd_ >= 0) ::close(fd_);
        locked_ = false;
        // Opened without waiting, so that a FIFO nobody writes does not hold the program.
        fd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd_ < 0) {
            const int why = errno;
            throw HostError("cannot read " + shown(path_) + ": " + std::strerror(why));
        }
        struct stat st {};
        if (::fstat(fd_, &st) != 0) {
            const int why = errno;
            throw HostError("cannot read " + shown(path_) + ": " + std::strerror(why));
        }
        if (!S_ISREG(st.st_mode))
            throw HostError(shown(path_) + " is " + kind_of(st.st_mode) + ", not a " + what_);
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                locked_ = true;
                break;
            }
            const int why = errno;
            if (why == EINTR) continue;
            if (no_flock_here(why)) break; // the check before the write alone
            if (why != EWOULDBLOCK)
                throw HostError("cannot lock " + shown(path_) +
                                " for the edit: " + std::strerror(why));
            if (std::chrono::steady_clock::now() >= until)
                throw HostError(shown(path_) + " is being edited by another program, which " +
                                "has held it for " + std::to_string(wait.count() / 1000) +
                                " s; nothing was written");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The edit that held it may have replaced it: the lock must be on the file the
        // name holds now.
        struct stat now {};
        if (::stat(path_.c_str(), &now) != 0) {
            const int why = errno;
            throw HostError("cannot read " + shown(path_) + ": " + std::strerror(why));
        }
        if (now.st_dev == st.st_dev && now.st_ino == st.st_ino) return;
    }
}

std::string EditLock::read(std::uintmax_t max_bytes) {
    struct stat now {
    }, held{};
    if (::stat(path_.c_str(), &now) != 0 || ::fstat(fd_, &held) != 0) {
        const int why = errno;
        throw HostError("cannot read " + shown(path_) + ": " + std::strerror(why));
    }
    if (now.st_dev != held.st_dev || now.st_ino != held.st_ino) {
        open_locked(max_lock_wait); // replaced by a program that takes no lock
        if (::fstat(fd_, &held) != 0) {
            const int why = errno;
            throw HostError("cannot read " + shown(path_) + ": " + std::strerror(why));
        }
    }
    const auto size = static_cast<std::uintmax_t>(held.st_size);
    if (size > max_bytes)
        throw HostError(shown(path_) + " is " + std::to_string(size) + " bytes; a " + what_ +
                        " is read up to " + std::to_string(max_bytes) + " bytes");
    std::string bytes;
    if (!read_up_to(fd_, static_cast<std::size_t>(size), bytes)) {
        const int why = errno;
        throw HostError("cannot read " + shown(path_) + ": " + std::strerror(why));
    }
    stamp_ = stamp_of(held);
    stamp_.hash = bytes_hash(bytes);
    return bytes;
}

bool EditLock::changed() const {
    struct stat now {};
    if (::stat(path_.c_str(), &now) != 0) return true;
    FileStamp then = stamp_of(now);
    if (then.device != stamp_.device || then.inode != stamp_.inode || then.size != stamp_.size ||
        then.modified.tv_sec != stamp_.modified.tv_sec ||
        then.modified.tv_nsec != stamp_.modified.tv_nsec)
        return true;
    // The same file, size and time: its bytes too, read through a descriptor of its own
    // (the lock stays with the one it was taken on).
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return true;
    std::string bytes;
    const bool read = read_up_to(fd, static_cast<std::size_t>(now.st_size) + 1, bytes);
    ::close(fd);
    if (!read) return true;
    then.hash = bytes_hash(bytes);
    return !(then == stamp_);
}

} // namespace orvane::host
