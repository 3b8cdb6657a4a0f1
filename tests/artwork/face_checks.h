// Checks the clock and fuel quantity faces share: decoding a bitmap of the table, reading its
// pixels, and the clear face round every text; failures name the colour found, where, and
// the rule (colour_rules.h).
#ifndef ORVANE_TESTS_ARTWORK_FACE_CHECKS_H
#define ORVANE_TESTS_ARTWORK_FACE_CHECKS_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/face_text.h"
#include "artwork/image.h"
#include "artwork/render.h"
#include "tests/artwork/colour_rules.h"

namespace orvane::test {

using artwork::DecodedBmp;
using artwork::Rgb;

inline DecodedBmp decoded_bitmap(std::uint32_t id) {
    const artwork::BitmapEntry* entry = artwork::find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    if (entry == nullptr) return {};
    auto bmp = artwork::decode_bmp(artwork::render_bmp(*entry));
    EXPECT_TRUE(bmp);
    return bmp ? *bmp : DecodedBmp{};
}

inline Rgb pixel_at(const DecodedBmp& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
}

inline bool whitish(Rgb c) { return white.holds(c); }
inline bool darkish(Rgb c) { return dark.holds(c); }
inline bool is_transparent(Rgb c) { return transparent.holds(c); }

// Every pixel that the ink box of `text` does not touch but its 2-pixel margin does is
// plain dark face: no stroke, mark or other text comes within 2 px of the text's ink.
inline void expect_clear_round(const DecodedBmp& face, const artwork::FaceText& text) {
    const artwork::InkBox ink = artwork::ink_box(text);
    constexpr double margin = 2.0;
    int touched = 0;
    const PixelBox on_box{static_cast<int>(std::floor(ink.x0)),
                          static_cast<int>(std::floor(ink.y0)), static_cast<int>(std::ceil(ink.x1)),
                          static_cast<int>(std::ceil(ink.y1))};
    for (int y = static_cast<int>(std::floor(ink.y0 - margin));
         y < static_cast<int>(std::ceil(ink.y1 + margin)); ++y) {
        for (int x = static_cast<int>(std::floor(ink.x0 - margin));
             x < static_cast<int>(std::ceil(ink.x1 + margin)); ++x) {
            ASSERT_TRUE(x >= 0 && y >= 0 && x < face.width && y < face.height)
                << text.text << ": its margin leaves the face at " << x << "," << y;
            const bool on_ink = x + 1 > ink.x0 && x < ink.x1 && y + 1 > ink.y0 && y < ink.y1;
            if (on_ink) {
                touched += whitish(pixel_at(face, x, y));
                continue;
            }
            EXPECT_TRUE(pixel_is(face, x, y, dark_paint))
                << "\"" << text.text << "\": in its " << margin << "-pixel margin";
        }
    }
    EXPECT_GT(touched, 0) << "\"" << text.text
                          << "\" is not painted where it is laid out: no pixel " << white.name
                          << " in its ink box, which holds " << census(face, on_box);
}

} // namespace orvane::test

#endif // ORVANE_TESTS_ARTWORK_FACE_CHECKS_H
