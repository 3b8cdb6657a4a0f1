// Airspeed indicator: knots to miles per hour, clamped to the dial, and its records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/gauge_table.h"
#include "gauges/flight/airspeed.h"

namespace {

using orvane::test::FakeHost;

// Airspeed in knots goes from a FakeHost into the needle callback, which multiplies it by 1.1507,
// holds the result between 0 and 160 and stores it in a static before returning it. The conversion
// tests follow that path with ordinary, extreme and not-a-number speeds, setting the host value
// before they call the callback. The record tests then start from the gauge table and check the
// header, the face and needle chain, the needle's value table and the mouse list.
struct SpeedCase {
    double knots;
    double mph;
};

class AirspeedConversion : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(AirspeedConversion, ConvertsAndClamps) {
    FakeHost host;
    host.set(VAR_AIRSPEED, GetParam().knots);
    const double mph = airspeed_needle_cb(&airspeed_needle);
    // Exact comparison works because the rows spell out the same product as the expected value:
    // 139 * 1.1507 stays below 160, while 140 * 1.1507 = 161.098 is replaced by 160.
    EXPECT_EQ(mph, GetParam().mph);
    EXPECT_EQ(airspeed_mph, mph) << "the static keeps the value returned";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dial, AirspeedConversion,
                         ::testing::Values(SpeedCase{0.0, 0.0},              // straight up
                                           SpeedCase{100.0, 100.0 * 1.1507}, // 115.07
                                           SpeedCase{139.0, 139.0 * 1.1507}, // 159.9473
                                           SpeedCase{140.0, 160.0},          // 161.098 clamped
                                           SpeedCase{1e300, 160.0},
                                           SpeedCase{-5.0, 0.0},             // below the dial
                                           SpeedCase{-0.0, -0.0}));          // passes unchanged
// clang-format on

TEST(Airspeed, FactorIsKnotsToStatuteMiles) {
    FakeHost host;
    host.set(VAR_AIRSPEED, 100.0);
    // A small tolerance is needed here because the product of two rounded doubles may differ in
    // its last bits from the literal 115.07.
    EXPECT_NEAR(airspeed_needle_cb(&airspeed_needle), 115.07, 1e-12);
    host.set(VAR_AIRSPEED, 139.0);
    EXPECT_NEAR(airspeed_needle_cb(&airspeed_needle), 159.9473, 1e-12);
}

TEST(Airspeed, NotANumberPassesTheClamps) {
    FakeHost host;
    host.set(VAR_AIRSPEED, std::numeric_limits<double>::quiet_NaN());
    // A comparison with NaN is false, so neither the lower nor the upper limit replaces it.
    EXPECT_TRUE(std::isnan(airspeed_needle_cb(&airspeed_needle)));
}

TEST(Airspeed, ReadsItsPrivateVariableOnly) {
    FakeHost host;
    airspeed_needle_cb(&airspeed_needle);
    // The assertion stops the test before calls()[0] would index an empty log.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].service, "lookup_var");
    EXPECT_EQ(host.calls()[0].token, VAR_AIRSPEED);
}

TEST(AirspeedRecords, HeaderAndChain) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_AIRSPEED];
    EXPECT_STREQ(gauge.gauge_name, "Airspeed");
    EXPECT_EQ(gauge.gauge_header_version, 800u);
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    const ELEMENT_HEADER* face = gauge.elements_list[0];
    EXPECT_EQ(face->element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(face->resource_id, 0x1000u);
    EXPECT_EQ(face->failure_systems, nullptr);
    ASSERT_NE(face->next_element, nullptr);
    // A next list is an array ended by null. The face leads to the needle, and the needle, with no
    // list of its own, ends the chain.
    EXPECT_EQ(face->next_element[0], &airspeed_needle.header);
    EXPECT_EQ(face->next_element[1], nullptr);
    for (const ELEMENT_HEADER* e :
         {face, static_cast<const ELEMENT_HEADER*>(&airspeed_needle.header)}) {
        EXPECT_EQ(e->gauge_header, &gauge);
        // The bright bit is masked out because the gauge callback changes it with the panel
        // lights; the other flags must stay as loaded whatever ran before.
        EXPECT_EQ(e->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u);
    }
}

TEST(AirspeedRecords, Needle) {
    const ELEMENT_NEEDLE& needle = airspeed_needle;
    EXPECT_EQ(needle.header.element_type, ELEMENT_TYPE_NEEDLE);
    EXPECT_EQ(needle.header.resource_id, 0x1001u);
    EXPECT_EQ(needle.header.position.x, 125);
    EXPECT_EQ(needle.header.position.y, 125);
    EXPECT_EQ(needle.header.ofs.x, 33);
    EXPECT_EQ(needle.header.ofs.y, 6);
    EXPECT_EQ(needle.header.next_element, nullptr);
    EXPECT_EQ(needle.source_var.id, VAR_AIRSPEED);
    EXPECT_EQ(needle.update_cb, &airspeed_needle_cb);
    const FAILURE_RECORD* f = needle.header.failure_systems;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0].key, 20u);
    EXPECT_EQ(f[0].action, 2u);
    EXPECT_EQ(f[1].key, 6u);
    EXPECT_EQ(f[1].action, 2u);
    // Key 0 ends the failure list, so a new record has to go in front of it.
    EXPECT_EQ(f[2].key, 0u);
}

TEST(AirspeedRecords, NeedleTable) {
    struct Entry {
        SINT32 x, y;
        double value;
    };
    const Entry expected[] = {{125, 29, 0},   {162, 36, 30},  {182, 48, 40},
                              {216, 98, 60},  {208, 171, 80}, {144, 218, 100},
                              {59, 194, 120}, {30, 115, 140}, {79, 40, 160}};
    // The size must match before the loop, which indexes the module's table by the length of the
    // expected one.
    ASSERT_EQ(airspeed_needle.nonlinearity_table_size, std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NONLINEARITY& n = airspeed_needle.nonlinearity[i];
        // The points give the needle's direction from its position at (125, 125). Value 0 sits at
        // (125, 29), straight above it, and value 160 at (79, 40), up and to the left, so the
        // scale stops short of a full turn.
        EXPECT_EQ(n.pt.x, expected[i].x) << i;
        EXPECT_EQ(n.pt.y, expected[i].y) << i;
        EXPECT_EQ(n.value, expected[i].value) << i;
        // The direction is described by the point alone; the degrees field stays zero throughout.
        EXPECT_EQ(n.degrees, 0.0) << i;
    }
}

TEST(AirspeedRecords, MouseListIsHelpOnly) {
    // The parent is opened, holds one help record and is closed again before the list ends. No
    // child rectangle stands between them, so there is no clickable area with a callback.
    const MOUSERECT* m = Linkage.gauge_header_ptr[GAUGE_AIRSPEED]->mouse_rect;
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].relative_box.w, 0);
    EXPECT_EQ(m[0].cursor, CURSOR_NONE);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
    EXPECT_EQ(m[1].help_id, 0x333au);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
}

} // namespace
