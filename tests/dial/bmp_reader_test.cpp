// Orvane bitmaps: reading 8-bit and 24-bit BMP files and bare DIBs.
#include <gtest/gtest.h>

#include "dial/bmp.h"

namespace {

using namespace orvane::dial;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Least significant byte first, as BMP fields are stored: 40 becomes 0x28, 0, 0, 0.
    for (int s = 0; s < 32; s += 8) out.push_back(static_cast<std::uint8_t>(v >> s));
}

// A bare 8-bit DIB, 3 x 2, rows stored in `top_down` order, two palette colours.
std::vector<std::uint8_t> dib8(bool top_down) {
    std::vector<std::uint8_t> d;
    put32(d, 40);
    put32(d, 3);
    // A negative height marks a top-down DIB; -2 is stored as 0xfffffffe.
    put32(d, top_down ? static_cast<std::uint32_t>(-2) : 2u);
    d.insert(d.end(), {1, 0, 8, 0});
    // Compression, image size and the two resolutions, all zero.
    for (int i = 0; i < 4; ++i) put32(d, 0);
    put32(d, 2); // colours used
    put32(d, 0);
    d.insert(d.end(), {0x30, 0x20, 0x10, 0, 0x00, 0x00, 0xff, 0}); // 0x102030, red
    // Three indices and one padding byte, since rows fill multiples of 4 bytes.
    const std::uint8_t top[4] = {1, 0, 0, 0}, bottom[4] = {0, 1, 1, 0};
    const std::uint8_t* first = top_down ? top : bottom;
    const std::uint8_t* second = top_down ? bottom : top;
    d.insert(d.end(), first, first + 4);
    d.insert(d.end(), second, second + 4);
    return d;
}

TEST(Bitmap, EightBitDibsReadTopRowFirstWhateverTheirStoredOrder) {
    for (const bool top_down : {false, true}) {
        const auto b = read_bmp(dib8(top_down));
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->width, 3);
        EXPECT_EQ(b->height, 2);
        // The top row starts with index 1, red; rows read in the wrong order would give index 0
        // here.
        EXPECT_EQ(b->at(0, 0), 0xff0000u) << top_down;
        EXPECT_EQ(b->at(1, 0), 0x102030u);
        EXPECT_EQ(b->at(2, 1), 0xff0000u);
    }
}

TEST(Bitmap, TwentyFourBitFilesRoundTrip) {
    Bitmap b{5, 3, {}};
    // The channels step by 1, 2 and 3, so all 15 pixels differ and a moved pixel or swapped
    // channel shows. Each 15-byte row needs one byte of padding.
    for (std::uint32_t i = 0; i < 15; ++i) b.rgb.push_back(i * 0x010203u + 0x400000u);
    const auto back = read_bmp(encode_bmp24(b));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->rgb, b.rgb);
}

TEST(Bitmap, TruncatedOrUnsupportedDataIsRefused) {
    auto d = dib8(false);
    // The byte cut off is only the last row's padding, yet the data must still be refused.
    EXPECT_FALSE(read_bmp(std::span(d).first(d.size() - 1)).has_value());
    auto compressed = dib8(false);
    // Byte 16 is the low byte of the compression field.
    compressed[16] = 1; // RLE8
    EXPECT_FALSE(read_bmp(compressed).has_value());
    EXPECT_FALSE(read_bmp(std::vector<std::uint8_t>{'B', 'M', 0, 0}).has_value());
}

} // namespace
