// The clock's bitmaps: marks and numerals standing where the hands point, clear numerals,
// hands shaped as drawn, and hours past 12 continuing round the dial.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "artwork/cabin/clock.h"
#include "dial/needle_angle.h"
#include "face_checks.h"
#include "gauges/cabin/clock.h"

namespace {

using namespace orvane::test;
using orvane::dial::bearing_deg;
using orvane::dial::needle_angle_deg;
using orvane::dial::normalized_deg;
namespace f = orvane::artwork::clock_face;

constexpr PIXPOINT pivot{75, 75};

double hour_angle(double hour) { return needle_angle_deg(pivot, clock_hour_table, hour); }
double minute_angle(double minute) { return needle_angle_deg(pivot, clock_minute_table, minute); }

// The face pixel `radius` from the pivot where the minute hand points for `minute`.
PIXPOINT at_minute(double minute, double radius) {
    const double a = minute_angle(minute) * std::numbers::pi / 180.0;
    return {static_cast<int>(std::floor(75 + radius * std::sin(a))),
            static_cast<int>(std::floor(75 - radius * std::cos(a)))};
}

// Thin marks between two pixels come out a light grey on each.
constexpr ColourRule mark_grey{"a mark's light grey (r, g and b above 140)",
                               [](Rgb c) { return c.r > 140 && c.g > 140 && c.b > 140; }};

::testing::AssertionResult mark_near_minute(const DecodedBmp& face, double minute, double radius) {
    const PIXPOINT p = at_minute(minute, radius);
    return any_near(face, p.x, p.y, mark_grey);
}

TEST(ClockHands, TopRightDownLeftAndTopAgain) {
    struct Case {
        double value;
        double hour_deg;   // hour table
        double minute_deg; // minute and second tables
    };
    // The 3 and 9 points lie a pixel above the pivot's row: 88.9 and 271.1 degrees.
    const double three = bearing_deg(pivot, {127, 74});
    const double nine = bearing_deg(pivot, {22, 74});
    for (const Case& c :
         {Case{0, 0, 0}, Case{3, three, 0}, Case{6, 180, 0}, Case{9, nine, 0}, Case{12, 360, 0}}) {
        EXPECT_NEAR(hour_angle(c.value), c.hour_deg, 1e-9) << c.value << " h";
    }
    for (const auto& [minute, deg] :
         {std::pair{0.0, 0.0}, {15.0, three}, {30.0, 180.0}, {45.0, nine}, {60.0, 360.0}}) {
        EXPECT_NEAR(minute_angle(minute), deg, 1e-9) << minute << " min";
        EXPECT_NEAR(needle_angle_deg(pivot, clock_second_table, minute), deg, 1e-9);
    }
}

TEST(ClockHands, HoursPastTwelveContinueRoundTheDial) {
    // The host's hour runs to 23. Past the table's last entry the hand goes on at the rate
    // of the 9-to-12 segment, so 15 comes round to where 3 points (that segment and the
    // 0-to-3 one differ by 0.02 degrees), and every hour past 12 turns on past the top.
    const double rate = (hour_angle(12) - hour_angle(9)) / 3;
    for (int hour = 13; hour <= 23; ++hour) {
        EXPECT_NEAR(hour_angle(hour), 360.0 + (hour - 12) * rate, 1e-9) << hour << " h";
    }
    EXPECT_NEAR(normalized_deg(hour_angle(15)), bearing_deg(pivot, {127, 74}), 0.05);
    EXPECT_NEAR(normalized_deg(hour_angle(13)), normalized_deg(hour_angle(1)), 0.05);
}

TEST(ClockFace, RoundDialOnTransparentCorners) {
    const DecodedBmp face = decoded_bitmap(CLOCK_FACE_BITMAP);
    ASSERT_EQ(face.width, 150);
    ASSERT_EQ(face.height, 150);
    for (auto [x, y] : {std::pair{0, 0}, {149, 0}, {0, 149}, {149, 149}, {8, 8}}) {
        EXPECT_TRUE(pixel_is(face, x, y, transparent));
    }
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 150; ++x) {
            if (std::hypot(x + 0.5 - 75, y + 0.5 - 75) < 73.5) {
                ASSERT_TRUE(pixel_is(face, x, y, painted));
            }
        }
    }
}

TEST(ClockFace, AMarkForEveryMinuteWhereTheMinuteHandPoints) {
    const DecodedBmp face = decoded_bitmap(CLOCK_FACE_BITMAP);
    const double r = (f::minute_in + f::tick_out) / 2;
    for (int minute = 0; minute < 60; ++minute) {
        EXPECT_TRUE(mark_near_minute(face, minute, r)) << minute << " min";
        const PIXPOINT between = at_minute(minute + 0.5, r);
        EXPECT_TRUE(pixel_is(face, between.x, between.y, dark)) << minute + 0.5 << " min";
    }
}

TEST(ClockFace, MarksAtTwelveThreeSixAndNineAreLongest) {
    const DecodedBmp face = decoded_bitmap(CLOCK_FACE_BITMAP);
    const double deep = (f::quarter_in + f::five_in) / 2; // only the quarter marks reach here
    for (int minute = 0; minute < 60; ++minute) {
        const bool quarter = minute % 15 == 0;
        EXPECT_TRUE(as_wanted(quarter, mark_near_minute(face, minute, deep)))
            << minute << " min: the quarter marks alone reach this deep";
    }
}

TEST(ClockFace, NumeralsCentredWhereTheHourHandPointsAndClearOfEveryMark) {
    const DecodedBmp face = decoded_bitmap(CLOCK_FACE_BITMAP);
    const auto texts = orvane::artwork::clock_face_texts();
    ASSERT_EQ(texts.size(), 4u);
    const char* labels[] = {"12", "3", "6", "9"};
    const double hours[] = {12, 3, 6, 9};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, labels[i]);
        const double a = hour_angle(hours[i]) * std::numbers::pi / 180.0;
        EXPECT_NEAR(texts[i].centre.x, 75 + f::numeral_r * std::sin(a), 1e-9) << labels[i];
        EXPECT_NEAR(texts[i].centre.y, 75 - f::numeral_r * std::cos(a), 1e-9) << labels[i];
        // The white ink found in the laid-out box is centred on the point.
        const orvane::artwork::InkBox box = orvane::artwork::ink_box(texts[i]);
        const InkSearch ink = search(face,
                                     {static_cast<int>(box.x0) - 1, static_cast<int>(box.y0) - 1,
                                      static_cast<int>(box.x1) + 2, static_cast<int>(box.y1) + 2},
                                     white);
        ASSERT_TRUE(ink.found()) << "numeral " << labels[i];
        EXPECT_NEAR(ink.centre_x(), texts[i].centre.x, 1.0)
            << labels[i] << ": " << ink.found().message();
        EXPECT_NEAR(ink.centre_y(), texts[i].centre.y, 1.0)
            << labels[i] << ": " << ink.found().message();
        expect_clear_round(face, texts[i]);
    }
}

TEST(ClockHands, ShapesAsDrawn) {
    struct Case {
        std::uint32_t id;
        int width, height;
        PIXPOINT pivot;
        int tail_to; // dark counterweight from x 1 to here (0: none)
    };
    for (const Case& c : {Case{CLOCK_HOUR_HAND_BITMAP, 47, 9, clock_hour_hand.header.ofs, 0},
                          Case{CLOCK_MINUTE_HAND_BITMAP, 61, 9, clock_minute_hand.header.ofs, 0},
                          Case{CLOCK_SECOND_HAND_BITMAP, 83, 7, clock_second_hand.header.ofs,
                               clock_second_hand.header.ofs.x - 4}}) {
        SCOPED_TRACE(std::to_string(c.id));
        const DecodedBmp hand = decoded_bitmap(c.id);
        ASSERT_EQ(hand.width, c.width);
        ASSERT_EQ(hand.height, c.height);
        EXPECT_TRUE(pixel_is(hand, c.width - 1, 0, transparent));
        EXPECT_TRUE(pixel_is(hand, c.width - 1, c.height - 1, transparent));
        // Dark hub over the pivot, white blade from past the hub to the tip.
        EXPECT_TRUE(pixel_is(hand, c.pivot.x, c.pivot.y, painted)) << "the hub";
        EXPECT_FALSE(pixel_is(hand, c.pivot.x, c.pivot.y, white)) << "the hub";
        for (int x = c.pivot.x + 5; x < c.width - 12; ++x) {
            const auto here = pixel_is(hand, x, c.pivot.y, white);
            EXPECT_TRUE(here || pixel_is(hand, x, c.pivot.y - 1, white))
                << "the blade, on its axis row or the row above: " << here.message();
        }
        EXPECT_TRUE(pixel_is(hand, c.width - 1, c.pivot.y, painted))
            << "the tip reaches the right end";
        for (int x = 1; x < c.tail_to; ++x)
            EXPECT_TRUE(pixel_is(hand, x, c.pivot.y, dark_paint)) << "the tail";
    }
}

} // namespace
