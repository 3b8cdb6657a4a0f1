// Orvane bitmaps: BMP encoding and decoding (uncompressed, 8-bit palettised or 24-bit).
#include "dial/bmp.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace orvane::dial {

namespace {

// Encodes images as uncompressed BMP files and decodes such files or bare DIBs. The encoders write
// both headers, then any palette, then the rows from the bottom up. Decoding first validates the
// info header, then checks that palette and pixels lie inside the data, and only then copies them
// out, top row first. Both directions share one row-length rule, and input that is refused gives
// nullopt.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_size = 40;
constexpr std::size_t palette_entry_size = 4;    // blue, green, red, 0
constexpr std::uint32_t pixels_per_metre = 2835; // 72 dpi
constexpr int max_side = 16384;                  // larger images are refused unread

// Low byte first, as BMP stores its numbers: 0x1234 is written as 34 12. Bits above the low 16 are
// dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// There is no bounds check here; callers must first make sure that the bytes from `at` on exist.
std::uint32_t get16(std::span<const std::uint8_t> in, std::size_t at) {
    return static_cast<std::uint32_t>(in[at] | (in[at + 1] << 8));
}

std::uint32_t get32(std::span<const std::uint8_t> in, std::size_t at) {
    return get16(in, at) | (get16(in, at + 2) << 16);
}

// Both headers, for an image whose pixel data starts `data_offset` bytes in and whose
// palette has `colours` entries (0 for a 24-bit image).
std::vector<std::uint8_t> headers(int width, int height, int bits, std::size_t data_offset,
                                  std::uint32_t colours) {
    // A 24-bit image 3 wide and 2 high has 12-byte rows, so 24 bytes of pixels and, with 54 bytes
    // of headers, a file of 78.
    const auto image_size = static_cast<std::uint32_t>(bmp_row_stride(width, bits) * height);
    std::vector<std::uint8_t> out;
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
    put32(out, colours); // colours used: the palette's entries
    put32(out, 0);       // all colours important
    return out;
}

void pad_row(std::vector<std::uint8_t>& out, int written, int stride) {
    for (int i = written; i < stride; ++i) out.push_back(0);
}

// The DIB's header fields a reader needs.
struct DibInfo {
    std::size_t header_size; // bytes of the info header
    int width;               // pixels
    int height;              // pixels, always positive
    bool top_down;           // rows stored top row first
    int bits;                // 8 or 24
    std::size_t colours;     // palette entries (8-bit)
};

std::optional<DibInfo> read_info(std::span<const std::uint8_t> dib) {
    // Comes before any field is read: the last one used ends at byte 36, inside these 40.
    if (dib.size() < info_header_size) return std::nullopt;
    const std::uint32_t size = get32(dib, 0);
    // Longer info headers are accepted, and the palette is then looked for after the size they
    // declare.
    if (size < info_header_size || size > dib.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(get32(dib, 4));
    // Read as signed because the sign carries the row order: 0xfffffffe is -2, two rows stored top
    // first.
    const auto height = static_cast<std::int32_t>(get32(dib, 8));
    const auto bits = static_cast<int>(get16(dib, 14));
    const std::uint32_t compression = get32(dib, 16);
    const std::uint32_t used = get32(dib, 32);
    if (get16(dib, 12) != 1 || compression != 0 || (bits != 8 && bits != 24)) return std::nullopt;
    // The limits come before the height is negated, which would overflow for the lowest 32-bit
    // value, and they keep the row-length arithmetic within int.
    if (width <= 0 || width > max_side || height == 0 || height < -max_side || height > max_side)
        return std::nullopt;
    // In an 8-bit image a count of 0 stands for the full 256 colours; in a 24-bit image the count
    // is ignored.
    const std::size_t colours = bits == 8 ? (used == 0 ? 256u : used) : 0u;
    if (colours > 256) return std::nullopt;
    return DibInfo{size, width, height < 0 ? -height : height, height < 0, bits, colours};
}

Rgb bgr(std::span<const std::uint8_t> b, std::size_t at) { return {b[at + 2], b[at + 1], b[at]}; }

std::optional<DecodedBmp> decode(std::span<const std::uint8_t> dib, const DibInfo& info,
                                 std::size_t pixel_offset) {
    const std::size_t palette_at = info.header_size;
    if (palette_at + info.colours * 4 > dib.size()) return std::nullopt;
    const auto stride = static_cast<std::size_t>(bmp_row_stride(info.width, info.bits));
    const auto rows = static_cast<std::size_t>(info.height);
    // The first test keeps the subtraction from wrapping, and dividing avoids a product that could
    // overflow: 100 bytes left at a stride of 12 hold 8 whole rows. The stride is never 0, as the
    // width is at least 1.
    if (pixel_offset > dib.size() || (dib.size() - pixel_offset) / stride < rows)
        return std::nullopt;
    const auto width = static_cast<std::size_t>(info.width);
    DecodedBmp out{info.width, info.height, info.bits, {}, {}, {}};
    for (std::size_t i = 0; i < info.colours; ++i)
        out.palette.push_back(bgr(dib, palette_at + i * 4));
    out.pixels.reserve(rows * width);
    if (info.bits == 8) out.indices.reserve(rows * width);
    for (std::size_t y = 0; y < rows; ++y) {
        // With 3 bottom-up rows, output row 0 comes from stored row 2.
        const std::size_t stored = info.top_down ? y : rows - 1 - y;
        const std::size_t row = pixel_offset + stored * stride;
        for (std::size_t x = 0; x < width; ++x) {
            if (info.bits == 24) {
                out.pixels.push_back(bgr(dib, row + x * 3));
                continue;
            }
            // The index is kept as stored even when the palette has no such entry; only the colour
            // falls back to black.
            const std::uint8_t index = dib[row + x];
            out.indices.push_back(index);
            out.pixels.push_back(index < out.palette.size() ? out.palette[index] : Rgb{0, 0, 0});
        }
    }
    return out;
}

} // namespace

// Rounds the bits up to whole 32-bit words: 5 pixels at 8 bits are 40 bits, (40 + 31) / 32 is 2
// words, so 8 bytes.
int bmp_row_stride(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Palette entries an image needs: up to its highest index in use, the key's 0 at least.
static std::uint32_t colours_used(const IndexedImage& image) {
    // Starting from 0 gives even an image without pixels one palette entry.
    std::uint8_t highest = 0;
    for (const std::uint8_t index : image.pixels) highest = std::max(highest, index);
    return static_cast<std::uint32_t>(highest) + 1;
}

std::vector<std::uint8_t> encode_bmp(const IndexedImage& image) {
    // The count sets the pixel offset as well as the palette's length: a highest index of 9 gives
    // 10 entries, so pixels start at 14 + 40 + 40 = 94.
    const std::uint32_t colours = colours_used(image);
    auto out = headers(image.width, image.height, 8,
                       file_header_size + info_header_size + colours * palette_entry_size, colours);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const Rgb& c = image.palette[i];
        out.insert(out.end(), {c.b, c.g, c.r, 0});
    }
    const int stride = bmp_row_stride(image.width, 8);
    // Last row first, to match the positive height in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = 0; x < image.width; ++x)
            out.push_back(image.pixels[row + static_cast<std::size_t>(x)]);
        pad_row(out, image.width, stride);
    }
    return out;
}

std::vector<std::uint8_t> encode_bmp(const RgbImage& image) {
    auto out = headers(image.width, image.height, 24, file_header_size + info_header_size, 0);
    const int stride = bmp_row_stride(image.width, 24);
    for (int y = image.height - 1; y >= 0; --y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = image.pixels[row + static_cast<std::size_t>(x)];
            out.insert(out.end(), {c.b, c.g, c.r});
        }
        // The row is counted in bytes here, three to a pixel, unlike in the 8-bit encoder.
        pad_row(out, image.width * 3, stride);
    }
    return out;
}

std::vector<std::uint8_t> encode_bmp24(const Bitmap& bitmap) {
    RgbImage image{bitmap.width, bitmap.height, {}};
    image.pixels.reserve(bitmap.rgb.size());
    for (const std::uint32_t c : bitmap.rgb)
        image.pixels.push_back({static_cast<std::uint8_t>(c >> 16),
                                static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    return encode_bmp(image);
}

std::optional<DecodedBmp> decode_bmp(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= file_header_size && bytes[0] == 'B' && bytes[1] == 'M') {
        // The stored offset counts from the start of the file, but decode counts from the DIB, 14
        // bytes later: 54 becomes 40. Smaller offsets are refused first, since the unsigned
        // subtraction would wrap.
        const std::uint32_t offset = get32(bytes, 10);
        if (offset < file_header_size) return std::nullopt;
        const auto dib = bytes.subspan(file_header_size);
        const auto info = read_info(dib);
        if (!info) return std::nullopt;
        return decode(dib, *info, offset - file_header_size);
    }
    const auto info = read_info(bytes);
    if (!info) return std::nullopt;
    // A bare DIB stores no pixel offset, so the pixels are taken to follow the palette directly:
    // 40 + 256 * 4 = 1064 for a full one.
    return decode(bytes, *info, info->header_size + info->colours * 4);
}

std::optional<Bitmap> read_bmp(std::span<const std::uint8_t> bytes) {
    const std::optional<DecodedBmp> d = decode_bmp(bytes);
    if (!d) return std::nullopt;
    Bitmap out{d->width, d->height, {}};
    out.rgb.reserve(d->pixels.size());
    for (const Rgb& c : d->pixels) out.rgb.push_back(packed(c));
    return out;
}

std::optional<Bitmap> read_bmp_file(const std::filesystem::path& path) {
    std::string why;
    return read_bmp_file(path, why);
}

std::optional<Bitmap> read_bmp_file(const std::filesystem::path& path, std::string& why) {
    namespace fs = std::filesystem;
    why.clear();
    const std::string name = path.string();
    std::error_code ec;
    // The kind is looked at before the file is opened: opening a FIFO would wait for a writer.
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, which may also be set for a missing path, so that `why` stays empty in
    // this case.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (ec) {
        why = name + ": " + ec.message();
        return std::nullopt;
    }
    if (status.type() == fs::file_type::directory) {
        why = name + " is a folder, not a bitmap";
        return std::nullopt;
    }
    if (status.type() != fs::file_type::regular) {
        const char* kind =
            status.type() == fs::file_type::fifo     ? "a FIFO"
            : status.type() == fs::file_type::socket ? "a socket"
            : status.type() == fs::file_type::character || status.type() == fs::file_type::block
                ? "a device"
                : "not a regular file";
        why = name + " is " + kind + ", not a bitmap";
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (!ec && size > max_bmp_file_bytes) {
        why = name + " is " + std::to_string(size) + " bytes; a bitmap is read up to " +
              std::to_string(max_bmp_file_bytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(ec ? 0 : static_cast<std::size_t>(size));
    if (in)
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A read that gets fewer bytes than asked for also fails the stream, so a file that shrank
    // after its size was taken is reported here.
    if (!in) {
        why = "cannot read " + name;
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::optional<Bitmap> bitmap = read_bmp(bytes);
    // The first two bytes only choose the message: a file holding a bare DIB can still have been
    // decoded above.
    if (!bitmap)
        why = name + (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M'
                          ? " is not a BMP file"
                          : " is not an uncompressed 8-bit or 24-bit BMP, or it is cut short");
    return bitmap;
}

std::string bitmap_file_name(std::uint32_t id) {
    char name[16];
    // Only the low 16 bits count, so 0x12345 and 0x2345 both give "2345.bmp"; the mask also keeps
    // the name at 8 characters, within the buffer.
    std::snprintf(name, sizeof name, "%04x.bmp", static_cast<unsigned>(id & 0xffffu));
    return name;
}

} // namespace orvane::dial
