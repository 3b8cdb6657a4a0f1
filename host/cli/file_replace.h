// Orvane panel host: a file's bytes read whole, and an output written as careful tools write
// one (native builds).
//
// USAGE
//   std::string bytes = read_file_bytes(path, max_config_bytes, "panel configuration");
//   write_file_replacing(path, new_bytes);                      // HostError when it cannot be
//   write_output(path, [&](int fd) { ...; return std::string(); });   // "" or why not
// Reading: only a regular file is read; a FIFO, a device, a socket or a folder is refused
// before a byte is read, and so is a file larger than the bound given.
// Writing an output the user named:
//   "-"                      standard output.
//   a device, FIFO, socket   written into as it is (a socket is connected to), never replaced.
//   a symbolic link          followed; the file it leads to is written, in its own folder.
//   a regular file           replaced: the new bytes go to a temporary file beside it
//                            (.orvane-XXXXXX), which is flushed to the disk and renamed over
//                            it, so a reader sees the old bytes or the new, never a mixture,
//                            and a failed write leaves the file as it was. The new file keeps
//                            the old one's owner, group and mode bits (setuid and setgid
//                            included); where this user cannot keep them, or the file is
//                            marked read-only, it is refused and left as it was.
//   a new name               created with the mode the user's umask gives.
// Every signal that ends the program during the write removes the temporary file
// (host/cli/on_signal.h). A write past the user's file-size limit (with SIGXFSZ ignored, as
// orvane-panel does) is refused as "output larger than the file-size limit".
#ifndef ORVANE_HOST_FILE_REPLACE_H
#define ORVANE_HOST_FILE_REPLACE_H

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::host {

inline constexpr std::uintmax_t max_read_bytes = 64u << 20; // 64 MiB, unless a reader says

std::string read_file_bytes(const std::filesystem::path& path,
                            std::uintmax_t max_bytes = max_read_bytes,
                            std::string_view what = "file");

// Whether `path` names standard output ("-").
bool is_standard_output(const std::filesystem::path& path);

// `fill` writes the new contents to the descriptor given and returns "" or why it could not.
void write_output(const std::filesystem::path& path,
                  const std::function<std::string(int fd)>& fill);

void write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

// Writes every byte to `fd`; "" or why not.
std::string write_all(int fd, std::string_view bytes);

// Why a write failed, in words, from its errno.
std::string write_failure(int error);

// What a file that is not a regular one is, for a message: "a folder", "a FIFO", ...
std::string kind_of(mode_t mode);

} // namespace orvane::host

#endif // ORVANE_HOST_FILE_REPLACE_H
