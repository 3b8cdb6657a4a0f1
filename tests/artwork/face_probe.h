// Probes for the instrument bitmap tests: decoded bitmaps, pixels at a dial value, white
// ink boxes, and the clearance of a face's texts from its strokes; each failure names the
// colour it found, where, and the rule it held it to (colour_rules.h).
#ifndef ORVANE_TESTS_ARTWORK_FACE_PROBE_H
#define ORVANE_TESTS_ARTWORK_FACE_PROBE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"
#include "artwork/canvas.h"
#include "artwork/dial_paint.h"
#include "artwork/face_text.h"
#include "artwork/image.h"
#include "artwork/palette.h"
#include "artwork/render.h"
#include "tests/artwork/colour_rules.h"

namespace orvane::test {

using namespace orvane::artwork;

inline DecodedBmp decoded(std::uint32_t id) {
    const BitmapEntry* entry = find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    return *decode_bmp(render_bmp(*entry));
}

inline Rgb pixel(const DecodedBmp& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
}

inline bool is_white(Rgb c) { return white.holds(c); }
inline bool is_dark(Rgb c) { return dark.holds(c); }
inline bool is_green(Rgb c) { return green.holds(c); }
inline bool is_red(Rgb c) { return red.holds(c); }

// Whether the pixel under the point `radius` from the pivot where the needle points for
// `value` meets `rule`.
inline ::testing::AssertionResult face_is(const DecodedBmp& face, const DialScale& s, double value,
                                          double radius, const ColourRule& rule) {
    const Point p = s.at(value, radius);
    return pixel_is(face, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                    rule);
}

// Whether any pixel within one of that point meets `rule` (a thin mark may fall between two).
inline ::testing::AssertionResult near_is(const DecodedBmp& face, const DialScale& s, double value,
                                          double radius, const ColourRule& rule) {
    const Point p = s.at(value, radius);
    return any_near(face, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                    rule);
}

// The white ink box of a numeral or legend: white pixels inside its laid-out box grown
// by `margin`; its centre must be the laid-out point.
inline void expect_text_centred(const DecodedBmp& face, const FaceText& t, double margin = 3) {
    const InkBox box = ink_box(t);
    const InkSearch ink =
        search(face,
               {static_cast<int>(box.x0 - margin), static_cast<int>(box.y0 - margin),
                static_cast<int>(box.x1 + margin), static_cast<int>(box.y1 + margin)},
               white);
    ASSERT_TRUE(ink.found()) << "\"" << t.text << "\"";
    EXPECT_NEAR(ink.centre_x(), t.centre.x, 1.5) << t.text << ": " << ink.found().message();
    EXPECT_NEAR(ink.centre_y(), t.centre.y, 1.5) << t.text << ": " << ink.found().message();
}

// No painted stroke pixel lies within `clear` pixels of any text's ink.
inline void expect_texts_clear(void (*strokes)(cairo_t*), std::span<const FaceText> texts, int size,
                               double clear = 2.0) {
    const Surface s = make_surface(size, size);
    {
        const Context cr = make_context(s);
        strokes(cr.get());
    }
    cairo_surface_flush(s.get());
    const unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (const FaceText& t : texts) {
        const InkBox b = ink_box(t);
        const int x0 = std::max(0, static_cast<int>(std::floor(b.x0 - clear)));
        const int x1 = std::min(size, static_cast<int>(std::ceil(b.x1 + clear)));
        const int y0 = std::max(0, static_cast<int>(std::floor(b.y0 - clear)));
        const int y1 = std::min(size, static_cast<int>(std::ceil(b.y1 + clear)));
        int touching = 0;
        int first_x = 0, first_y = 0;
        unsigned first_alpha = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, data + y * stride + x * 4, sizeof argb);
                if ((argb >> 24) == 0) continue;
                if (touching++ == 0) first_x = x, first_y = y, first_alpha = argb >> 24;
            }
        }
        EXPECT_EQ(touching, 0) << "\"" << t.text << "\" at " << t.centre.x << "," << t.centre.y
                               << ": stroke pixels within " << clear
                               << " px of its ink, the first at " << first_x << "," << first_y
                               << " with coverage " << first_alpha
                               << "/255 (the rule: no stroke paint at all there)";
    }
}

} // namespace orvane::test

#endif // ORVANE_TESTS_ARTWORK_FACE_PROBE_H
