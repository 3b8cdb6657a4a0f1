// Orvane panel host: bitmaps as the host draws them, read from BMP files or resource DIBs.
//
// USAGE
//   std::optional<Bitmap> b = read_bmp(bytes);   // "BM" file or bare DIB (resource data)
//   b->at(x, y)                                   // 0x00RRGGBB; 0 (pure black) is transparent
//   std::vector<uint8_t> file = encode_bmp24(*b); // a 24-bit BMP file of the same pixels
// Reads 8-bit palettised and 24-bit uncompressed images, bottom-up or top-down.
#ifndef ORVANE_HOST_BITMAP_H
#define ORVANE_HOST_BITMAP_H

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::host {

// One image, top row first.
struct Bitmap {
    int width = 0;                  // pixels
    int height = 0;                 // pixels
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB per pixel, row-major

    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// Pure black is the host's transparency key.
inline constexpr std::uint32_t transparent_rgb = 0x000000;

// Decodes a BMP file (starting "BM") or a bare DIB; nullopt for anything else.
std::optional<Bitmap> read_bmp(std::span<const std::uint8_t> bytes);

// Reads and decodes a file; nullopt if unreadable or not a supported BMP.
std::optional<Bitmap> read_bmp_file(const std::filesystem::path& path);

// A 24-bit bottom-up BMP file holding `bitmap`.
std::vector<std::uint8_t> encode_bmp24(const Bitmap& bitmap);

// The file name the generator gives bitmap `id`: lowercase 4-hex-digit id, ".bmp".
std::string bitmap_file_name(std::uint32_t id);

} // namespace orvane::host

#endif // ORVANE_HOST_BITMAP_H
