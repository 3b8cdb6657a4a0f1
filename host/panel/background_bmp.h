// Orvane panel host: panel background bitmaps as paint programs write them, decoded by
// gdk-pixbuf's BMP loader after the host has checked the header and bounded the size.
//
// USAGE
//   BackgroundRead r = read_background_bmp(path);   // r.bitmap, or r.error says why not
//   BackgroundRead r = read_background_bmp(path, files);   // from a folder held in memory
//   BackgroundRead r = decode_background_bmp(bytes);
// Every form a panel ships: 1, 4 and 8 bits with palettes, RLE4 and RLE8, 16 bits (5-5-5, or
// bit fields such as 5-6-5), 24 and 32 bits, bottom-up and top-down, with the core,
// BITMAPINFOHEADER, V4 or V5 headers. Pure black stays 0x000000, the simulator's see-through
// key; alpha in the file is not used. The file is checked before it is read whole: a regular
// file of at most `max_background_bytes`, at most `max_background_side` pixels a side and
// `max_background_pixels` in all. The module's own bitmaps keep their codec (dial/bmp.h).
// In the page (WebAssembly) the same checks are made, but the browser decodes the pixels: the
// bitmap given there has its width and height and no pixels.
#ifndef ORVANE_HOST_BACKGROUND_BMP_H
#define ORVANE_HOST_BACKGROUND_BMP_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "dial/bmp.h"
#include "host/panel/panel_files.h"

namespace orvane::host {

using dial::Bitmap;

inline constexpr int max_background_side = 16384;                 // pixels, either way
inline constexpr std::int64_t max_background_pixels = 1 << 24;    // 16,777,216 pixels in all
inline constexpr std::uintmax_t max_background_bytes = 72u << 20; // 72 MiB file

// A decoded background, or what is wrong with the file.
struct BackgroundRead {
    std::optional<Bitmap> bitmap; // top row first
    std::string error;            // one line, without the file's name, when no bitmap
};

BackgroundRead decode_background_bmp(std::span<const std::uint8_t> bytes);

BackgroundRead read_background_bmp(const std::filesystem::path& path,
                                   const PanelFiles& files = disk_files());

} // namespace orvane::host

#endif // ORVANE_HOST_BACKGROUND_BMP_H
