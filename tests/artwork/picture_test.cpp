// The transparency key: coverage decides visible or transparent, and no visible pixel
// ever becomes pure black, whether the palette is exact or cut down.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/dial_paint.h"
#include "artwork/picture.h"
#include "artwork/quantise.h"
#include "artwork/render.h"

using namespace orvane::artwork;

namespace {

// Copies each word in the machine's own byte order, which is how Cairo lays out ARGB32. The tests
// can therefore write pixels as 0xAARRGGBB on any platform, four bytes to a pixel and no padding
// between rows.
std::vector<std::uint8_t> argb_row(const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
}

// Every visible pixel's palette colour is not the key; every transparent pixel is index 0.
void expect_key_rule(const Picture& p, const IndexedImage& img) {
    EXPECT_EQ(img.palette[0], transparent_key);
    for (std::size_t i = 0; i < p.colour.size(); ++i) {
        // Both checks are needed: a visible pixel must avoid index 0, and must also avoid another
        // palette entry that repeats the key's colour. A failed ASSERT leaves only this helper, so
        // the calling test carries on.
        if (p.visible[i]) {
            ASSERT_NE(img.pixels[i], 0) << "pixel " << i;
            ASSERT_NE(img.palette[img.pixels[i]], transparent_key) << "pixel " << i;
        } else {
            ASSERT_EQ(img.pixels[i], 0) << "pixel " << i;
        }
    }
}

} // namespace

TEST(Coverage, HalfCoverageDecidesAndEdgesBlendTowardsTheMatte) {
    struct Case {
        const char* name;   // the pixel
        std::uint32_t argb; // premultiplied, as Cairo stores it
        bool visible;       // expected decision
        Rgb colour;         // expected colour
    };
    const Rgb matte{20, 30, 40};
    // The cases straddle the threshold: alpha 0x80 is visible and 0x7f is not. For half-covered
    // white, the premultiplied 128 gains the matte's share, 20 * 127 / 255, or about 10, making
    // 138; green and blue reach 143 and 148 likewise. Black adds nothing of its own, so only the
    // matte's 10, 15, 20 remain.
    const Case cases[] = {
        {"opaque black lifts off the key", 0xff000000u, true, {1, 1, 1}},
        {"opaque white", 0xffffffffu, true, {255, 255, 255}},
        {"half-covered white over matte", 0x80808080u, true, {138, 143, 148}},
        {"just under half", 0x7f7f7f7fu, false, transparent_key},
        {"empty", 0x00000000u, false, transparent_key},
        {"half-covered black over matte", 0x80000000u, true, {10, 15, 20}},
    };
    for (const Case& c : cases) {
        const auto bytes = argb_row({c.argb});
        const Picture p = flatten_argb(bytes.data(), 4, 1, 1, matte);
        EXPECT_EQ(p.visible[0] != 0, c.visible) << c.name;
        EXPECT_EQ(p.colour[0], c.colour) << c.name;
    }
}

TEST(Coverage, WithoutMatteEdgesKeepTheirOwnColour) {
    // The first pixel holds 64, 32, 16 already multiplied by its alpha of 128; dividing that out
    // restores 128, 64, 32. The other two are a partly covered black and one just below the
    // threshold.
    const auto bytes = argb_row({0x80402010u, 0xc0000000u, 0x7f7f7f7fu});
    const Picture p = flatten_argb(bytes.data(), 12, 3, 1, std::nullopt);
    EXPECT_EQ(p.colour[0], (Rgb{128, 64, 32})); // 0x40 / (128 / 255), no darkening
    EXPECT_EQ(p.colour[1], darkest_visible);    // a black edge is still not the key
    EXPECT_EQ(p.visible[2], 0);
}

TEST(Coverage, BlackEdgeOverBlackMatteStaysClearOfTheKey) {
    const auto bytes = argb_row({0x80000000u, 0xc0000000u});
    // With black paint over a matte equal to the key, any blend is pure black again, so only the
    // lift to darkest_visible keeps these edges from vanishing.
    const Picture p = flatten_argb(bytes.data(), 8, 2, 1, transparent_key);
    EXPECT_EQ(p.colour[0], darkest_visible);
    EXPECT_EQ(p.colour[1], darkest_visible);
}

TEST(Quantise, FewColoursStayExactSoMasksKeepOneOneOne) {
    // The last list holds the visibility flags: the middle pixel is transparent and the outer two
    // are visible.
    const Picture p{3, 1, {{1, 1, 1}, transparent_key, {200, 10, 10}}, {1, 0, 1}};
    const IndexedImage img = quantise(p);
    expect_key_rule(p, img);
    EXPECT_EQ(img.palette[img.pixels[0]], (Rgb{1, 1, 1}));
    EXPECT_EQ(img.palette[img.pixels[2]], (Rgb{200, 10, 10}));
}

TEST(Quantise, ManyColoursNearBlackNeverTakeTheKey) {
    // 64 x 64 pixels: a dark corner of near-blacks, a wide colour ramp, and a transparent stripe.
    Picture p{64, 64, {}, {}};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The remainders give nine near-blacks, among them visible pixels of pure black, which
            // must still not end up on the key.
            const bool dark = x < 16 && y < 16;
            const bool hole = x == 40;
            // Outside the dark corner each pixel has its own colour, thousands in all, far more
            // than a one-byte index can address, so the palette has to be cut down. The largest
            // channel value is 63 * 4 = 252, so nothing wraps.
            const Rgb c =
                dark ? Rgb{static_cast<std::uint8_t>(x % 3), static_cast<std::uint8_t>(y % 3), 0}
                     : Rgb{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                           static_cast<std::uint8_t>((x + y) * 2)};
            p.colour.push_back(hole ? transparent_key : c);
            p.visible.push_back(hole ? 0 : 1);
        }
    }
    const IndexedImage img = quantise(p);
    expect_key_rule(p, img);
    // A cut-down palette still stays near every colour.
    for (std::size_t i = 0; i < p.colour.size(); ++i) {
        if (!p.visible[i]) continue;
        const Rgb q = img.palette[img.pixels[i]];
        // The limit of 36 is for the three channel differences added together, not for each one.
        EXPECT_LE(std::abs(q.r - p.colour[i].r) + std::abs(q.g - p.colour[i].g) +
                      std::abs(q.b - p.colour[i].b),
                  36)
            << "pixel " << i;
    }
    // A second run on the same picture must choose the same palette in the same order, or
    // generated bitmaps would differ from run to run.
    const IndexedImage again = quantise(p);
    EXPECT_EQ(again.pixels, img.pixels);
    EXPECT_EQ(again.palette, img.palette);
}

TEST(Quantise, AllTransparentPictureHasOnlyTheKey) {
    const Picture p{2, 1, {transparent_key, transparent_key}, {0, 0}};
    const IndexedImage img = quantise(p);
    EXPECT_EQ(img.pixels, (std::vector<std::uint8_t>{0, 0}));
}

TEST(Masks, AreExactlyOneOneOneOnTheKey) {
    const BitmapEntry disc{0x1006,
                           40,
                           30,
                           8,
                           own_colour,
                           [](cairo_t* cr) {
                               // The fractional centre, radius and corners leave partly covered
                               // pixels along the edges; each of those must still come out as one
                               // of the two exact colours.
                               paint_mask_disc(cr, {20.3, 15.2}, 12.7);
                               paint_mask_rect(cr, 0.5, 0.5, 6.3, 4.6);
                           },
                           "Fixture: mask"};
    const auto bmp = decode_bmp(render_bmp(disc));
    ASSERT_TRUE(bmp);
    int shown = 0;
    for (const Rgb& c : bmp->pixels) {
        ASSERT_TRUE(c == darkest_visible || c == transparent_key);
        shown += c == darkest_visible;
    }
    // The disc covers about 507 pixels and the rectangle about 30. They do not overlap, so the
    // areas add up, and the 40 allows for how edge pixels fall.
    EXPECT_NEAR(shown, 3.14159 * 12.7 * 12.7 + 6 * 5, 40);
    EXPECT_EQ(bmp->pixels[15 * 40 + 20], darkest_visible); // centre
    EXPECT_EQ(bmp->pixels[29 * 40 + 39], transparent_key); // corner
}
