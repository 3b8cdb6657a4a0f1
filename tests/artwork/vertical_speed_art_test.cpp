// Vertical speed bitmaps: marks and numerals where the needle points, through the
// needle's own uneven table, texts clear of the marks, and the needle's picture.
#include <gtest/gtest.h>

#include <cstring>

#include "artwork/flight/vertical_speed.h"
#include "face_probe.h"
#include "gauges/flight/vertical_speed.h"

namespace {

using namespace orvane::test;
namespace f = orvane::artwork::vsi_face_geometry;

DialScale vsi_scale() { return {vsi_needle.header.position, vsi_needle_table}; }

TEST(VsiFace, LongMarksAtTheTablePointsShortMarksBetween) {
    const DecodedBmp face = decoded(VSI_FACE_BITMAP);
    const DialScale s = vsi_scale();
    const double r = (f::minor_in + f::tick_out) / 2;      // both kinds of mark cross it
    const double r_long = (f::major_in + f::minor_in) / 2; // long marks only
    for (const NONLINEARITY& n : vsi_needle_table) {
        EXPECT_TRUE(near_is(face, s, n.value, r_long, white)) << n.value << " ft/min";
        // The needle's own table: the mark stands on the line from the pivot to the point.
        const Point on = s.at(n.value, std::hypot(n.pt.x - 125.0, n.pt.y - 125.0));
        EXPECT_NEAR(on.x, n.pt.x, 1.0) << n.value;
        EXPECT_NEAR(on.y, n.pt.y, 1.0) << n.value;
    }
    const std::vector<double> minor = vsi_minor_values();
    EXPECT_EQ(minor.size(), 6u * 4u + 2u * 3u) << "four in each gap, three in the outer two";
    for (double v : minor) {
        EXPECT_TRUE(near_is(face, s, v, r, white)) << v << " ft/min";
        EXPECT_FALSE(face_is(face, s, v, r_long - 2, white)) << v << " is a short mark";
    }
    // Midway between two marks the dial is bare, in the even and the outer gaps alike.
    for (double v : {50.0, -950.0, 1350.0, 1562.5, -1937.5})
        EXPECT_FALSE(face_is(face, s, v, r, white)) << v;
}

TEST(VsiFace, NumeralsAreCentredWhereTheNeedlePoints) {
    const DecodedBmp face = decoded(VSI_FACE_BITMAP);
    const DialScale s = vsi_scale();
    const std::vector<FaceText> texts = vsi_face_texts();
    struct Numeral {
        const char* text;
        double fpm;
    };
    // ORDER: as laid out, from -1500 clockwise round the bottom to 1500, then 20.
    const Numeral expected[] = {{"15", -1500}, {"10", -1000}, {"5", -500}, {"0", 0},
                                {"5", 500},    {"10", 1000},  {"15", 1500}};
    ASSERT_GE(texts.size(), std::size(expected) + 1);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(texts[i].text, expected[i].text);
        const Point want = s.at(expected[i].fpm, f::numeral_r);
        EXPECT_NEAR(texts[i].centre.x, want.x, 1e-9) << expected[i].fpm;
        EXPECT_NEAR(texts[i].centre.y, want.y, 1e-9) << expected[i].fpm;
    }
    // The one 20 stands at three o'clock, midway between the two ends of the scale.
    const FaceText& twenty = texts[std::size(expected)];
    EXPECT_EQ(twenty.text, "20");
    EXPECT_GT(twenty.centre.x, 125 + f::numeral_r - 1);
    EXPECT_NEAR(twenty.centre.y, (s.at(2000, f::numeral_r).y + s.at(-2000, f::numeral_r).y) / 2,
                1e-9);
    for (const FaceText& t : texts) expect_text_centred(face, t);
}

TEST(VsiFace, TextsKeepTwoPixelsClearOfEveryMark) {
    expect_texts_clear(draw_vertical_speed_face_strokes, vsi_face_texts(), VSI_FACE_WIDTH_PX);
}

TEST(VsiFace, RoundDialOnTransparentCorners) {
    const DecodedBmp face = decoded(VSI_FACE_BITMAP);
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}})
        EXPECT_TRUE(pixel_is(face, x, y, transparent)) << "a corner";
    EXPECT_TRUE(pixel_is(face, 125, 140, dark)) << "a black dial";
}

constexpr ColourRule light_grey{"light grey (r from 181 to 239)",
                                [](Rgb c) { return c.r > 180 && c.r < 240; }};

TEST(VsiNeedle, LightBarRightOfTheHubDarkTailLeft) {
    const DecodedBmp n = decoded(VSI_NEEDLE_BITMAP);
    const PIXPOINT pivot = vsi_needle.header.ofs;
    for (auto [x, y] : {std::pair{0, 0}, {143, 0}, {0, 11}, {143, 11}, {100, 1}, {100, 10}})
        EXPECT_TRUE(pixel_is(n, x, y, transparent)) << "round the needle";
    for (int x = pivot.x + 8; x < n.width; ++x) {
        EXPECT_TRUE(pixel_is(n, x, pivot.y, light_grey)) << "the bar";
        EXPECT_TRUE(pixel_is(n, x, pivot.y - 3, painted)) << "6 pixels thick";
        EXPECT_TRUE(pixel_is(n, x, pivot.y + 2, painted)) << "6 pixels thick";
        EXPECT_TRUE(pixel_is(n, x, pivot.y - 4, transparent)) << "6 pixels thick";
    }
    for (int x = 3; x < pivot.x - 6; ++x) // to the hub's cap
        EXPECT_TRUE(pixel_is(n, x, pivot.y, dark_paint)) << "the tail";
}

} // namespace
