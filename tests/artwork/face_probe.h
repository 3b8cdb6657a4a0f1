// Probes for the instrument bitmap tests: decoded bitmaps, pixels at a dial value, white
// ink boxes, and the clearance of a face's texts from its strokes.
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

inline bool is_white(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
inline bool is_dark(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 60; }
inline bool is_green(Rgb c) { return c.g > 120 && c.r < 90 && c.b < 120; }
inline bool is_red(Rgb c) { return c.r > 180 && c.g < 90 && c.b < 90; }

// The pixel under the point `radius` from the pivot where the needle points for `value`.
inline Rgb face_at(const DecodedBmp& face, const DialScale& s, double value, double radius) {
    const Point p = s.at(value, radius);
    return pixel(face, static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// Whether any pixel within one of that point is `want` (a thin mark may fall between two).
template <typename Want>
bool near_is(const DecodedBmp& face, const DialScale& s, double value, double radius, Want want) {
    const Point p = s.at(value, radius);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (want(pixel(face, static_cast<int>(std::floor(p.x)) + dx,
                           static_cast<int>(std::floor(p.y)) + dy)))
                return true;
        }
    }
    return false;
}

// The white ink box of a numeral or legend: white pixels inside its laid-out box grown
// by `margin`; its centre must be the laid-out point.
inline void expect_text_centred(const DecodedBmp& face, const FaceText& t, double margin = 3) {
    const InkBox box = ink_box(t);
    int x0 = face.width, x1 = -1, y0 = face.height, y1 = -1;
    for (int y = static_cast<int>(box.y0 - margin); y < static_cast<int>(box.y1 + margin); ++y) {
        for (int x = static_cast<int>(box.x0 - margin); x < static_cast<int>(box.x1 + margin);
             ++x) {
            if (!is_white(pixel(face, x, y))) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
            y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
        }
    }
    ASSERT_LT(x0, x1) << t.text << ": no ink";
    EXPECT_NEAR((x0 + x1) / 2.0, t.centre.x, 1.5) << t.text;
    EXPECT_NEAR((y0 + y1) / 2.0, t.centre.y, 1.5) << t.text;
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
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                std::uint32_t argb;
                std::memcpy(&argb, data + y * stride + x * 4, sizeof argb);
                touching += (argb >> 24) != 0;
            }
        }
        EXPECT_EQ(touching, 0) << "\"" << t.text << "\" at " << t.centre.x << "," << t.centre.y
                               << ": stroke pixels within " << clear << " px";
    }
}

} // namespace orvane::test

#endif // ORVANE_TESTS_ARTWORK_FACE_PROBE_H
