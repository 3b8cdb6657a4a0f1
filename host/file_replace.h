// Orvane panel host: a file's bytes read whole, and replaced safely (native builds).
//
// USAGE
//   std::string bytes = read_file_bytes(path);    // HostError when it cannot be read
//   write_file_replacing(path, new_bytes);        // HostError when it cannot be written
// The replacement is written to a temporary file beside the file, flushed to the disk and
// renamed over it, with the file's permissions (and its owner where this process may give
// it), so a reader sees the old bytes or the new, never a mixture, and a failed write leaves
// the file as it was. A symbolic link stays a link: the file it points to is replaced. A
// file marked read-only is refused, not replaced.
#ifndef ORVANE_HOST_FILE_REPLACE_H
#define ORVANE_HOST_FILE_REPLACE_H

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane::host {

std::string read_file_bytes(const std::filesystem::path& path);

void write_file_replacing(const std::filesystem::path& path, std::string_view bytes);

} // namespace orvane::host

#endif // ORVANE_HOST_FILE_REPLACE_H
