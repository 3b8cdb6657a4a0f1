// Orvane artwork tests: reading generated bitmaps back, and the clear face around a legend;
// the checks say what they found where (colour_rules.h).
//
// USAGE
//   const DecodedBmp face = probe::decoded(0x1010);
//   probe::pixel(face, x, y)
//   probe::ink_centre(face, x0, y0, x1, y1)              // where the light paint sits
//   probe::Ink ink = probe::ink_in(face, ground, keep);   // a legend's own pixels
//   ASSERT_TRUE(probe::enough_ink(face, ground, keep, ink, 20));  // else what lies there
//   probe::touching(face, ground, ink, 2)                 // other paint within 2 px of it
//   EXPECT_TRUE(probe::clear_round(face, ground, ink, 2)) // the same, saying what it found
#ifndef ORVANE_TESTS_ARTWORK_ART_PROBE_H
#define ORVANE_TESTS_ARTWORK_ART_PROBE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include "artwork/bitmap_table.h"
#include "artwork/dial_paint.h"
#include "artwork/image.h"
#include "artwork/render.h"
#include "tests/artwork/colour_rules.h"

namespace probe {

using orvane::artwork::DecodedBmp;
using orvane::artwork::Rgb;

inline DecodedBmp decoded(std::uint32_t id) {
    const orvane::artwork::BitmapEntry* entry = orvane::artwork::find_bitmap(id);
    EXPECT_NE(entry, nullptr) << std::hex << id;
    if (entry == nullptr) return {};
    auto bmp = orvane::artwork::decode_bmp(orvane::artwork::render_bmp(*entry));
    EXPECT_TRUE(bmp);
    return bmp ? *bmp : DecodedBmp{};
}

inline Rgb pixel(const DecodedBmp& b, int x, int y) {
    return b.pixels[static_cast<std::size_t>(y * b.width + x)];
}

inline int brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

// Light paint, whatever the ground: a mark, a numeral, a flag's letters.
inline bool is_light(Rgb c) { return brightness(c) > 150; }

// Centre of the light pixels inside the box [x0, x1) x [y0, y1), pixel centres; far
// outside the bitmap when there are none.
inline orvane::artwork::Point ink_centre(const DecodedBmp& b, int x0, int y0, int x1, int y1) {
    double sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, y0); y < std::min(b.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(b.width, x1); ++x) {
            if (!is_light(pixel(b, x, y))) continue;
            sx += x + 0.5, sy += y + 0.5, n += 1;
        }
    }
    return n > 0 ? orvane::artwork::Point{sx / n, sy / n} : orvane::artwork::Point{-1000, -1000};
}

// Paint other than the ground: more than `tolerance` from it in some channel.
inline bool is_paint(Rgb c, Rgb ground, int tolerance = 24) {
    return std::abs(c.r - ground.r) > tolerance || std::abs(c.g - ground.g) > tolerance ||
           std::abs(c.b - ground.b) > tolerance;
}

// Light paint on the ground: a legend's ink, antialiased edges included.
inline bool is_ink(Rgb c, Rgb ground) { return brightness(c) > brightness(ground) + 24; }

using Ink = std::set<std::pair<int, int>>;

// The ink pixels for which `keep(x, y)` holds: one legend's own pixels.
inline Ink ink_in(const DecodedBmp& b, Rgb ground, const std::function<bool(int, int)>& keep) {
    Ink ink;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            if (keep(x, y) && is_ink(pixel(b, x, y), ground)) ink.insert({x, y});
    return ink;
}

// Pixels within `clear` px of the ink that are neither the ink nor the ground: any other
// paint (a mark, a stroke, a window) that comes too close. Returns the first, or (-1, -1).
inline std::pair<int, int> touching(const DecodedBmp& b, Rgb ground, const Ink& ink, int clear) {
    for (const auto& [x, y] : ink) {
        for (int dy = -clear; dy <= clear; ++dy) {
            for (int dx = -clear; dx <= clear; ++dx) {
                const int px = x + dx, py = y + dy;
                if (px < 0 || py < 0 || px >= b.width || py >= b.height) return {px, py};
                if (ink.contains({px, py})) continue;
                if (is_paint(pixel(b, px, py), ground)) return {px, py};
            }
        }
    }
    return {-1, -1};
}

// Whether `ink`, found where `keep` holds, has more than `least` pixels; else the colours there.
inline ::testing::AssertionResult enough_ink(const DecodedBmp& b, Rgb ground,
                                             const std::function<bool(int, int)>& keep,
                                             const Ink& ink, std::size_t least) {
    auto result =
        ink.size() > least ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    return result << ink.size() << " pixels of ink (mean brightness more than 24 above the "
                  << "ground " << orvane::test::describe(ground) << ", "
                  << (ink.size() > least ? "above " : "wanted above ") << least
                  << ") where it looked, which holds "
                  << orvane::test::census(b, {0, 0, b.width, b.height}, 4, keep);
}

// No paint other than the ground within `clear` px of the ink; else the first such pixel.
inline ::testing::AssertionResult clear_round(const DecodedBmp& b, Rgb ground, const Ink& ink,
                                              int clear) {
    const auto [x, y] = touching(b, ground, ink, clear);
    if (x == -1 && y == -1) {
        return ::testing::AssertionSuccess() << "only the ground " << orvane::test::describe(ground)
                                             << " within " << clear << " px of the ink";
    }
    auto failure = ::testing::AssertionFailure()
                   << "pixel " << x << ',' << y << ", within " << clear << " px of the ink, ";
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return failure << "lies off the image";
    return failure << "is " << orvane::test::describe(pixel(b, x, y)) << ": paint, not the ground "
                   << orvane::test::describe(ground) << " (within 24 of it in every channel)";
}

// Centre of the ink's box, corner coordinates.
inline std::pair<double, double> box_centre(const Ink& ink) {
    int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
    for (const auto& [x, y] : ink) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
    }
    return {(x0 + x1) / 2.0, (y0 + y1) / 2.0};
}

} // namespace probe

#endif // ORVANE_TESTS_ARTWORK_ART_PROBE_H
