// The value-to-angle rule shared by the artwork generator and the panel host.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "dial/needle_angle.h"
#include "gauges/flight/airspeed.h"

namespace {

using orvane::dial::bearing_deg;
using orvane::dial::needle_angle_deg;
using orvane::dial::normalized_deg;
using orvane::dial::shorter_turn_deg;

// All the tables built with `at` turn about this pivot, so a bearing given there is the bearing
// the rule should read back.
constexpr PIXPOINT centre{100, 100};
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A table entry whose point lies 50 px from `centre` at `bearing` degrees clockwise from up.
NONLINEARITY at(double bearing, double value) {
    // Turns degrees into radians; acos(-1) is pi.
    const double r = bearing * std::acos(-1.0) / 180.0;
    // Points are whole pixels, so bearings that are not multiples of 90 would come back slightly
    // off after rounding. The tables here use only 0, 90, 180 and 270, which land exactly: at(90,
    // v) gives (150, 100).
    return {{static_cast<SINT32>(std::lround(100 + 50 * std::sin(r))),
             static_cast<SINT32>(std::lround(100 - 50 * std::cos(r)))},
            value,
            0.0};
}

TEST(Bearing, ClockwiseFromUpWithScreenYDown) {
    EXPECT_DOUBLE_EQ(bearing_deg(centre, {100, 50}), 0.0);
    EXPECT_DOUBLE_EQ(bearing_deg(centre, {150, 100}), 90.0);
    EXPECT_DOUBLE_EQ(bearing_deg(centre, {100, 150}), 180.0);
    EXPECT_DOUBLE_EQ(bearing_deg(centre, {50, 100}), 270.0);
}

// Results are signed, with clockwise positive. Two bearings exactly opposite have no shorter way,
// and the tie goes to +180 in both directions.
TEST(ShorterTurn, HalfATurnIsClockwise) {
    EXPECT_DOUBLE_EQ(shorter_turn_deg(0, 180), 180.0);
    EXPECT_DOUBLE_EQ(shorter_turn_deg(180, 0), 180.0);
    EXPECT_DOUBLE_EQ(shorter_turn_deg(350, 10), 20.0);
    EXPECT_DOUBLE_EQ(shorter_turn_deg(10, 350), -20.0);
    EXPECT_DOUBLE_EQ(shorter_turn_deg(0, 270), -90.0);
}

// `angle` is the running angle, not one reduced to a single turn: 360 and 0 are different
// expectations here.
struct AngleCase {
    const char* name;
    std::vector<NONLINEARITY> table;
    double value;
    double angle;
};

// Names a case in test listings, not by its bytes.
void PrintTo(const AngleCase& c, std::ostream* out) { *out << c.name; }

class NeedleAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(NeedleAngle, FollowsTheRule) {
    // Compared without normalizing, so a needle that stops a full turn away from its expected
    // angle fails.
    EXPECT_NEAR(needle_angle_deg(centre, GetParam().table, GetParam().value), GetParam().angle,
                1e-9);
}

// The middle of a half turn shows which way the tie went: clockwise from 0 passes 90, and
// clockwise from 180 passes 270.
const std::vector<NONLINEARITY> half_turn = {at(0, 0), at(180, 1)};
const std::vector<NONLINEARITY> half_turn_back = {at(180, 0), at(0, 1)};
// From 0 to 270 the shorter way is -90, so value 5 of 10 gives -45 rather than 135.
const std::vector<NONLINEARITY> ccw = {at(0, 0), at(270, 10)};
// Four turns of 90 add up, so the last entry is 360 although its point is the same as the first
// one's. At 30 degrees a unit, 13 gives 390 and -1 gives -30.
const std::vector<NONLINEARITY> clock = {at(0, 0), at(90, 3), at(180, 6), at(270, 9), at(0, 12)};
// The entries are not in value order: the middle one comes first. By value they run -127, 0, 127
// at 90, 180 and 270, so 254 goes one more segment beyond the right end, to 360.
const std::vector<NONLINEARITY> centred = {at(180, 0), at(90, -127), at(270, 127)};
// Values fall as the angle grows. 33.25 lies 6.75 above 26.5, half of the 13.5 segment, so the
// needle goes 45 degrees back past 0.
const std::vector<NONLINEARITY> descending = {at(0, 26.5), at(90, 13), at(180, 0)};
// Two entries share the value 5, a segment of zero length that must not be divided by; the first
// entry's angle, 0, is expected.
const std::vector<NONLINEARITY> flat = {at(0, 5), at(90, 5), at(180, 10)};

// Not-a-number cases expect the bearing of the entry with the lowest value, wherever it stands in
// the table. The case names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Tables, NeedleAngle,
    ::testing::Values(
        AngleCase{"half_turn_mid", half_turn, 0.5, 90},
        AngleCase{"half_turn_back_mid", half_turn_back, 0.5, 270},
        AngleCase{"shorter_way_anticlockwise", ccw, 5, -45},
        AngleCase{"clock_top_again", clock, 12, 360}, AngleCase{"clock_six", clock, 6, 180},
        AngleCase{"clock_past_the_end", clock, 13, 390},
        AngleCase{"clock_before_the_start", clock, -1, -30},
        AngleCase{"centred_first_entry", centred, 0, 180},
        AngleCase{"centred_left_half", centred, -63.5, 135},
        AngleCase{"centred_right_half", centred, 63.5, 225},
        AngleCase{"centred_full_left", centred, -127, 90},
        AngleCase{"centred_beyond_right", centred, 254, 360},
        AngleCase{"centred_beyond_left", centred, -254, 0},
        AngleCase{"descending_between", descending, 6.5, 135},
        AngleCase{"descending_above_full", descending, 33.25, -45},
        AngleCase{"equal_values_take_the_first", flat, 5, 0},
        AngleCase{"single_entry", {at(90, 7)}, 1000, 90}, AngleCase{"empty_points_up", {}, 3, 0},
        AngleCase{"nan_on_a_rising_table_points_at_its_first", clock, nan, 0},
        AngleCase{"nan_on_a_falling_table_points_at_its_lowest", descending, nan, 180},
        AngleCase{"nan_on_a_centred_table_points_at_its_lowest", centred, nan, 90},
        AngleCase{"nan_takes_the_first_of_two_lowest", {at(0, 10), at(90, 0), at(180, 0)}, nan, 90},
        AngleCase{"nan_on_one_entry", {at(90, 7)}, nan, 90}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(NeedleAngle, AirspeedEntriesPointAtTheirOwnPoints) {
    const PIXPOINT pivot = airspeed_needle.header.position;
    for (const NONLINEARITY& n : airspeed_needle_table) {
        // The angle may run past a full turn, while a bearing does not, so it is reduced before
        // the two are compared.
        EXPECT_NEAR(normalized_deg(needle_angle_deg(pivot, airspeed_needle_table, n.value)),
                    bearing_deg(pivot, n.pt), 1e-9)
            << n.value << " mph";
    }
}

TEST(NeedleAngle, AirspeedBeyondTheEndsContinuesAtTheEndRates) {
    const PIXPOINT pivot = airspeed_needle.header.position;
    const double a150 = needle_angle_deg(pivot, airspeed_needle_table, 150);
    const double a160 = needle_angle_deg(pivot, airspeed_needle_table, 160);
    // One more 10 mph step at the same rate is a160 + (a160 - a150). This holds only while 150 and
    // 160 lie on the table's last straight stretch; the check at -15 likewise needs 0 and 15 on
    // the first.
    EXPECT_NEAR(needle_angle_deg(pivot, airspeed_needle_table, 170), 2 * a160 - a150, 1e-9);
    const double a0 = needle_angle_deg(pivot, airspeed_needle_table, 0);
    const double a15 = needle_angle_deg(pivot, airspeed_needle_table, 15);
    EXPECT_NEAR(needle_angle_deg(pivot, airspeed_needle_table, -15), 2 * a0 - a15, 1e-9);
}

TEST(NeedleAngle, FiniteValuesOnFiniteTablesGiveFiniteAngles) {
    // Values near the largest doubles once made (value - v0) / (v1 - v0) infinite over
    // infinite, and values far beyond a short end segment an infinite angle.
    const NONLINEARITY wide[] = {{{0, -50}, -1e308, 0.0}, {{50, 0}, 1e308, 0.0}};
    // 1e308 divided by a segment of 1e-300 overflows a double, so the distance beyond the end has
    // to be held to a limit.
    const NONLINEARITY short_end[] = {{{0, -50}, 0.0, 0.0}, {{50, 0}, 1e-300, 0.0}};
    struct Case {
        std::span<const NONLINEARITY> table;
        double value;
        double angle; // expected, degrees
    };
    const Case cases[] = {
        {wide, 1e308, 90.0},
        {wide, -1e308, 0.0},
        {wide, 0.0, 45.0},
        {short_end, 1e308, 90.0 * 1e9}, // held 1e9 segment lengths beyond the end
        {short_end, -1e308, -90.0 * 1e9},
    };
    for (const Case& c : cases) {
        const double a = needle_angle_deg({0, 0}, c.table, c.value);
        EXPECT_TRUE(std::isfinite(a)) << c.value;
        // The tolerance grows with the angle, because at 9e10 degrees a fixed 1e-9 is finer than a
        // double can resolve; the constant part serves the expected angle of 0.
        EXPECT_NEAR(a, c.angle, std::fabs(c.angle) * 1e-12 + 1e-9) << c.value;
    }
}

} // namespace
