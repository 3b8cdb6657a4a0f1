// Tachometer and hour meter: engine speed clamped to the dial, five drums from the running
// time with their fractions kept, and the records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/engine/tachometer.h"

namespace {

using orvane::test::FakeHost;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct RpmCase {
    double rpm;
    double shown;
};

class TachRpm : public ::testing::TestWithParam<RpmCase> {};

TEST_P(TachRpm, ClampsUpperFirst) {
    FakeHost host;
    host.set(VAR_ENGINE_RPM, GetParam().rpm);
    const double shown = tach_needle_cb(&tach_needle);
    if (std::isnan(GetParam().shown)) {
        EXPECT_TRUE(std::isnan(shown));
        return;
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(tach_rpm, shown) << "the static keeps the value returned";
}

INSTANTIATE_TEST_SUITE_P(Dial, TachRpm,
                         ::testing::Values(RpmCase{4000.0, 3500.0}, // above: clamped
                                           RpmCase{3500.0, 3500.0}, // the limit passes
                                           RpmCase{2437.5, 2437.5}, //
                                           RpmCase{0.0, 0.0},       //
                                           RpmCase{-50.0, 0.0},     // below: clamped
                                           RpmCase{nan, nan}));     // passes unchanged

// The five drums' values for one running time, tenths to thousands.
struct MeterCase {
    double seconds;
    double drums[TACH_DRUM_COUNT]; // the figures shown
    bool exact;                    // each figure is the double the division gives, bit for bit
};

class HourMeter : public ::testing::TestWithParam<MeterCase> {};

// The drums as the host runs them: tenths first, which reads the running time.
void run_drums(double out[TACH_DRUM_COUNT]) {
    for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i)
        out[i] = tach_drums[i]->update_y(tach_drums[i]);
}

TEST_P(HourMeter, EachDrumKeepsItsFraction) {
    FakeHost host;
    host.set(VAR_ENGINE_TIME, GetParam().seconds);
    double drums[TACH_DRUM_COUNT];
    run_drums(drums);
    const double statics[] = {tach_tenths, tach_hours, tach_tens, tach_hundreds, tach_thousands};
    for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i) {
        if (GetParam().exact)
            EXPECT_EQ(drums[i], GetParam().drums[i]) << "drum " << i;
        else
            EXPECT_NEAR(drums[i], GetParam().drums[i], 1e-9) << "drum " << i;
        EXPECT_EQ(statics[i], drums[i]) << "drum " << i << " keeps its value";
    }
    EXPECT_EQ(tach_engine_time, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(
    RunningTime, HourMeter,
    ::testing::Values(MeterCase{0.0, {0, 0, 0, 0, 0}, true},
                      MeterCase{360.0, {1, 0.1, 0.01, 0.001, 0.0001}, true},
                      MeterCase{5400.0, {5, 1.5, 0.15, 0.015, 0.0015}, true},       // 1.5 hours
                      MeterCase{3600000.0, {0, 0, 0, 0, 1}, true},                  // 1000.0
                      MeterCase{36000000.0, {0, 0, 0, 0, 0}, true},                 // 0000.0 again
                      MeterCase{35999640.0, {9, 9.9, 9.99, 9.999, 9.9999}, false},  // 9999.9
                      MeterCase{3420.0, {9.5, 0.95, 0.095, 0.0095, 0.00095}, true}, // 9 to 0
                      MeterCase{-5400.0, {-5, -1.5, -0.15, -0.015, -0.0015}, true})); // sign kept

TEST(HourMeter, NotANumberReachesEveryDrum) {
    FakeHost host;
    host.set(VAR_ENGINE_TIME, nan);
    double drums[TACH_DRUM_COUNT];
    run_drums(drums);
    for (double d : drums) EXPECT_TRUE(std::isnan(d));
}

TEST(HourMeter, OnlyTheTenthsDrumReadsTheRunningTime) {
    FakeHost host;
    host.set(VAR_ENGINE_TIME, 5400.0);
    tach_tenths_drum_cb(&tach_tenths_drum);
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].token, VAR_ENGINE_TIME);
    host.clear_calls();
    host.set(VAR_ENGINE_TIME, 3600000.0); // not read by the others
    EXPECT_EQ(tach_hours_drum_cb(&tach_hours_drum), 1.5);
    EXPECT_EQ(tach_tens_drum_cb(&tach_tens_drum), 0.15);
    EXPECT_EQ(tach_hundreds_drum_cb(&tach_hundreds_drum), 0.015);
    EXPECT_EQ(tach_thousands_drum_cb(&tach_thousands_drum), 0.0015);
    EXPECT_TRUE(host.calls().empty());
}

TEST(HourMeter, DrumXIsOneWhateverTheTime) {
    FakeHost host;
    for (double seconds : {0.0, 5400.0, -1.0, nan}) {
        host.set(VAR_ENGINE_TIME, seconds);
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
    ELEMENT_HEADER* top = gauge.elements_list[0];
    for (UINT32 d = 0; d < std::size(expected); ++d) {
        const ELEMENT_HEADER* e = chain_element(top, d);
        ASSERT_EQ(e, expected[d]) << "depth " << d;
        EXPECT_EQ(e->gauge_header, &gauge);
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
    const Entry expected[] = {{45, 177, 0},    {31, 135, 500},  {44, 77, 1000},   {91, 37, 1500},
                              {153, 35, 2000}, {168, 33, 2100}, {180, 40, 2200},  {192, 48, 2300},
                              {202, 58, 2400}, {203, 72, 2500}, {219, 129, 3000}, {199, 184, 3500}};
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
