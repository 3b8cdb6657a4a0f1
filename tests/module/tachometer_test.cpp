// Tachometer and hour meter: engine speed clamped to the dial, five drums turning from the
// running time as a mechanical counter turns, and the records.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/engine/tachometer.h"

namespace {

using orvane::test::FakeHost;

// NaN compares unequal even to itself, so the tests check for it with std::isnan and never with
// EXPECT_EQ.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The engine speed the host reports, and the value the needle callback must return for it.
struct RpmCase {
    double rpm;
    double shown;
};

class TachRpm : public ::testing::TestWithParam<RpmCase> {};

TEST_P(TachRpm, ClampsUpperFirst) {
    FakeHost host;
    host.set(VAR_ENGINE_RPM, GetParam().rpm);
    const double shown = tach_needle_cb(&tach_needle);
    // The NaN case ends here because the equality checks below would fail even on a correct NaN.
    if (std::isnan(GetParam().shown)) {
        EXPECT_TRUE(std::isnan(shown));
        return;
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(tach_rpm, shown) << "the static keeps the value returned";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dial, TachRpm,
                         ::testing::Values(RpmCase{4000.0, 3500.0}, // above: clamped
                                           RpmCase{3500.0, 3500.0}, // the limit passes
                                           RpmCase{2437.5, 2437.5},
                                           RpmCase{0.0, 0.0},
                                           RpmCase{-50.0, 0.0},     // below: clamped
                                           RpmCase{nan, nan}));     // passes unchanged
// clang-format on

// The five drums' values for one running time, tenths to thousands.
struct MeterCase {
    double seconds;
    // Index 0 is the tenths drum and index 4 the thousands. A fraction means the drum is part way
    // to its next digit: 9.5 stands halfway between 9 and 0.
    double drums[TACH_DRUM_COUNT]; // the figures shown
    const char* reads;             // what a pilot reads in the windows
};

class HourMeter : public ::testing::TestWithParam<MeterCase> {};

void PrintTo(const MeterCase& c, std::ostream* out) { *out << c.seconds << " s, " << c.reads; }

// The drums as the host runs them: tenths first, which reads the running time.
void run_drums(double out[TACH_DRUM_COUNT]) {
    // The order matters: each drum after the first works from the value its right-hand neighbour
    // has just stored, so running them in another order would carry from stale figures.
    for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i)
        out[i] = tach_drums[i]->update_y(tach_drums[i]);
}

// A whole figure is met bit for bit: a drum that is not turning stands exactly on its digit.
TEST_P(HourMeter, TurnsAsACounter) {
    FakeHost host;
    host.set(VAR_ENGINE_TIME, GetParam().seconds);
    double drums[TACH_DRUM_COUNT];
    run_drums(drums);
    // Listed in the same order as tach_drums, so that one index picks a drum, its expected figure
    // and its static.
    const double statics[] = {tach_tenths, tach_hours, tach_tens, tach_hundreds, tach_thousands};
    for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i) {
        const double want = GetParam().drums[i];
        // Whole figures are compared exactly, since a resting drum may not drift off its digit;
        // figures with a fraction come from divisions that round, so they get a small tolerance.
        if (want == std::trunc(want))
            EXPECT_EQ(drums[i], want) << "drum " << i << " at " << GetParam().reads;
        else
            EXPECT_NEAR(drums[i], want, 1e-9) << "drum " << i << " at " << GetParam().reads;
        EXPECT_EQ(statics[i], drums[i]) << "drum " << i << " keeps its value";
    }
    // The tenths drum has to keep the time unscaled, in seconds, because the higher drums take
    // their digits from it.
    EXPECT_EQ(tach_engine_time, GetParam().seconds);
}

// One tenth of an hour is 360 seconds, so the tenths drum advances one digit in that time.
constexpr double hour_s = 3600.0;

// A higher drum rests on its digit until the drum to its right passes 9, then turns by the same
// fraction. At 9.95 hours there are 99.5 tenths, so the tenths drum shows 9.5; the half past 9
// puts the hours at 9.5, and that in turn puts the tens at 0.5. The hundreds stay at 0, because
// the tens are below 9. At 5400 seconds the tenths drum is at 5, so the hours drum shows 1 and not
// 1.5.
INSTANTIATE_TEST_SUITE_P(
    RunningTime, HourMeter,
    ::testing::Values(
        MeterCase{0.0, {0, 0, 0, 0, 0}, "0000.0"},
        MeterCase{0.05 * hour_s, {0.5, 0, 0, 0, 0}, "0000.0 to 0000.1"},
        MeterCase{360.0, {1, 0, 0, 0, 0}, "0000.1"}, MeterCase{5400.0, {5, 1, 0, 0, 0}, "0001.5"},
        MeterCase{3420.0, {9.5, 0.5, 0, 0, 0}, "0000.9 to 0001.0"},
        MeterCase{9.95 * hour_s, {9.5, 9.5, 0.5, 0, 0}, "0009.9 to 0010.0"},
        MeterCase{9.999 * hour_s, {9.99, 9.99, 0.99, 0, 0}, "0010.0 all but"},
        MeterCase{100000.0, {7.0 + 7.0 / 9, 7, 2, 0, 0}, "0027.8"},
        MeterCase{999.95 * hour_s, {9.5, 9.5, 9.5, 9.5, 0.5}, "0999.9 to 1000.0"},
        MeterCase{3600000.0, {0, 0, 0, 0, 1}, "1000.0"},
        MeterCase{35999640.0, {9, 9, 9, 9, 9}, "9999.9"},
        MeterCase{9999.95 * hour_s, {9.5, 9.5, 9.5, 9.5, 9.5}, "9999.9 to 0000.0"},
        MeterCase{10000.0 * hour_s, {0, 0, 0, 0, 0}, "0000.0 again"},
        // No engine runs backwards: a negative time shows the plain remainder, sign kept.
        MeterCase{-5400.0, {-5, -1.5, -0.15, -0.015, -0.0015}, "a negative time"},
        MeterCase{-35820.0, {-9.5, -9.95, -0.995, -0.0995, -0.00995}, "a negative time"}));

// Minute by minute over each roll of a higher drum, every drum moves by at most the
// tenths drum's own step (or wraps from 10 to 0, the same picture on the strip): no
// digit jumps ahead of the carry or lags behind it.
TEST(HourMeter, EveryDrumRollsSmoothlyOverACarry) {
    // Only successive readings are compared here, so this test catches jumps between the single
    // times the table above checks, whatever the exact figures.
    FakeHost host;
    const double step_s = 60.0;
    // In a 60 second step the tenths drum turns a sixth of a digit, which is the most any drum may
    // move.
    const double step = step_s / 360.0;
    // Each carry brings one more drum into the roll: 1 hour turns the hours drum, 1000 hours the
    // thousands, and 10000 hours takes the whole counter back to zero.
    for (double carry_h : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        double before[TACH_DRUM_COUNT];
        // Starting 1200 seconds early, about 3.3 tenths, puts the first reading before the higher
        // drums begin to turn, which happens in the last 360 seconds. The window ends equally far
        // past the carry, so the start and the end of the turn are both covered.
        host.set(VAR_ENGINE_TIME, carry_h * hour_s - 1200.0);
        run_drums(before);
        for (double t = carry_h * hour_s - 1200.0 + step_s; t <= carry_h * hour_s + 1200.0;
             t += step_s) {
            double now[TACH_DRUM_COUNT];
            host.set(VAR_ENGINE_TIME, t);
            run_drums(now);
            for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i) {
                const double moved = std::fabs(now[i] - before[i]);
                // The second term allows for the wrap: going from about 9.83 to 0 gives a
                // difference of 9.83, which is 0.17 away from 10 and so an ordinary step. The 1e-9
                // absorbs rounding.
                EXPECT_LE(std::min(moved, std::fabs(moved - 10.0)), step + 1e-9)
                    << "drum " << i << " from " << before[i] << " to " << now[i] << " at " << t
                    << " s";
                // Each reading becomes the base for the next, so the limit applies to one step and
                // not to the distance from the start.
                before[i] = now[i];
            }
        }
    }
}

// A bad running time must show on all five drums; a higher drum that fell back to a plain digit
// would hide it.
TEST(HourMeter, NotANumberReachesEveryDrum) {
    FakeHost host;
    host.set(VAR_ENGINE_TIME, nan);
    double drums[TACH_DRUM_COUNT];
    run_drums(drums);
    for (double d : drums) EXPECT_TRUE(std::isnan(d));
}

// The higher drums neither look the time up nor carry from a neighbour's earlier value:
// each reads the running time the tenths drum kept and the drum to its right as just set.
TEST(HourMeter, OnlyTheTenthsDrumReadsTheRunningTime) {
    FakeHost host;
    host.set(VAR_ENGINE_TIME, 9.95 * hour_s);
    tach_tenths_drum_cb(&tach_tenths_drum);
    // Exactly one lookup is expected, and the assertion guards the index on the next line.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].token, VAR_ENGINE_TIME);
    // Emptying the log lets the later check for no calls cover the four higher drums alone.
    host.clear_calls();
    // The new time is 1000.0 hours, so a drum that did look it up would give itself away: the
    // hours would show 0 and the thousands 1, instead of 9.5 and 0.
    host.set(VAR_ENGINE_TIME, 3600000.0); // not read by the others
    EXPECT_EQ(tach_hours_drum_cb(&tach_hours_drum), 9.5);
    EXPECT_EQ(tach_tens_drum_cb(&tach_tens_drum), 0.5);
    EXPECT_EQ(tach_hundreds_drum_cb(&tach_hundreds_drum), 0.0);
    EXPECT_EQ(tach_thousands_drum_cb(&tach_thousands_drum), 0.0);
    EXPECT_TRUE(host.calls().empty());
    // Only the neighbour's static changes here. The hours drum still takes its digit 9 from the
    // kept 9.95 hours but adds the new quarter turn, giving 9.25; the tens drum then takes 0.25
    // from the hours value just stored.
    tach_tenths = 9.25; // as if the tenths drum had just turned on
    EXPECT_EQ(tach_hours_drum_cb(&tach_hours_drum), 9.25);
    EXPECT_EQ(tach_tens_drum_cb(&tach_tens_drum), 0.25);
}

TEST(HourMeter, DrumXIsOneWhateverTheTime) {
    FakeHost host;
    for (double seconds : {0.0, 5400.0, -1.0, nan}) {
        host.set(VAR_ENGINE_TIME, seconds);
        // This is the only lookup in each pass, so four times give the four calls counted at the
        // end.
        tach_tenths_drum_cb(&tach_tenths_drum);
        for (ELEMENT_MOVING_IMAGE* drum : tach_drums) EXPECT_EQ(drum->update_x(drum), 1.0);
    }
    EXPECT_TRUE(host.calls().size() == 4u) << "the X callback reads nothing";
}

TEST(TachometerRecords, HeaderAndChainInDrawingOrder) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_TACHOMETER];
    EXPECT_EQ(&gauge, &tach_gauge);
    EXPECT_STREQ(gauge.gauge_name, "Tachometer");
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    const ELEMENT_HEADER* expected[] = {&tach_face.header,          &tach_tenths_drum.header,
                                        &tach_hours_drum.header,    &tach_tens_drum.header,
                                        &tach_hundreds_drum.header, &tach_thousands_drum.header,
                                        &tach_needle.header};
    // The chain is followed from the gauge's first element, with depth 0 the face and the last
    // depth the needle, which is therefore drawn over the drums.
    ELEMENT_HEADER* top = gauge.elements_list[0];
    for (UINT32 d = 0; d < std::size(expected); ++d) {
        const ELEMENT_HEADER* e = chain_element(top, d);
        ASSERT_EQ(e, expected[d]) << "depth " << d;
        EXPECT_EQ(e->gauge_header, &gauge);
        // The list of next elements ends with a null, so a null in its second place means one
        // successor at most: the chain has no branches.
        if (e->next_element != nullptr) {
            EXPECT_EQ(e->next_element[1], nullptr) << "depth " << d;
        }
    }
    EXPECT_EQ(tach_needle.header.next_element, nullptr);
    EXPECT_EQ(tach_face.header.failure_systems, nullptr);
    EXPECT_EQ(tach_face.header.resource_id, 0x1025u);
}

TEST(TachometerRecords, Drums) {
    struct Drum {
        UINT32 strip;
        SINT32 x;
        MOVING_UPDATE_CALLBACK y_cb;
    };
    // The order is that of tach_drums. The x positions fall from 154 to 74, so the tenths drum is
    // rightmost and each higher drum sits to the left of the one it carries from.
    const Drum expected[] = {{0x1026, 154, tach_tenths_drum_cb},
                             {0x1028, 135, tach_hours_drum_cb},
                             {0x1030, 115, tach_tens_drum_cb},
                             {0x1032, 94, tach_hundreds_drum_cb},
                             {0x1034, 74, tach_thousands_drum_cb}};
    for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i) {
        const ELEMENT_MOVING_IMAGE& d = *tach_drums[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.header.element_type, ELEMENT_TYPE_MOVING_IMAGE);
        EXPECT_EQ(d.header.resource_id, expected[i].strip);
        EXPECT_EQ(d.header.position.x, expected[i].x);
        EXPECT_EQ(d.header.position.y, 170);
        EXPECT_EQ(d.header.ofs.x, 0);
        EXPECT_EQ(d.header.ofs.y, 0);
        EXPECT_EQ(d.source_var_x.id, 0u);
        EXPECT_EQ(d.min_x, 0.0);
        EXPECT_EQ(d.max_x, 0.0);
        EXPECT_EQ(d.update_x, &tach_drum_x_cb);
        EXPECT_EQ(d.source_var_y.id, VAR_ENGINE_TIME);
        EXPECT_EQ(d.min_y, 0.0);
        EXPECT_EQ(d.max_y, 10.0);
        EXPECT_EQ(d.update_y, expected[i].y_cb);
        // Pointers are compared, not contents; the needle's test checks what the shared list
        // holds.
        EXPECT_EQ(d.header.failure_systems, tach_needle.header.failure_systems)
            << "one list for the needle and the drums";
    }
}

TEST(TachometerRecords, Needle) {
    const ELEMENT_NEEDLE& needle = tach_needle;
    EXPECT_EQ(needle.header.element_type, ELEMENT_TYPE_NEEDLE);
    EXPECT_EQ(needle.header.resource_id, 0x1036u);
    EXPECT_EQ(needle.header.position.x, 125);
    EXPECT_EQ(needle.header.position.y, 125);
    EXPECT_EQ(needle.header.ofs.x, 12);
    EXPECT_EQ(needle.header.ofs.y, 9);
    EXPECT_EQ(needle.source_var.id, VAR_ENGINE_RPM);
    EXPECT_EQ(needle.update_cb, &tach_needle_cb);
    const FAILURE_RECORD* f = needle.header.failure_systems;
    // The list must exist before its entries are read. It holds one entry, followed by a record
    // whose key is 0.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0].key, 20u);
    EXPECT_EQ(f[0].action, 2u);
    EXPECT_EQ(f[1].key, 0u);
    EXPECT_EQ(tach_rpm_var.id, VAR_ENGINE_RPM);
    EXPECT_EQ(tach_engine_time_var.id, VAR_ENGINE_TIME);
}

TEST(TachometerRecords, NeedleTable) {
    struct Entry {
        SINT32 x, y;
        double rpm;
    };
    // Points lie 500 rpm apart, except between 2000 and 2500, where they come every 100. The last
    // value, 3500, equals the upper clamp in the needle callback, so a clamped speed never runs
    // past the table.
    const Entry expected[] = {{45, 177, 0},    {31, 135, 500},  {44, 77, 1000},   {91, 37, 1500},
                              {153, 35, 2000}, {168, 33, 2100}, {180, 40, 2200},  {192, 48, 2300},
                              {202, 58, 2400}, {203, 72, 2500}, {219, 129, 3000}, {199, 184, 3500}};
    // Matching sizes are required first, since the loop indexes both tables with one counter.
    ASSERT_EQ(tach_needle.nonlinearity_table_size, std::size(expected));
    ASSERT_EQ(tach_needle.nonlinearity, tach_needle_table);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NONLINEARITY& n = tach_needle.nonlinearity[i];
        EXPECT_EQ(n.pt.x, expected[i].x) << i;
        EXPECT_EQ(n.pt.y, expected[i].y) << i;
        EXPECT_EQ(n.value, expected[i].rpm) << i;
        EXPECT_EQ(n.degrees, 0.0) << i;
    }
}

// The parent holds a single help record and no child record, so the list offers no click routine.
// The end records must follow in this order, the parent's before the list's.
TEST(TachometerRecords, MouseListIsHelpOnly) {
    const MOUSERECT* m = tach_gauge.mouse_rect;
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].relative_box.w, 0);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
    EXPECT_EQ(m[1].help_id, 0x3210u);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
}

} // namespace
