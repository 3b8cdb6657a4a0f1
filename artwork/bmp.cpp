// Orvane artwork: BMP encoding and decoding (uncompressed, 8-bit palettised or 24-bit).
#include "artwork/bmp.h"

#include <cstddef>

namespace orvane::artwork {

namespace {

// Pixel data starts at the sum of the parts before it: 14 + 40 + 1024 = 1078 bytes for 8-bit
// images, 14 + 40 = 54 for 24-bit ones.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;
constexpr std::size_t palette_size = 256 * 4;
constexpr std::uint32_t pixels_per_metre = 2835; // 72 dpi

// BMP fields are little-endian, so the low byte goes first; bits above the low 16 are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

// 1078, or 0x436, is written as the bytes 36 04 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// Reads without a bounds check, so the caller must know that at + 1 lies inside the file.
std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at] | (in[at + 1] << 8));
}

std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
    return get16(in, at) | (get16(in, at + 2) << 16);
}

// Both headers, for an image whose pixel data starts `data_offset` bytes in.
std::vector<std::uint8_t> headers(int width, int height, int bits, std::size_t data_offset) {
    // Counts the padding too: a 47 x 9 image at 8 bits has rows of 48 bytes, so 432 bytes in all.
    const auto image_size = static_cast<std::uint32_t>(bmp_row_stride(width, bits) * height);
    std::vector<std::uint8_t> out;
    // The fields follow in the fixed order of the format. read_layout and read_palette read them
    // back by byte offset, so adding, dropping or resizing one here breaks decoding.
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<std::uint32_t>(data_offset) + image_size);
    put32(out, 0); // two reserved words
    put32(out, static_cast<std::uint32_t>(data_offset));
    put32(out, info_header_size);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height)); // positive: bottom-up rows
    put16(out, 1);                                  // planes
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, 0); // BI_RGB, uncompressed
    put32(out, image_size);
    put32(out, pixels_per_metre);
    put32(out, pixels_per_metre);
    // A 24-bit file has no palette and declares 0 colours.
    put32(out, bits == 8 ? 256 : 0); // colours used
    put32(out, 0);                   // all colours important
    return out;
}

// written and stride are both in bytes; nothing is added when the row already fills its stride.
void pad_row(std::vector<std::uint8_t>& out, int written, int stride) {
    for (int i = written; i < stride; ++i) out.push_back(0);
}

} // namespace

// Rounds the row's bits up to whole 32-bit words. A width of 47 at 8 bits gives (376 + 31) / 32 =
// 12 words, or 48 bytes; at 24 bits it gives 36 words, or 144 bytes for 141 bytes of colour.
int bmp_row_stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
    auto out =
        headers(image.width, image.height, 8, file_header_size + info_header_size + palette_size);
    // Palette entries are stored blue, green, red and a zero byte, the reverse of the order in
    // Rgb.
    for (const Rgb& c : image.palette) {
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    const int stride = bmp_row_stride(image.width, 8);
    // Walks upwards from the last row, because the positive height in the header promises
    // bottom-up storage while the image holds its top row first.
    for (int y = image.height - 1; y >= 0; --y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = 0; x < image.width; ++x)
            out.push_back(image.pixels[row + static_cast<std::size_t>(x)]);
        pad_row(out, image.width, stride);
    }
    return out;
}

std::vector<std::uint8_t> encode_bmp(const RgbImage& image) {
    auto out = headers(image.width, image.height, 24, file_header_size + info_header_size);
    const int stride = bmp_row_stride(image.width, 24);
    for (int y = image.height - 1; y >= 0; --y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = image.pixels[row + static_cast<std::size_t>(x)];
            out.insert(out.end(), {c.b, c.g, c.r});
        }
        // Three bytes went out per pixel, so the padding is counted from width * 3 and not from
        // the width.
        pad_row(out, image.width * 3, stride);
    }
    return out;
}

namespace {

// The header facts that decode_bmp needs to find a pixel, filled in once the header has passed the
// checks of read_layout.
struct Layout {
    int width;          // pixels
    int height;         // pixels, always positive here
    bool bottom_up;     // rows stored bottom row first
    int bits;           // 8 or 24
    std::size_t offset; // first pixel byte
};

std::optional<Layout> read_layout(std::span<const std::uint8_t> file) {
    // Must come first: the reads below, and the one at offset 46 in read_palette, rely on these 54
    // bytes being present.
    if (file.size() < file_header_size + info_header_size) return std::nullopt;
    if (file[0] != 'B' || file[1] != 'M' || get32(file, 14) < info_header_size) return std::nullopt;
    // Width and height are signed in the format; a negative height marks rows stored top first.
    const auto w = static_cast<std::int32_t>(get32(file, 18));
    const auto h = static_cast<std::int32_t>(get32(file, 22));
    const auto bits = static_cast<int>(get16(file, 28));
    if (w <= 0 || h == 0 || get32(file, 30) != 0 || (bits != 8 && bits != 24)) return std::nullopt;
    Layout l{w, h < 0 ? -h : h, h > 0, bits, get32(file, 10)};
    // The last row's padding counts as well, so a file that ends before it is rejected.
    const auto need = l.offset + static_cast<std::size_t>(bmp_row_stride(l.width, bits) * l.height);
    if (need > file.size()) return std::nullopt;
    return l;
}

std::vector<Rgb> read_palette(std::span<const std::uint8_t> file) {
    std::vector<Rgb> palette;
    // Zero is the format's way of saying the full 256 colours; a larger count is also taken as
    // 256, as an 8-bit index can reach no further.
    std::uint32_t used = get32(file, 46);
    if (used == 0 || used > 256) used = 256;
    // The palette follows the info header, whose size is read from the file because headers longer
    // than 40 bytes are accepted.
    const std::size_t at = file_header_size + get32(file, 14);
    // Stops early when the file ends, so the palette may be shorter than declared; read_pixel then
    // refuses indices past its end.
    for (std::size_t i = 0; i < used && at + i * 4 + 3 <= file.size(); ++i) {
        const std::size_t p = at + i * 4;
        palette.push_back({file[p + 2], file[p + 1], file[p]});
    }
    return palette;
}

// Reads one pixel of stored row `row` into the decoded image; false on a bad index.
bool read_pixel(std::span<const std::uint8_t> file, std::size_t row, int x, DecodedBmp& out) {
    if (out.bits == 24) {
        const std::size_t p = row + static_cast<std::size_t>(x) * 3;
        out.pixels.push_back({file[p + 2], file[p + 1], file[p]});
        return true;
    }
    const std::uint8_t index = file[row + static_cast<std::size_t>(x)];
    if (index >= out.palette.size()) return false;
    out.indices.push_back(index);
    out.pixels.push_back(out.palette[index]);
    return true;
}

} // namespace

// The palette must be read before the pixels, since read_pixel looks colours up in it. One bad
// index discards the whole image, so a caller never gets a partly decoded one.
std::optional<DecodedBmp> decode_bmp(std::span<const std::uint8_t> file) {
    const auto layout = read_layout(file);
    if (!layout) return std::nullopt;
    DecodedBmp out{layout->width, layout->height, layout->bits, {}, {}, {}};
    if (out.bits == 8) out.palette = read_palette(file);
    const auto stride = static_cast<std::size_t>(bmp_row_stride(out.width, out.bits));
    for (int y = 0; y < out.height; ++y) {
        // Output is top row first. With 9 bottom-up rows, y = 0 reads stored row 8 and y = 8 reads
        // stored row 0.
        const int stored = layout->bottom_up ? out.height - 1 - y : y;
        const std::size_t row = layout->offset + static_cast<std::size_t>(stored) * stride;
        for (int x = 0; x < out.width; ++x) {
            if (!read_pixel(file, row, x, out)) return std::nullopt;
        }
    }
    return out;
}

} // namespace orvane::artwork
