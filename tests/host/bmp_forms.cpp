// Orvane host tests: a BMP writer for every form, for fixtures only.
#include "tests/host/bmp_forms.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace orvane::host::test {

namespace {

// The position of a colour here is its palette index, shared by index_of, the pictures and the
// palette written to the file. Values are 0xRRGGBB, so index 3 is blue.
constexpr std::array<std::uint32_t, 5> colours = {0x000000, 0xff0000, 0x00ff00, 0x0000ff, 0xffffff};

// What sets one form apart from another. Pixel rows, header and palette are all derived from the
// same Layout, which keeps them in agreement within a file.
struct Layout {
    int bits;                  // per pixel
    std::uint32_t compression; // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    // Also chooses the header's shape: 12 has 16-bit sizes and no compression field, 40 has its
    // masks after it, 108 and 124 have them inside.
    std::uint32_t info;        // header bytes
    bool top_down;             // rows top first
    bool masks565;             // 16 bits as 5-6-5
    bool alpha;                // 32 bits with an alpha mask
};

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// form added without a row here.
Layout layout(BmpForm f) {
    switch (f) {
    case BmpForm::pal1:
        return {1, 0, 40, false, false, false};
    case BmpForm::pal4:
        return {4, 0, 40, false, false, false};
    case BmpForm::pal8:
        return {8, 0, 40, false, false, false};
    case BmpForm::rle4:
        return {4, 2, 40, false, false, false};
    case BmpForm::rle8:
        return {8, 1, 40, false, false, false};
    case BmpForm::rgb555:
        return {16, 0, 40, false, false, false};
    case BmpForm::bitfields555:
        return {16, 3, 40, false, false, false};
    case BmpForm::bitfields565:
        return {16, 3, 40, false, true, false};
    case BmpForm::rgb24:
        return {24, 0, 40, false, false, false};
    case BmpForm::rgb32:
        return {32, 0, 40, false, false, false};
    case BmpForm::top_down24:
        return {24, 0, 40, true, false, false};
    case BmpForm::core24:
        return {24, 0, 12, false, false, false};
    case BmpForm::v4_24:
        return {24, 0, 108, false, false, false};
    case BmpForm::v5_32:
        return {32, 3, 124, false, false, true};
    case BmpForm::v5_565:
        return {16, 3, 124, false, true, false};
    }
    // Reached only by a value that is none of the enumerators; it is then written as plain 24
    // bits.
    return {24, 0, 40, false, false, false};
}

// Appends the low 16 bits, low byte first; higher bits are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A colour that is not in the table gives 5, an index with no palette entry, so callers must pass
// only the listed colours.
std::uint8_t index_of(std::uint32_t rgb) {
    return static_cast<std::uint8_t>(std::find(colours.begin(), colours.end(), rgb) -
                                     colours.begin());
}

// One row of pixels, uncompressed, padded to whole words.
std::vector<std::uint8_t> row_bytes(const Bitmap& p, int y, const Layout& l) {
    std::vector<std::uint8_t> row;
    std::uint32_t bits = 0;
    int used = 0;
    for (int x = 0; x < p.width; ++x) {
        const std::uint32_t c = p.at(x, y);
        const std::uint32_t r = c >> 16, g = (c >> 8) & 0xff, b = c & 0xff;
        if (l.bits <= 8) {
            // Earlier pixels end up in the higher bits: at 4 bits, indices 1 and 2 make 0x12. At 1
            // bit the index is not used, and whatever is not black becomes 1, to suit the
            // two-entry palette.
            bits = bits << l.bits | (l.bits == 1 ? (c == 0 ? 0u : 1u) : index_of(c));
            used += l.bits;
            // 1, 4 and 8 all divide 8, so the count meets 8 exactly and no pixel is split between
            // bytes.
            if (used == 8) {
                row.push_back(static_cast<std::uint8_t>(bits));
                bits = 0;
                used = 0;
            }
        } else if (l.bits == 16) {
            // Keeps the top bits of each channel. White becomes 0xffff as 5-6-5 and 0x7fff as
            // 5-5-5; red becomes 0xf800 and 0x7c00. Channels of 0 or 255 survive this without
            // loss.
            put16(row, l.masks565 ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                  : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
        } else {
            // BMP stores blue first.
            row.insert(row.end(), {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                                   static_cast<std::uint8_t>(r)});
            // Opaque where the header has an alpha mask; otherwise the fourth byte is unused and
            // left zero.
            if (l.bits == 32) row.push_back(l.alpha ? 0xff : 0);
        }
    }
    // Moves a part-filled last byte up so its pixels start at the high bit. The 1-bit top row is
    // 101000, six bits, and becomes 10100000, or 0xa0.
    if (used > 0) row.push_back(static_cast<std::uint8_t>(bits << (8 - used)));
    while (row.size() % 4 != 0) row.push_back(0);
    return row;
}

// RLE data, bottom row first: the first two pixels of each row as an absolute run when they
// differ, the rest as runs of one colour.
std::vector<std::uint8_t> rle_bytes(const Bitmap& p, bool rle4) {
    std::vector<std::uint8_t> out;
    for (int y = p.height - 1; y >= 0; --y) {
        int x = 0;
        // Taken whether or not the three colours differ. Three is the shortest absolute run, since
        // 0, 1 and 2 after a zero byte are escape codes; narrower rows use colour runs alone.
        if (p.width >= 3) { // absolute: three pixels as they are
            out.insert(out.end(), {0, 3});
            const std::uint8_t a = index_of(p.at(0, y)), b = index_of(p.at(1, y)),
                               c = index_of(p.at(2, y));
            // An absolute run is padded to an even number of bytes. Indices 4, 3, 2 become 0x43
            // 0x20 in RLE4, already even, and 4, 3, 2, 0 in RLE8.
            if (rle4)
                out.insert(out.end(), {static_cast<std::uint8_t>(a << 4 | b),
                                       static_cast<std::uint8_t>(c << 4)});
            else
                out.insert(out.end(), {a, b, c, 0});
            x = 3;
        }
        // Starting n at 1 means each pass consumes a pixel, so the loop ends. The count is stored
        // in one byte, so no run may be longer than 255 pixels.
        while (x < p.width) {
            int n = 1;
            while (x + n < p.width && p.at(x + n, y) == p.at(x, y)) ++n;
            const std::uint8_t i = index_of(p.at(x, y));
            // An RLE4 run alternates between the two halves of its byte, so one colour needs its
            // index in both: index 1 gives 0x11.
            out.insert(out.end(), {static_cast<std::uint8_t>(n),
                                   rle4 ? static_cast<std::uint8_t>(i << 4 | i) : i});
            x += n;
        }
        // The last row gets its end of line too, before the end of the bitmap. For the fixture's
        // top row the tail is 0 3 1 2 3 0, 3 4, 0 0, 0 1: twelve bytes, a length the damaged-file
        // tests count on.
        out.insert(out.end(), {0, 0});
    }
    out.insert(out.end(), {0, 1});
    return out;
}

} // namespace

std::string_view bmp_form_name(BmpForm f) {
    // Indexed by the enumerator's value, so the order must be that of BmpForm.
    constexpr std::array<std::string_view, 15> names = {"1 bit",
                                                        "4 bits",
                                                        "8 bits",
                                                        "RLE4",
                                                        "RLE8",
                                                        "16 bits 5-5-5",
                                                        "16 bits 5-5-5 fields",
                                                        "16 bits 5-6-5",
                                                        "24 bits",
                                                        "32 bits",
                                                        "top-down",
                                                        "core header",
                                                        "V4 header",
                                                        "V5 32 bits",
                                                        "V5 5-6-5"};
    // Catches a missing or extra name, but not two names in the wrong order.
    static_assert(names.size() == all_bmp_forms.size());
    return names[static_cast<std::size_t>(f)];
}

Bitmap bmp_form_picture(BmpForm form) {
    // Index pattern of the picture; 1 bit keeps black and white only.
    constexpr int pattern[3][6] = {{1, 2, 3, 4, 4, 4}, {0, 0, 1, 1, 1, 2}, {4, 3, 2, 1, 0, 0}};
    Bitmap b{6, 3, std::vector<std::uint32_t>(18)};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const int i = pattern[y][x];
            // For 1 bit, odd indices turn white and even ones black: the top row 1 2 3 4 4 4
            // becomes white, black, white, then three black. Index 4 is thus black here though it
            // is white in the other forms.
            b.rgb[static_cast<std::size_t>(y * 6 + x)] = form == BmpForm::pal1
                                                             ? (i % 2 == 0 ? 0x000000 : 0xffffff)
                                                             : colours[static_cast<std::size_t>(i)];
        }
    }
    return b;
}

// Builds pixels, header and palette separately and joins them last, because the header needs the
// size of the pixel data and the file header needs the size of everything before it.
std::vector<std::uint8_t> encode_bmp_form(BmpForm form, const Bitmap& p) {
    const Layout l = layout(form);
    std::vector<std::uint8_t> pixels;
    if (l.compression == 1 || l.compression == 2) {
        pixels = rle_bytes(p, l.compression == 2);
    } else {
        for (int i = 0; i < p.height; ++i) {
            // i counts rows in file order. Without top_down a picture of three rows is written as
            // 2, 1, 0.
            const auto row = row_bytes(p, l.top_down ? i : p.height - 1 - i, l);
            pixels.insert(pixels.end(), row.begin(), row.end());
        }
    }
    std::vector<std::uint8_t> info;
    if (l.info == 12) {
        put32(info, 12);
        put16(info, static_cast<std::uint32_t>(p.width));
        put16(info, static_cast<std::uint32_t>(p.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(l.bits));
    } else {
        put32(info, l.info);
        put32(info, static_cast<std::uint32_t>(p.width));
        // A negative height marks rows stored top first: -3 is written as 0xfffffffd.
        put32(info, static_cast<std::uint32_t>(l.top_down ? -p.height : p.height));
        put16(info, 1);
        put16(info, static_cast<std::uint32_t>(l.bits));
        put32(info, l.compression);
        put32(info, static_cast<std::uint32_t>(pixels.size()));
        put32(info, 2835);
        put32(info, 2835);
        // The number of palette entries, 2 for 1 bit and 5 for the 4-bit and 8-bit forms. It must
        // agree with the palette loop below, or a reader would misjudge the table's length.
        put32(info, l.bits <= 8 ? static_cast<std::uint32_t>(
                                      std::min<std::size_t>(colours.size(), 1u << l.bits))
                                : 0);
        put32(info, 0);
        const bool masks = l.compression == 3;
        const std::uint32_t r = l.masks565 ? 0xf800 : l.bits == 16 ? 0x7c00 : 0xff0000;
        const std::uint32_t g = l.masks565 ? 0x07e0 : l.bits == 16 ? 0x03e0 : 0x00ff00;
        const std::uint32_t b = l.bits == 16 ? 0x001f : 0x0000ff;
        // The longer headers have mask fields whether or not they are used, so forms without bit
        // fields write zeros to keep the later fields in place.
        if (l.info >= 108) {
            put32(info, masks ? r : 0);
            put32(info, masks ? g : 0);
            put32(info, masks ? b : 0);
            put32(info, l.alpha ? 0xff000000 : 0);
            put32(info, 0x73524742); // 'sRGB'
            // Zeros for the colour endpoints and gamma. They bring the header to 40 + 16 + 4 + 48
            // = 108 bytes, and the four values below bring V5 to 124.
            info.resize(info.size() + 36 + 12);
            if (l.info == 124) {
                put32(info, 4); // rendering intent
                put32(info, 0);
                put32(info, 0);
                put32(info, 0);
            }
        } else if (masks) {
            // With the 40-byte header the masks follow it. Being in info, they are counted in the
            // pixel offset: 14 + 52 = 66.
            put32(info, r);
            put32(info, g);
            put32(info, b);
        }
    }
    std::vector<std::uint8_t> palette;
    if (l.bits <= 8) {
        for (std::size_t i = 0; i < std::min<std::size_t>(colours.size(), 1u << l.bits); ++i) {
            // The 1-bit palette is black and white, not the first two colours, to match the bits
            // row_bytes writes.
            const std::uint32_t c = form == BmpForm::pal1 ? (i == 0 ? 0 : 0xffffff) : colours[i];
            palette.insert(palette.end(),
                           {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                            static_cast<std::uint8_t>(c >> 16)});
            // Entries are blue, green, red and a zero byte; with the core header they have three
            // bytes.
            if (l.info != 12) palette.push_back(0);
        }
    }
    std::vector<std::uint8_t> out = {'B', 'M'};
    // 14 is the file header: two letters and three 32-bit values. The core form's pixels start at
    // 14 + 12 = 26.
    const std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size() + palette.size());
    put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), palette.begin(), palette.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

void write_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // return. The folder must exist already, and a failure to write is not reported to the caller.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace orvane::host::test
