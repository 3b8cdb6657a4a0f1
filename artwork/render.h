// Orvane artwork: drawing a table row into BMP bytes, and writing BMP files safely.
//
// USAGE
//   Picture p = render_picture(*find_bitmap(0x1000));    // the flattened picture
//   std::vector<std::uint8_t> bytes = render_bmp(entry);  // the file's bytes
//   write_file_atomic(dir / bitmap_file_name(entry.id), bytes);
#ifndef ORVANE_ARTWORK_RENDER_H
#define ORVANE_ARTWORK_RENDER_H

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/picture.h"
#include "dial/bmp.h"

namespace orvane::artwork {

using dial::bitmap_file_name; // the one file-name rule

Picture render_picture(const BitmapEntry& entry);
std::vector<std::uint8_t> render_bmp(const BitmapEntry& entry);

// Writes `bytes` to a temporary file beside `path`, then renames it over `path`, so a
// reader never sees a partial file. Throws std::runtime_error on failure, leaving no
// temporary behind.
void write_file_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_RENDER_H
