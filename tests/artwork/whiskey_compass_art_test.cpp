// Magnetic compass bitmaps: the card strip laid out by the moving-image rule, its labels
// as on a wet compass and clear of the marks, and the window over the whole strip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art_probe.h"
#include "artwork/canvas.h"
#include "artwork/nav/whiskey_compass.h"
#include "gauges/nav/whiskey_compass.h"

using namespace orvane::artwork;
using orvane::test::InkSearch;
using orvane::test::search;

namespace {

using probe::decoded;
using probe::ink_centre;
using probe::is_light;
using probe::pixel;

// Centres of the runs of light pixels along row y of the strip.
std::vector<double> runs(const DecodedBmp& b, int y) {
    // Collects one centre for each unbroken run of light pixels on the row, in order from left to
    // right, so entry i is the i-th mark counted from the strip's left end.
    std::vector<double> out;
    int start = -1;
    // The loop goes one step past the last column, where `on` is false without reading a pixel, so
    // a run that touches the right edge is still closed.
    for (int x = 0; x <= b.width; ++x) {
        const bool on = x < b.width && is_light(pixel(b, x, y));
        if (on && start < 0) start = x;
        // Here x is the first pixel after the run, so light pixels 10 and 11 give (10 + 12) / 2 =
        // 11.0, the edge they share. Positions count from pixel edges, not pixel centres.
        if (!on && start >= 0) out.push_back((start + x) / 2.0), start = -1;
    }
    return out;
}

TEST(CompassStrip, EveryMarkWhereTheMovingImageRulePutsItsHeading) {
    const DecodedBmp strip = decoded(COMPASS_CARD_BITMAP);
    // Row 45 crosses long and short marks alike; row 33, read below, crosses only the long ones.
    const std::vector<double> marks = runs(strip, 45);
    ASSERT_EQ(marks.size(), 85u) << "every 5 degrees from 390 down to -30";
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // Headings fall from left to right: mark 0 is 390, mark 6 is 360 and mark 84 is -30. The
        // count is asserted first because one missing mark would shift all later headings.
        const double heading = 390.0 - 5.0 * static_cast<double>(i);
        EXPECT_NEAR(marks[i], compass_card_x(heading), 0.6) << heading;
    }
    const std::vector<double> long_marks = runs(strip, 33);
    ASSERT_EQ(long_marks.size(), 43u) << "every 10 degrees";
    EXPECT_NEAR(long_marks.front(), compass_card_x(390), 0.6);
}

TEST(CompassStrip, BothEndsOfTheRangeShowNAtTheWindowsMiddle) {
    EXPECT_NEAR(compass_card_x(360), 83.0, 1e-9) << "X 0: the strip's left end in the window";
    EXPECT_NEAR(compass_card_x(0), 1148.0 - 83.0, 1e-9) << "X 360: its right end";
    // From 360 to 0 the strip runs 982 px, about 2.73 px a degree, so 90 lies 245.5 px left of
    // 1065.
    EXPECT_NEAR(compass_card_x(90), 819.5, 0.5) << "E about 819 px along";
}

TEST(CompassStrip, LabelsReadAsOnAWetCompass) {
    const DecodedBmp strip = decoded(COMPASS_CARD_BITMAP);
    const char* from_left[] = {"3",  "N",  "33", "30", "W", "24", "21", "S",
                               "15", "12", "E",  "6",  "3", "N",  "33"};
    for (int i = 0; i < 15; ++i) {
        const double heading = 390.0 - 30.0 * i;
        EXPECT_EQ(compass_card_label(heading), from_left[i]) << heading;
        const double x = compass_card_x(heading);
        // Only 390 (x about 1.2) and -30 (x about 1146.8) are skipped; their text has already been
        // compared above.
        if (x < 12 || x > 1148 - 12) continue; // the cut labels at the ends
        // Labels stand about 82 px apart, so a box reaching 14 px to each side holds one label.
        const InkSearch found =
            search(strip, {static_cast<int>(x) - 14, 0, static_cast<int>(x) + 14, 26},
                   orvane::test::light);
        ASSERT_TRUE(found.found()) << "label " << from_left[i];
        const Point ink =
            ink_centre(strip, static_cast<int>(x) - 14, 0, static_cast<int>(x) + 14, 26);
        EXPECT_NEAR(ink.x, x, 1.0) << from_left[i];
        EXPECT_NEAR(ink.y, compass_strip::label_y, 1.5) << from_left[i];
    }
    // Nose on north: 3 left of N, 33 right of it, at either N.
    EXPECT_LT(compass_card_x(30), compass_card_x(0));
    EXPECT_LT(compass_card_x(0), compass_card_x(-30));
    EXPECT_LT(compass_card_x(390), compass_card_x(360));
    EXPECT_LT(compass_card_x(360), compass_card_x(330));
}

TEST(CompassStrip, LabelsClearOfTheMarks) {
    const DecodedBmp strip = decoded(COMPASS_CARD_BITMAP);
    int label_bottom = 0, mark_top = 50;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            if (!is_light(pixel(strip, x, y))) continue;
            // Row 25 divides labels from marks. Label paint that reached it would count as a mark
            // and close the gap.
            if (y < 25)
                label_bottom = std::max(label_bottom, y);
            else
                mark_top = std::min(mark_top, y);
        }
    }
    // Counts the blank rows between the two: a label ending on row 22 and marks starting on row 25
    // leave 2.
    EXPECT_GE(mark_top - label_bottom - 1, 2)
        << "the labels' light paint (" << orvane::test::light.name << ") ends on row "
        << label_bottom << ", the marks' begins on row " << mark_top;
}

TEST(CompassWindow, ShowsTheWholeStripHeight) {
    const DecodedBmp w = decoded(COMPASS_WINDOW_BITMAP);
    for (int y = 0; y < w.height; ++y)
        for (int x = 0; x < w.width; ++x)
            ASSERT_TRUE(orvane::test::pixel_is(w, x, y, orvane::test::mask_colour));
}

} // namespace
