// Orvane panel host: a panel.cfg held by one edit for its whole read-modify-write, so that
// two edits of one file, from two orvane-panel commands started together, apply one on top
// of the other, and an edit never writes over a change it did not read.
//
// USAGE
//   EditLock lock(path, "panel configuration");    // waits up to max_lock_wait for the file
//   std::string bytes = lock.read(max_config_bytes);   // as eval reads it: its st_size bytes
//   ... the edit made on `bytes` ...
//   if (lock.changed()) ... read again and apply again, or refuse ...
//   write_file_replacing(path, new_bytes);        // then the lock goes with `lock`
//
// The lock is flock(2), exclusive, on the file itself: it asks for no room in the folder
// (nothing to leave behind if the program is killed, nothing to create in a folder this
// user may not write), and it belongs to the descriptor, so reading the file again through
// another descriptor, as the check does, does not drop it (a POSIX fcntl lock would be
// dropped by that descriptor's close, and would need the file open for writing). Every
// edit replaces the file by a new one renamed over it, so a lock taken on the file an edit
// just replaced is taken again on the file the name now holds. Programs that do not take
// the lock (a text editor) are caught by the check before the write: device, inode, size,
// modification time and a hash of the bytes, as read. On a file system that has no flock
// the edit goes on with that check alone, and says so.
#ifndef ORVANE_HOST_EDIT_LOCK_H
#define ORVANE_HOST_EDIT_LOCK_H

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::host {

// How long an edit waits for another edit of the same file to finish.
inline constexpr std::chrono::seconds max_lock_wait{30};

// What a file was when it was read: enough to know that it is still the same file with the
// same bytes.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};    // st_mtim
    nlink_t links = 0;      // its names (hard links)
    std::uint64_t hash = 0; // FNV-1a of its bytes
    bool operator==(const FileStamp& o) const;
};

// FNV-1a, 64 bits.
std::uint64_t bytes_hash(std::string_view bytes);

class EditLock {
  public:
    // Opens `path` (a link followed) and takes its lock, waiting up to `wait`. Throws
    // HostError naming `what` when it cannot be read or stays locked.
    EditLock(const std::filesystem::path& path, std::string_view what,
             std::chrono::milliseconds wait = max_lock_wait);
    ~EditLock();
    EditLock(const EditLock&) = delete;
    EditLock& operator=(const EditLock&) = delete;

    // The file's bytes, up to its size when it was opened, as eval reads a panel.cfg; past
    // `max_bytes`, HostError. Reading again reads the file the name holds now.
    std::string read(std::uintmax_t max_bytes);

    // Whether the file under the name is no longer the one read last: another file, or
    // other bytes.
    bool changed() const;

    // What was read last.
    const FileStamp& stamp() const { return stamp_; }

    // Whether the lock is held (false on a file system without flock).
    bool locked() const { return locked_; }

  private:
    void open_locked(std::chrono::milliseconds wait);

    std::filesystem::path path_; // as given
    std::string what_;           // "panel configuration", for messages
    int fd_ = -1;                // the locked descriptor
    bool locked_ = false;        // flock held
    FileStamp stamp_;            // what was read last
};

} // namespace orvane::host

#endif // ORVANE_HOST_EDIT_LOCK_H
