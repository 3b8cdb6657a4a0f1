// Altimeter artwork: one 0 to 9 dial for three hands, the strip read at the window's
// index through the host's moving-image rule, and clear face around every legend.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "artwork/flight/altimeter.h"
#include "dial/needle_angle.h"
#include "dial/strip_offset.h"
#include "gauges/flight/altimeter.h"
#include "tests/artwork/art_probe.h"

namespace {

using namespace orvane::artwork;
using orvane::test::any_near;
using orvane::test::bright;
using orvane::test::ColourRule;
using orvane::test::dim;
using orvane::test::pixel_is;
using probe::pixel;

// Centre of the dial in face pixels, as a corner coordinate: the dial is 250 pixels across, so it
// lies on the boundary between pixels 124 and 125. Pixel centres add 0.5 before they are compared
// with it.
constexpr PIXPOINT pivot = {125, 125};

// Asks the dial code for the angle, using the gauge's own needle record and table, so the artwork
// is tested against the data that turns the hand. The result is not wrapped to one turn: 1000 ft
// on the hundreds hand must give 360, not 0.
double angle(const ELEMENT_NEEDLE& hand, double feet) {
    return orvane::dial::needle_angle_deg(hand.header.position,
                                          {hand.nonlinearity, hand.nonlinearity_table_size}, feet);
}

// Angles run clockwise from straight up, so x takes the sine and y, which grows downward,
// subtracts the cosine. At 500 ft the hundreds hand is at 180 degrees, and radius 100 gives (125,
// 225).
std::pair<double, double> dial_point(double angle_deg, double radius) {
    const double a = angle_deg * std::numbers::pi / 180.0;
    return {pivot.x + radius * std::sin(a), pivot.y - radius * std::cos(a)};
}

TEST(AltimeterDial, ThreeHandsReadOneDialOfTenNumerals) {
    struct Case {
        double feet;     // altitude
        double hundreds; // numerals on the dial read off each hand
        double thousands;
        double ten_thousands;
    } cases[] = {
        {0, 0, 0, 0},
        {500, 5, 0.5, 0.05},             // hundreds hand at the bottom
        {1000, 10, 1, 0.1},              // and back at the top, one turn on
        {12345, 123.45, 12.345, 1.2345}, // 3.45, 2.345 and 1.2345 numerals
        {-250, -2.5, -0.25, -0.025},     // below sea level turns back past 0
        {120000, 1200, 120, 12},         // beyond 100,000 ft the pointer keeps turning
    };
    // Ten numerals fill a turn, so each is 36 degrees. At 12345 ft the three hands must stand at
    // 4444.2, 444.42 and 44.442 degrees, whole turns included.
    for (const Case& c : cases) {
        EXPECT_NEAR(angle(altimeter_hundreds_needle, c.feet), c.hundreds * 36.0, 1e-9) << c.feet;
        EXPECT_NEAR(angle(altimeter_thousands_needle, c.feet), c.thousands * 36.0, 1e-9) << c.feet;
        EXPECT_NEAR(angle(altimeter_ten_thousands_needle, c.feet), c.ten_thousands * 36.0, 1e-9)
            << c.feet;
    }
}

TEST(AltimeterFace, FiftyMarksWhereTheHundredsHandPoints) {
    const DecodedBmp face = probe::decoded(ALTIMETER_FACE_BITMAP);
    // Halfway along a minor mark, so the same radius crosses short and long marks alike and the
    // gaps between them.
    const double r = (altimeter_face::minor_in + altimeter_face::tick_out) / 2;
    // 20 ft is 7.2 degrees of the hundreds hand, which makes fifty marks in its one turn.
    for (int feet = 0; feet < 1000; feet += 20) {
        const auto [x, y] = dial_point(angle(altimeter_hundreds_needle, feet), r);
        EXPECT_TRUE(any_near(face, static_cast<int>(x), static_cast<int>(y), bright))
            << "the mark for " << feet << " ft";
        // Ten feet further on, 3.6 degrees, is midway to the next mark. Testing for dim paint here
        // keeps a solid bright ring from passing as fifty marks.
        const auto [gx, gy] = dial_point(angle(altimeter_hundreds_needle, feet + 10), r);
        EXPECT_TRUE(pixel_is(face, static_cast<int>(gx), static_cast<int>(gy), dim))
            << "between marks at " << feet + 10 << " ft";
    }
}

TEST(AltimeterFace, NumeralsCentredOnTheirMarksWithClearFaceAround) {
    const DecodedBmp face = probe::decoded(ALTIMETER_FACE_BITMAP);
    for (int n = 0; n <= 9; ++n) {
        const auto [cx, cy] =
            dial_point(angle(altimeter_hundreds_needle, n * 100.0), altimeter_face::numeral_r);
        // Takes the pixels in a box about the expected centre, and stops one pixel short of the
        // major marks so that their paint cannot stretch the numeral's ink box.
        const auto keep = [&](int x, int y) {
            return std::fabs(x + 0.5 - cx) < 10 && std::fabs(y + 0.5 - cy) < 11 &&
                   std::hypot(x + 0.5 - pivot.x, y + 0.5 - pivot.y) < altimeter_face::major_in - 1;
        };
        const probe::Ink ink = probe::ink_in(face, altimeter_grey, keep);
        // Fatal on purpose: the centre and clearance checks below mean nothing unless enough ink
        // was found.
        ASSERT_TRUE(probe::enough_ink(face, altimeter_grey, keep, ink, 20)) << "numeral " << n;
        const auto [bx, by] = probe::box_centre(ink);
        EXPECT_NEAR(bx, cx, 1.5) << "numeral " << n;
        EXPECT_NEAR(by, cy, 1.5) << "numeral " << n;
        EXPECT_TRUE(probe::clear_round(face, altimeter_grey, ink, 2)) << "numeral " << n;
    }
}

TEST(AltimeterFace, LegendsKeepClearFace) {
    const DecodedBmp face = probe::decoded(ALTIMETER_FACE_BITMAP);
    struct Legend {
        const char* text;
        double x, y, half_w, half_h; // the box searched for its ink
    } legends[] = {{"ALT", 125, 73, 20, 8}, {"100 FEET", 125, 169, 32, 7}};
    for (const Legend& l : legends) {
        // Half sizes are measured from the legend's centre to pixel centres: ALT is searched in
        // columns 105 to 144 and rows 65 to 80.
        const auto keep = [&](int x, int y) {
            return std::fabs(x + 0.5 - l.x) < l.half_w && std::fabs(y + 0.5 - l.y) < l.half_h;
        };
        const probe::Ink ink = probe::ink_in(face, altimeter_grey, keep);
        ASSERT_TRUE(probe::enough_ink(face, altimeter_grey, keep, ink, 20)) << l.text;
        EXPECT_TRUE(probe::clear_round(face, altimeter_grey, ink, 2)) << l.text;
    }
}

TEST(AltimeterFace, DialOnTransparentCornersAndBottomRows) {
    const DecodedBmp face = probe::decoded(ALTIMETER_FACE_BITMAP);
    // Must hold before the loop below, which reads up to row 269.
    ASSERT_EQ(face.height, 270);
    for (int y = 250; y < 270; ++y)
        for (int x = 0; x < 250; ++x) {
            // An assertion that ends the test at the first bad pixel, where an expectation could
            // report up to 5000 of them.
            ASSERT_TRUE(pixel_is(face, x, y, orvane::test::transparent)) << "below the dial";
        }
    for (auto [x, y] : {std::pair{0, 0}, {249, 0}, {0, 249}, {249, 249}})
        EXPECT_TRUE(pixel_is(face, x, y, orvane::test::transparent)) << "a corner";
    // Without this a wholly transparent bitmap would pass the checks above.
    EXPECT_TRUE(pixel_is(face, 125, 125, orvane::test::painted)) << "the dial's centre";
}

// Rows (corner coordinates) of the centres of the numbers on the strip, top to bottom.
std::vector<double> strip_number_rows(const DecodedBmp& strip) {
    std::vector<double> rows;
    int start = -1;
    // Runs one row past the strip, where no pixel is read and ink stays false, so a number
    // touching the bottom edge is still closed and counted.
    for (int y = 0; y <= strip.height; ++y) {
        bool ink = false;
        for (int x = 8; y < strip.height && x < strip.width; ++x)
            ink |= probe::brightness(pixel(strip, x, y)) > 110;
        if (ink && start < 0) start = y;
        if (!ink && start >= 0) {
            // Here y is the first clear row after the number: ink in rows 10 to 15 gives (10 + 16)
            // / 2 = 13, the middle as a corner coordinate.
            rows.push_back((start + y) / 2.0);
            start = -1;
        }
    }
    return rows;
}

// Row (corner coordinates) of the face's reading index: the centroid of its light paint
// just left of the window.
double index_row(const DecodedBmp& face) {
    double sum = 0, weight = 0;
    for (int y = 100; y < 138; ++y) {
        for (int x = static_cast<int>(altimeter_face::window_x0) - 12;
             x < static_cast<int>(altimeter_face::window_x0); ++x) {
            // Paint at brightness 60 or less weighs nothing, so the dark face does not pull the
            // centroid away from the index.
            const double w = std::max(0, probe::brightness(pixel(face, x, y)) - 60);
            sum += (y + 0.5) * w;
            weight += w;
        }
    }
    // With no light paint there is no centroid; -1 lets the caller tell this from a real row.
    return weight > 0 ? sum / weight : -1;
}

TEST(AltimeterStrip, EverySettingStandsOnTheIndexWhereTheHostMovesIt) {
    const DecodedBmp face = probe::decoded(ALTIMETER_FACE_BITMAP);
    const DecodedBmp strip = probe::decoded(ALTIMETER_DRUM_BITMAP);
    const DecodedBmp window = probe::decoded(ALTIMETER_WINDOW_BITMAP);
    const std::vector<double> numbers = strip_number_rows(strip);
    // Also guards the lookups below, which reach entry 32 at 31.00 inHg.
    ASSERT_EQ(numbers.size(), 42u) << "27.9 to 32.0, one a tenth";
    const double index = index_row(face);
    ASSERT_GT(index, 0) << "no reading index at the window";
    const ELEMENT_MOVING_IMAGE& drum = altimeter_drum;
    // Counts in whole hundredths so that the tenth and its remainder come from exact integer
    // arithmetic.
    for (int hundredths = 2800; hundredths <= 3100; ++hundredths) {
        const double inhg = hundredths / 100.0;
        // Where the host puts the strip for this setting, by its own rule and sizes.
        const double offset =
            orvane::dial::strip_offset(strip.height, window.height, inhg, drum.min_y, drum.max_y);
        // Turns a face row into a strip row: the strip's top edge lies at the drum's position plus
        // the offset, so both are taken off the index row.
        const double row_at_index = index - drum.header.position.y - offset;
        // Where the strip prints this setting: between the numbers of its two tenths.
        const int tenth = hundredths / 10 - 279;
        // For 29.92, tenth is 299 - 279 = 20, the number 29.9, and between is 0.2, so the setting
        // is printed a fifth of the way from entry 20 to entry 21.
        const double between = (hundredths % 10) / 10.0;
        const double printed = numbers[static_cast<std::size_t>(tenth)] * (1 - between) +
                               numbers[static_cast<std::size_t>(tenth) + 1] * between;
        EXPECT_NEAR(printed, row_at_index, 1.0) << inhg << " inHg";
    }
}

TEST(AltimeterWindow, ShowsTheStripAboutTheIndexRow) {
    const DecodedBmp window = probe::decoded(ALTIMETER_WINDOW_BITMAP);
    int first = -1, last = -1;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            ASSERT_TRUE(pixel_is(window, x, y, orvane::test::key_or_mask)) << "the window";
        }
        // Column 20 is clear of the cut left corners, so it meets the opening's full height.
        if (pixel(window, 20, y) == Rgb{1, 1, 1}) {
            if (first < 0) first = y;
            last = y;
        }
    }
    // The + 1 takes the last row's lower edge, so the middle is a corner coordinate like index_y:
    // rows 5 to 14 would give 10. The drum's position then moves it from window to face rows.
    EXPECT_EQ((first + last + 1) / 2.0 + altimeter_drum.header.position.y, altimeter_face::index_y);
    EXPECT_TRUE(pixel_is(window, 0, first, orvane::test::transparent)) << "left corners are cut";
    EXPECT_TRUE(pixel_is(window, 40, first, orvane::test::mask_colour)) << "the window's top row";
}

constexpr ColourRule blade{"a blade's light (mean of r, g and b above 180)",
                           [](Rgb c) { return probe::brightness(c) > 180; }};
// The key is excluded explicitly because an unpainted pixel would otherwise count as dark paint.
// Brightness from 90 to 180 satisfies neither this rule nor the blade's.
constexpr ColourRule tail{"a tail's dark paint (mean below 90, not the transparency key)",
                          [](Rgb c) { return c != transparent_key && probe::brightness(c) < 90; }};

TEST(AltimeterHands, LightBladesRightOfThePivotDarkTailsLeft) {
    struct Case {
        std::uint32_t bitmap;
        const ELEMENT_NEEDLE* hand;
        int blade_from; // first column that is blade on the axis row
        int tail_to;    // last column of the tail, 0 for none
    } cases[] = {{ALTIMETER_TEN_THOUSANDS_BITMAP, &altimeter_ten_thousands_needle, 0, 0},
                 {ALTIMETER_THOUSANDS_BITMAP, &altimeter_thousands_needle, 42, 24},
                 {ALTIMETER_HUNDREDS_BITMAP, &altimeter_hundreds_needle, 40, 26}};
    for (const Case& c : cases) {
        const DecodedBmp n = probe::decoded(c.bitmap);
        // The axis runs along the corner line ofs.y: the row just below it is on the blade.
        const int row = c.hand->header.ofs.y;
        // Columns between tail_to and blade_from, 25 to 41 on the thousands hand, are left
        // unchecked, as the paint changes there.
        for (int x = c.blade_from; x < n.width; ++x)
            EXPECT_TRUE(pixel_is(n, x, row, blade)) << std::hex << c.bitmap << " blade";
        // With tail_to at 0 the loop never runs, which is how the ten-thousands hand goes without
        // a tail check.
        for (int x = 10; x <= c.tail_to; ++x)
            EXPECT_TRUE(pixel_is(n, x, row, tail)) << std::hex << c.bitmap << " tail";
    }
    const DecodedBmp broad = probe::decoded(ALTIMETER_THOUSANDS_BITMAP);
    int widest = 0;
    // Starts at column 34 to leave the tail out, then counts the painted pixels of each column and
    // keeps the largest count.
    for (int x = 34; x < broad.width; ++x) {
        int column = 0;
        for (int y = 0; y < broad.height; ++y) column += pixel(broad, x, y) != transparent_key;
        widest = std::max(widest, column);
    }
    EXPECT_EQ(widest, 18) << "the thousands blade widens to the full height";
}

} // namespace
