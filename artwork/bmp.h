// Orvane artwork: Windows BMP files, 8-bit palettised and 24-bit, encoded and read back.
//
// USAGE
//   IndexedImage img{w, h, palette, indices};   // indices top row first
//   std::vector<std::uint8_t> file = encode_bmp(img);
//   std::optional<DecodedBmp> back = decode_bmp(file);   // pixels top row first
//
// Files carry a 14-byte file header, a 40-byte BITMAPINFOHEADER, a 256-entry palette
// (blue, green, red, 0) for 8-bit images, and bottom-up rows padded to 4 bytes.
#ifndef ORVANE_ARTWORK_BMP_H
#define ORVANE_ARTWORK_BMP_H

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orvane::artwork {

// One colour, 8 bits a channel.
struct Rgb {
    std::uint8_t r; // red
    std::uint8_t g; // green
    std::uint8_t b; // blue
    auto operator<=>(const Rgb&) const = default;
};

// The host's transparency key: pure black is never drawn.
inline constexpr Rgb transparent_key{0, 0, 0};

// An 8-bit palettised image.
struct IndexedImage {
    int width;                        // pixels
    int height;                       // pixels
    std::array<Rgb, 256> palette;     // colour of each index
    std::vector<std::uint8_t> pixels; // palette index per pixel, top row first
};

// A 24-bit image.
struct RgbImage {
    int width;               // pixels
    int height;              // pixels
    std::vector<Rgb> pixels; // colour per pixel, top row first
};

// What a BMP file holds, as read back.
struct DecodedBmp {
    int width;                         // pixels
    int height;                        // pixels
    int bits;                          // 8 or 24
    std::vector<Rgb> palette;          // 8-bit files: the palette; empty otherwise
    std::vector<std::uint8_t> indices; // 8-bit files: index per pixel, top row first
    std::vector<Rgb> pixels;           // colour per pixel, top row first
};

// Bytes in one stored row of `width` pixels at `bits` per pixel, padded to 4.
int bmp_row_stride(int width, int bits);

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image);
std::vector<std::uint8_t> encode_bmp(const RgbImage& image);

// Reads an uncompressed 8-bit or 24-bit BMP; nullopt if the bytes are not one.
std::optional<DecodedBmp> decode_bmp(std::span<const std::uint8_t> file);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_BMP_H
