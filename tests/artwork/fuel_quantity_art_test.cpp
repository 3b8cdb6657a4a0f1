// The fuel quantity bitmaps, shared by both tanks: the scale's marks standing where the
// needle's tip points, labels clear of every stroke and of the tip, the needle, and the
// cover plate whose cut-out shows the scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "artwork/engine/fuel_quantity.h"
#include "dial/needle_angle.h"
#include "face_checks.h"
#include "gauges/engine/fuel_quantity.h"

namespace {

using namespace orvane::test;
using orvane::artwork::fuel_scale_point;
using orvane::artwork::fuel_tip_point;
using orvane::dial::bearing_deg;
using orvane::dial::needle_angle_deg;
namespace f = orvane::artwork::fuel_face;

constexpr PIXPOINT pivot{20, 86};

TEST(FuelNeedle, EachTableValuePointsAtItsMark) {
    // The table descends from full; every value points at its own point, and 13 gallons,
    // half of a 26-gallon tank, at the 1/2 mark.
    for (const NONLINEARITY& n : fuel_needle_table) {
        EXPECT_NEAR(needle_angle_deg(pivot, fuel_needle_table, n.value), bearing_deg(pivot, n.pt),
                    1e-9)
            << n.value << " gal";
        const auto p = fuel_scale_point(n.value);
        EXPECT_NEAR(p.x, n.pt.x, 1e-9) << n.value << " gal";
        EXPECT_NEAR(p.y, n.pt.y, 1e-9) << n.value << " gal";
    }
    EXPECT_NEAR(fuel_scale_point(13.0).y, 87.0, 1e-9);
    // More fuel, higher on the scale, all the way.
    for (double g = 0.0; g < 26.5; g += 0.25) {
        EXPECT_GT(fuel_scale_point(g).y, fuel_scale_point(g + 0.25).y) << g << " gal";
    }
}

TEST(FuelFace, DarkSquareWithTheFiveMarksWhereTheTipPoints) {
    const DecodedBmp face = decoded_bitmap(FUEL_FACE_BITMAP);
    ASSERT_EQ(face.width, 150);
    ASSERT_EQ(face.height, 150);
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x)
            ASSERT_TRUE(pixel_is(face, x, y, painted)) << "the face is a full square";
    EXPECT_TRUE(pixel_is(face, 5, 5, dark));
    for (const NONLINEARITY& n : fuel_needle_table) {
        const int y = static_cast<int>(std::floor(fuel_scale_point(n.value).y));
        // Along the mark, left of the scale line; right of it the E mark turns red.
        for (int x = static_cast<int>(f::scale_x - f::mark_half) + 1; x < 88; ++x) {
            EXPECT_TRUE(pixel_is(face, x, y, white)) << n.value << " gal";
        }
        EXPECT_TRUE(pixel_is(face, 90, y, n.value == 0.0 ? red : white))
            << n.value << " gal, right of the scale line";
        EXPECT_TRUE(pixel_is(face, 88, y - 4, dark)) << "above the " << n.value << " mark";
        EXPECT_TRUE(pixel_is(face, 88, y + 4, dark)) << "below the " << n.value << " mark";
    }
}

TEST(FuelFace, TextsReadAndStandClearOfStrokesTheTipAndThePlate) {
    const DecodedBmp face = decoded_bitmap(FUEL_FACE_BITMAP);
    const auto texts = orvane::artwork::fuel_face_texts();
    const char* expected[] = {"F", "U", "E", "L", "F", "3/4", "1/2", "1/4", "E", "gal"};
    ASSERT_EQ(texts.size(), std::size(expected));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].text);
        EXPECT_EQ(texts[i].text, expected[i]);
        expect_clear_round(face, texts[i]);
        // Inside the cover plate's cut-out, with 2 px of face round it.
        const orvane::artwork::InkBox box = orvane::artwork::ink_box(texts[i]);
        EXPECT_GE(box.x0, f::window_x0 + 2.0);
        EXPECT_LE(box.x1, f::window_x1 - 2.0);
        EXPECT_GE(box.y0, f::window_y0 + 2.0);
        EXPECT_LE(box.y1, f::window_y1 - 2.0);
    }
    // A label stands level with its mark, and the needle's tip never reaches it.
    const double gallons[] = {26.5, 19.88, 13.0, 6.62, 0.0};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& label = texts[4 + i];
        SCOPED_TRACE(label.text);
        EXPECT_NEAR(label.centre.y, fuel_scale_point(gallons[i]).y, 1e-9);
        const orvane::artwork::InkBox box = orvane::artwork::ink_box(label);
        for (double g = 0.0; g <= 26.5; g += 0.01) {
            const auto tip = fuel_tip_point(g);
            if (tip.y + 1.0 >= box.y0 && tip.y - 1.0 <= box.y1) {
                ASSERT_LT(tip.x + 2.0, box.x0) << "the tip at " << g << " gal";
            }
        }
    }
}

TEST(FuelNeedle, FlatWhiteBarFromThePivotToTheRightEnd) {
    const DecodedBmp n = decoded_bitmap(FUEL_NEEDLE_BITMAP);
    ASSERT_EQ(n.width, 83);
    ASSERT_EQ(n.height, 10);
    const PIXPOINT ofs = fuel_left_needle.header.ofs;
    for (auto [x, y] : {std::pair{82, 0}, {82, 9}, {40, 0}, {40, 9}}) {
        EXPECT_TRUE(pixel_is(n, x, y, transparent));
    }
    for (int x = ofs.x; x < 78; ++x) {
        EXPECT_TRUE(pixel_is(n, x, ofs.y, white)) << "the bar";
        EXPECT_TRUE(pixel_is(n, x, ofs.y - 1, white)) << "the bar";
    }
    EXPECT_TRUE(pixel_is(n, 82, ofs.y, painted)) << "the tip reaches the right end";
}

constexpr ColourRule screw_grey{"a screw head's grey (r above 90)", [](Rgb c) { return c.r > 90; }};

TEST(FuelCover, PlateRoundACutOutThatShowsTheScaleAndTheTip) {
    const DecodedBmp plate = decoded_bitmap(FUEL_COVER_BITMAP);
    ASSERT_EQ(plate.width, 150);
    ASSERT_EQ(plate.height, 150);
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 150; ++x) {
            const bool border = x < f::plate_border || y < f::plate_border ||
                                x >= 150 - f::plate_border || y >= 150 - f::plate_border;
            const bool window =
                x >= f::window_x0 && x < f::window_x1 && y >= f::window_y0 && y < f::window_y1;
            ASSERT_TRUE(as_wanted(border || window, pixel_is(plate, x, y, transparent)))
                << (border   ? "the border"
                    : window ? "the cut-out"
                             : "the plate");
        }
    }
    // The needle's pivot and its root lie under the plate; every mark, label and reach of
    // the tip lies in the cut-out.
    EXPECT_TRUE(pixel_is(plate, pivot.x, pivot.y, dark)) << "over the pivot";
    EXPECT_TRUE(pixel_is(plate, 60, 86, painted)) << "over the needle's root";
    for (double g = 0.0; g <= 26.5; g += 0.1) {
        const auto tip = fuel_tip_point(g);
        EXPECT_TRUE(pixel_is(plate, static_cast<int>(std::floor(tip.x)), static_cast<int>(tip.y),
                             transparent))
            << "the tip at " << g << " gal";
    }
    // A screw head in each corner, lighter than the plate.
    for (auto [cx, cy] : {std::pair{14, 14}, {136, 14}, {14, 136}, {136, 136}}) {
        EXPECT_TRUE(any_near(plate, cx, cy, screw_grey, 3)) << "a screw head";
    }
}

} // namespace
