// Orvane panel host: BMP and DIB decoding, and a 24-bit encoder for dumps and fixtures.
#include "host/bitmap.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace orvane::host {

namespace {

// Turns untrusted BMP or bare DIB bytes into a top-down array of 0x00RRGGBB pixels, and writes
// such an array back as a 24-bit file. read_bmp finds where the DIB and its pixels start,
// read_info checks the header, and decode checks palette and pixel extents before it reads a
// pixel. A refused input travels back as nullopt, so nothing here reports why. No state is kept
// between calls.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;
// Bounds both sides so that size arithmetic stays small: the largest 24-bit image needs 49152
// bytes a row times 16384 rows, 805306368 bytes, which still fits 32 bits.
constexpr int max_side = 16384;

// Does no bounds check: the caller must have made sure that four bytes exist at `at`. Each byte is
// widened before its shift, so the top byte cannot reach a sign bit.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The DIB's header fields the host needs.
struct DibInfo {
    std::size_t header_size; // bytes of the info header
    int width;               // pixels
    int height;              // pixels, always positive
    bool top_down;           // rows stored top row first
    int bits;                // 8 or 24
    std::size_t colours;     // palette entries (8-bit)
};

// The 40-byte minimum is tested first because every later field read lies inside it. The palette
// and pixels are left for decode to check.
std::optional<DibInfo> read_info(std::span<const std::uint8_t> dib) {
    if (dib.size() < info_header_size) return std::nullopt;
    const std::uint32_t size = le32(dib, 0);
    // Longer info headers are accepted, and the size is kept because the palette starts right
    // after the header.
    if (size < info_header_size || size > dib.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(dib, 4));
    const auto height = static_cast<std::int32_t>(le32(dib, 8));
    const int bits = le16(dib, 14);
    const std::uint32_t compression = le32(dib, 16);
    const std::uint32_t used = le32(dib, 32);
    if (le16(dib, 12) != 1 || compression != 0 || (bits != 8 && bits != 24)) return std::nullopt;
    // The lower bound on height also keeps the negation below defined, since the most negative
    // 32-bit value has no positive counterpart.
    if (width <= 0 || width > max_side || height == 0 || height < -max_side || height > max_side)
        return std::nullopt;
    // Zero used colours in an 8-bit image means the full 256.
    const std::size_t colours = bits == 8 ? (used == 0 ? 256u : used) : 0u;
    if (colours > 256) return std::nullopt;
    return DibInfo{size, width, height < 0 ? -height : height, height < 0, bits, colours};
}

// Rows are padded to four bytes: 22 pixels at 24 bits are 528 bits, which gives 17 words, or 68
// bytes for 66 bytes of colour.
std::size_t row_stride(int width, int bits) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
}

std::uint32_t bgr(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 1]) << 8 | b[at];
}

std::optional<Bitmap> decode(std::span<const std::uint8_t> dib, const DibInfo& info,
                             std::size_t pixel_offset) {
    const std::size_t palette_at = info.header_size;
    if (palette_at + info.colours * 4 > dib.size()) return std::nullopt;
    const std::size_t stride = row_stride(info.width, info.bits);
    const auto rows = static_cast<std::size_t>(info.height);
    // Dividing the remaining bytes by the stride avoids an overflowing product, and the first test
    // keeps the subtraction from wrapping. The last row must have its padding too.
    if (pixel_offset > dib.size() || (dib.size() - pixel_offset) / stride < rows)
        return std::nullopt;
    Bitmap out{info.width, info.height,
               std::vector<std::uint32_t>(rows * static_cast<std::size_t>(info.width))};
    for (std::size_t y = 0; y < rows; ++y) {
        // In a bottom-up image of 7 rows, output row 0 comes from stored row 6.
        const std::size_t stored = info.top_down ? y : rows - 1 - y;
        const std::size_t row = pixel_offset + stored * stride;
        for (std::size_t x = 0; x < static_cast<std::size_t>(info.width); ++x) {
            std::uint32_t colour = 0;
            if (info.bits == 24) {
                colour = bgr(dib, row + x * 3);
            } else {
                const std::size_t index = dib[row + x];
                // An index beyond the palette leaves the pixel 0, which the host draws as
                // transparent.
                if (index < info.colours) colour = bgr(dib, palette_at + index * 4);
            }
            out.rgb[y * static_cast<std::size_t>(info.width) + x] = colour;
        }
    }
    return out;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

} // namespace

std::optional<Bitmap> read_bmp(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= file_header_size && bytes[0] == 'B' && bytes[1] == 'M') {
        const std::uint32_t offset = le32(bytes, 10);
        // Keeps the subtraction below from wrapping. The stored offset counts from the file's
        // start, but decode counts from the DIB: 54 becomes 40.
        if (offset < file_header_size) return std::nullopt;
        const auto dib = bytes.subspan(file_header_size);
        const auto info = read_info(dib);
        if (!info) return std::nullopt;
        return decode(dib, *info, offset - file_header_size);
    }
    const auto info = read_info(bytes);
    if (!info) return std::nullopt;
    // A bare DIB stores no pixel offset, so the pixels are taken to follow the palette: 40 + 256 *
    // 4 = 1064 for a full 8-bit one.
    return decode(bytes, *info, info->header_size + info->colours * 4);
}

std::optional<Bitmap> read_bmp_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return read_bmp(bytes);
}

std::vector<std::uint8_t> encode_bmp24(const Bitmap& bitmap) {
    const std::size_t stride = row_stride(bitmap.width, 24);
    const std::size_t pixels = stride * static_cast<std::size_t>(bitmap.height);
    std::vector<std::uint8_t> out;
    out.reserve(file_header_size + info_header_size + pixels);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(file_header_size + info_header_size + pixels));
    put32(out, 0);
    put32(out, static_cast<std::uint32_t>(file_header_size + info_header_size));
    put32(out, info_header_size);
    put32(out, static_cast<std::uint32_t>(bitmap.width));
    put32(out, static_cast<std::uint32_t>(bitmap.height));
    put16(out, 1);
    put16(out, 24);
    // Compression, image size, both resolutions and both colour counts; zero is valid for each in
    // an uncompressed image.
    for (int i = 0; i < 6; ++i) put32(out, 0);
    // The positive height written above promises bottom-up rows, so the last row goes out first.
    for (int y = bitmap.height - 1; y >= 0; --y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const std::uint32_t c = bitmap.at(x, y);
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        for (std::size_t pad = static_cast<std::size_t>(bitmap.width) * 3; pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

// Only the low 16 bits count, so ids that differ above them share a name.
std::string bitmap_file_name(std::uint32_t id) {
    char name[16];
    std::snprintf(name, sizeof name, "%04x.bmp", static_cast<unsigned>(id & 0xffffu));
    return name;
}

} // namespace orvane::host
