// Orvane panel host: a file's bytes read whole, and a file replaced safely (native builds).
//
// USAGE
//   std::string bytes = read_file_bytes(path);     // HostError when it cannot be read
//   write_file_replacing(path, new_bytes);         // HostError when it cannot be written
//   replace_file(path, [&](int fd) { ...; return std::string(); });   // "" or why not
// A replacement is written to a temporary file beside the file (.orvane-XXXXXX, a short name
// of its own, so that any name the file system takes for the file works), flushed to the
// disk and renamed over it, so a reader sees the old bytes or the new, never a mixture, and
// a failed write leaves the file as it was. The new file takes the old one's mode, and its
// owner and group where this user may give them; a new file gets the mode the user's umask
// gives. SIGINT, SIGTERM, SIGHUP and SIGXFSZ during the write remove the temporary file.
// write_file_replacing also keeps a symbolic link a link (the file it points to is
// replaced) and refuses a file marked read-only.
#ifndef ORVANE_HOST_FILE_REPLACE_H
#define ORVANE_HOST_FILE_REPLACE_H

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace orvane::host {

std::string read_file_bytes(const std::filesystem::path& path);

void write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

// `fill` writes the new contents to the temporary file's descriptor and returns "" or why
// it could not.
void replace_file(const std::filesystem::path& path,
                  const std::function<std::string(int fd)>& fill);

} // namespace orvane::host

#endif // ORVANE_HOST_FILE_REPLACE_H
