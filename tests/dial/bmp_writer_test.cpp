// BMP files: header fields, palette, row order and padding, read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dial/bmp.h"

using namespace orvane::dial;

namespace {

constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
constexpr Rgb grey{128, 128, 128}, yellow{255, 255, 0};

std::uint32_t u32(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8) | (f[at + 2] << 16) |
           (static_cast<std::uint32_t>(f[at + 3]) << 24);
}
std::uint32_t u16(const std::vector<std::uint8_t>& f, std::size_t at) {
    return f[at] | (f[at + 1] << 8);
}

// 3 x 2, odd width so every row carries one byte of padding. Top row red green blue,
// bottom row white grey yellow: a flipped axis or swapped channel shows.
IndexedImage lopsided_indexed() {
    IndexedImage img{3, 2, {}, {1, 2, 3, 4, 5, 6}};
    img.palette.fill({0, 0, 0});
    img.palette[1] = red, img.palette[2] = green, img.palette[3] = blue;
    img.palette[4] = white, img.palette[5] = grey, img.palette[6] = yellow;
    return img;
}

// 2 x 2 at 24 bits: 6 bytes a row, padded to 8.
RgbImage lopsided_rgb() { return {2, 2, {red, green, blue, white}}; }

} // namespace

// The palette holds the entries up to the highest index in use (here 0 to 6), no more.
TEST(BmpWriter, EightBitHeadersPaletteAndBottomUpRows) {
    const auto f = encode_bmp(lopsided_indexed());
    ASSERT_EQ(f.size(), 14u + 40 + 7 * 4 + 2 * 4);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    EXPECT_EQ(u32(f, 2), f.size()); // file size
    EXPECT_EQ(u32(f, 10), 82u);     // pixel data offset: 54 + 7 entries
    EXPECT_EQ(u32(f, 14), 40u);     // BITMAPINFOHEADER
    EXPECT_EQ(u32(f, 18), 3u);      // width
    EXPECT_EQ(u32(f, 22), 2u);      // height, positive: bottom-up
    EXPECT_EQ(u16(f, 26), 1u);      // planes
    EXPECT_EQ(u16(f, 28), 8u);      // bits
    EXPECT_EQ(u32(f, 30), 0u);      // BI_RGB
    EXPECT_EQ(u32(f, 34), 8u);      // image size
    EXPECT_EQ(u32(f, 46), 7u);      // colours used
    // Palette entries are blue, green, red, 0.
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 54 + 4, f.begin() + 54 + 8),
              (std::vector<std::uint8_t>{0, 0, 255, 0}));
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 54 + 24, f.begin() + 54 + 28),
              (std::vector<std::uint8_t>{0, 255, 255, 0}));
    // The bottom row is stored first; each row padded to 4 bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 82, f.end()),
              (std::vector<std::uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
}

// How many palette entries a file carries: up to the highest index its pixels use.
TEST(BmpWriter, PaletteEndsAtTheHighestIndexInUse) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pixels; // a 2 x 2 image's indices
        std::uint32_t colours;            // entries written
    };
    const Case cases[] = {
        {"every pixel the key", {0, 0, 0, 0}, 1},
        {"one colour on the key", {0, 1, 1, 0}, 2},
        {"an index skipped", {3, 0, 1, 3}, 4},
        {"the last index", {255, 0, 0, 0}, 256},
    };
    for (const Case& c : cases) {
        IndexedImage img{2, 2, {}, c.pixels};
        for (std::size_t i = 0; i < img.palette.size(); ++i)
            img.palette[i] = {static_cast<std::uint8_t>(i), 7, static_cast<std::uint8_t>(255 - i)};
        const auto f = encode_bmp(img);
        EXPECT_EQ(u32(f, 46), c.colours) << c.name;
        EXPECT_EQ(u32(f, 10), 54u + 4 * c.colours) << c.name;
        EXPECT_EQ(f.size(), 54u + 4 * c.colours + 2 * 4) << c.name;
        const auto back = decode_bmp(f);
        ASSERT_TRUE(back) << c.name;
        EXPECT_EQ(back->palette.size(), c.colours) << c.name;
        EXPECT_EQ(back->indices, c.pixels) << c.name;
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(back->pixels[i], img.palette[c.pixels[i]]) << c.name << ", pixel " << i;
    }
}

TEST(BmpWriter, TwentyFourBitPixelsAreBlueGreenRedBottomUp) {
    const auto f = encode_bmp(lopsided_rgb());
    ASSERT_EQ(f.size(), 54u + 2 * 8);
    EXPECT_EQ(u32(f, 10), 54u);
    EXPECT_EQ(u16(f, 28), 24u);
    EXPECT_EQ(u32(f, 34), 16u);
    EXPECT_EQ(u32(f, 46), 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(f.begin() + 54, f.end()),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255, 0, 0, // blue, white, pad
                                         0, 0, 255, 0, 255, 0, 0, 0}));  // red, green, pad
}

TEST(BmpWriter, ReadsBackWhatItWrote) {
    const IndexedImage indexed = lopsided_indexed();
    const auto a = decode_bmp(encode_bmp(indexed));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->bits, 8);
    EXPECT_EQ(a->indices, indexed.pixels);
    EXPECT_EQ(a->pixels, (std::vector<Rgb>{red, green, blue, white, grey, yellow}));
    const RgbImage rgb = lopsided_rgb();
    const auto b = decode_bmp(encode_bmp(rgb));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bits, 24);
    EXPECT_EQ(b->width, 2);
    EXPECT_EQ(b->pixels, rgb.pixels);
}

TEST(BmpReader, RejectsWhatIsNotAnUncompressedBmp) {
    const auto good = encode_bmp(lopsided_indexed());
    struct Case {
        const char* name;   // what is wrong
        std::size_t at;     // byte to change, or the length to cut to
        std::uint8_t value; // new value; cut when `cut`
        bool cut;           // truncate instead of change
    };
    const Case cases[] = {
        {"magic", 0, 'X', false},
        {"compressed", 30, 1, false},
        {"four bits", 28, 4, false},
        {"zero width", 18, 0, false},
        {"truncated pixels", good.size() - 1, 0, true},
        {"truncated header", 20, 0, true},
    };
    for (const Case& c : cases) {
        auto f = good;
        if (c.cut)
            f.resize(c.at);
        else
            f[c.at] = c.value;
        EXPECT_FALSE(decode_bmp(f)) << c.name;
    }
}
