// Orvane bitmaps: the one BMP codec of the module's images, the generator writing what the
// host reads, with the file-name rule and the transparency key they share.
//
// USAGE
//   std::vector<uint8_t> file = encode_bmp(IndexedImage{w, h, palette, indices});
//   std::vector<uint8_t> file = encode_bmp(RgbImage{w, h, pixels});
//   std::vector<uint8_t> file = encode_bmp24(bitmap);     // a 24-bit file of the same pixels
//   std::optional<DecodedBmp> d = decode_bmp(bytes);      // palette and indices kept
//   std::optional<Bitmap> b = read_bmp(bytes);            // pixels as 0x00RRGGBB
//   std::optional<Bitmap> b = read_bmp_file(folder / bitmap_file_name(0x1000)); // "1000.bmp"
// Files carry a 14-byte file header, a 40-byte BITMAPINFOHEADER, for 8-bit images a palette
// (blue, green, red, 0) of only the entries up to the highest index the pixels use, counted
// in the header's colours-used field, and bottom-up rows padded to 4 bytes. The readers take
// such files and bare DIBs (resource data), 8-bit palettised or 24-bit uncompressed, rows
// bottom-up or top-down; pixels come back top row first. A palette index past the palette
// reads as black.
#ifndef ORVANE_DIAL_BMP_H
#define ORVANE_DIAL_BMP_H

#include <array>
#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::dial {

// One colour, 8 bits a channel.
struct Rgb {
    std::uint8_t r; // red
    std::uint8_t g; // green
    std::uint8_t b; // blue
    auto operator<=>(const Rgb&) const = default;
};

// The colour as 0x00RRGGBB.
constexpr std::uint32_t packed(Rgb c) {
    return static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
}

// The host's transparency key: pure black is never drawn.
inline constexpr Rgb transparent_key{0, 0, 0};
inline constexpr std::uint32_t transparent_rgb = packed(transparent_key);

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

// One image as the host draws it, top row first.
struct Bitmap {
    int width = 0;                  // pixels
    int height = 0;                 // pixels
    std::vector<std::uint32_t> rgb; // 0x00RRGGBB per pixel, row-major

    std::uint32_t at(int x, int y) const {
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// Bytes in one stored row of `width` pixels at `bits` per pixel, padded to 4.
int bmp_row_stride(int width, int bits);

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image);
std::vector<std::uint8_t> encode_bmp(const RgbImage& image);
std::vector<std::uint8_t> encode_bmp24(const Bitmap& bitmap);

// Decodes a BMP file (starting "BM") or a bare DIB; nullopt for anything else.
std::optional<DecodedBmp> decode_bmp(std::span<const std::uint8_t> bytes);
std::optional<Bitmap> read_bmp(std::span<const std::uint8_t> bytes);

// Reads and decodes a file; nullopt if unreadable or not a supported BMP.
std::optional<Bitmap> read_bmp_file(const std::filesystem::path& path);

// The same, and when there is no bitmap `why` says why, one line naming the file; it stays
// empty when no file has that name. Only a regular file of at most `max_bmp_file_bytes` is
// read: a folder, a FIFO, a device or a socket (a link to one included) is refused unread.
std::optional<Bitmap> read_bmp_file(const std::filesystem::path& path, std::string& why);

// The largest bitmap file read: a 24-bit image of 4096 x 4096 pixels and its headers, with
// room to spare.
inline constexpr std::uintmax_t max_bmp_file_bytes = 64u << 20;

// The file name of bitmap `id`: lowercase 4-hex-digit id, ".bmp" ("1000.bmp").
std::string bitmap_file_name(std::uint32_t id);

} // namespace orvane::dial

#endif // ORVANE_DIAL_BMP_H
