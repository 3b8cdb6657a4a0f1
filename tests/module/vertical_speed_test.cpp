// Vertical speed indicator: the host's 1/256 m/s to feet per minute, clamped to the dial,
// and its records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/gauge_table.h"
#include "gauges/flight/vertical_speed.h"

namespace {

using orvane::test::FakeHost;

// Serves as both input and expected result in the last row of the table.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// The divisor follows from the units: one foot is 0.3048 m, so 0.3048 * 256 / 60 = 1.30048 host
// units make one foot per minute. A host value of 1300.48 is therefore 1000 ft/min.
struct VsiCase {
    double host;    // 1/256 m/s
    // Written as the same division instead of a rounded literal, so that an exact comparison does
    // not depend on how the quotient rounds.
    double fpm;     // expected, bit for bit (the division as the callback makes it)
    double nominal; // the figure it stands for, to within 1e-9
};

class VsiConversion : public ::testing::TestWithParam<VsiCase> {};

// The conversion comes before the clamp, so the limits are in feet per minute: 2601.0 / 1.30048 is
// about 2000.03 and becomes 2000, while 2600.96 gives 2000 and stays.
TEST_P(VsiConversion, DividesThenClampsUpperFirst) {
    FakeHost host;
    host.set(VAR_VERTICAL_SPEED, GetParam().host);
    const double fpm = vsi_needle_cb(&vsi_needle);
    // NaN must leave early because it is not equal to itself, so the comparisons below would fail
    // even for a correct result.
    if (std::isnan(GetParam().fpm)) {
        EXPECT_TRUE(std::isnan(fpm)) << "a value that is not a number passes both tests";
        return;
    }
    EXPECT_EQ(fpm, GetParam().fpm);
    // Guards the table itself: the exact check compares two divisions, and this one confirms that
    // the quotient really is the round figure intended, such as -500 for -650.24.
    EXPECT_NEAR(fpm, GetParam().nominal, 1e-9);
    EXPECT_EQ(vsi_vertical_speed, fpm) << "the static keeps the value returned";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dial, VsiConversion,
    ::testing::Values(VsiCase{1300.48, 1300.48 / 1.30048, 1000.0},    // the table's 1000 point
                      VsiCase{-650.24, -650.24 / 1.30048, -500.0},
                      VsiCase{0.0, 0.0, 0.0},
                      VsiCase{2600.96, 2600.96 / 1.30048, 2000.0},    // the limit, passes
                      VsiCase{2601.0, 2000.0, 2000.0},                // above: clamped
                      VsiCase{-2600.96, -2600.96 / 1.30048, -2000.0},
                      VsiCase{-5000.0, -2000.0, -2000.0},             // below: clamped
                      VsiCase{1e300, 2000.0, 2000.0},
                      VsiCase{nan, nan, nan}));                       // passes unchanged
// clang-format on

TEST(VerticalSpeed, ReadsItsPrivateVariableOnly) {
    // No value is set on the host, because this test looks at which variable is asked for and not
    // at the result.
    FakeHost host;
    vsi_needle_cb(&vsi_needle);
    // Exactly one call: a second lookup, or one made through another service, would fail here or
    // below.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].service, "lookup_var");
    EXPECT_EQ(host.calls()[0].token, VAR_VERTICAL_SPEED);
    EXPECT_EQ(vsi_vertical_speed_var.id, VAR_VERTICAL_SPEED);
}

TEST(VerticalSpeedRecords, HeaderAndChain) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_VERTICAL_SPEED];
    EXPECT_EQ(&gauge, &vsi_gauge);
    EXPECT_STREQ(gauge.gauge_name, "Vertical Speed");
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    const ELEMENT_HEADER* face = gauge.elements_list[0];
    EXPECT_EQ(face, &vsi_face.header);
    EXPECT_EQ(face->element_type, ELEMENT_TYPE_STATIC_IMAGE);
    EXPECT_EQ(face->resource_id, 0x1023u);
    EXPECT_EQ(face->position.x, 0);
    EXPECT_EQ(face->position.y, 0);
    EXPECT_EQ(face->failure_systems, nullptr);
    // Checked before the list is indexed. The list must hold the needle and then a null, so
    // nothing else is drawn after the face on this branch.
    ASSERT_NE(face->next_element, nullptr);
    EXPECT_EQ(face->next_element[0], &vsi_needle.header);
    EXPECT_EQ(face->next_element[1], nullptr);
    // The cast gives both entries the same pointer type; without it the braced list would mix
    // const and non-const pointers and the loop's range type could not be deduced.
    for (const ELEMENT_HEADER* e : {face, static_cast<const ELEMENT_HEADER*>(&vsi_needle.header)})
        EXPECT_EQ(e->gauge_header, &gauge);
}

TEST(VerticalSpeedRecords, Needle) {
    const ELEMENT_NEEDLE& needle = vsi_needle;
    EXPECT_EQ(needle.header.element_type, ELEMENT_TYPE_NEEDLE);
    EXPECT_EQ(needle.header.resource_id, 0x1024u);
    EXPECT_EQ(needle.header.position.x, 125);
    EXPECT_EQ(needle.header.position.y, 125);
    EXPECT_EQ(needle.header.ofs.x, 33);
    EXPECT_EQ(needle.header.ofs.y, 6);
    EXPECT_EQ(needle.header.next_element, nullptr);
    // The record names the same variable that the callback looks up for itself, so a change of
    // token has to be made in both places.
    EXPECT_EQ(needle.source_var.id, VAR_VERTICAL_SPEED);
    EXPECT_EQ(needle.update_cb, &vsi_needle_cb);
    // Two failure keys are expected, 20 and 19, each with action 2, followed by a record whose key
    // is 0.
    const FAILURE_RECORD* f = needle.header.failure_systems;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0].key, 20u);
    EXPECT_EQ(f[0].action, 2u);
    EXPECT_EQ(f[1].key, 19u);
    EXPECT_EQ(f[1].action, 2u);
    EXPECT_EQ(f[2].key, 0u);
}

TEST(VerticalSpeedRecords, NeedleTable) {
    struct Entry {
        SINT32 x, y;
        double fpm;
    };
    // Dial points in stored order, rising by 500 ft/min. Zero lies at (36, 125), level with the
    // needle's position at (125, 125), and climbs have a smaller y than descents. The end values,
    // -2000 and 2000, equal the callback's limits, so a clamped value never falls outside the
    // table; widening the clamp would need new points here.
    const Entry expected[] = {{212, 135, -2000}, {183, 192, -1500}, {109, 213, -1000},
                              {50, 174, -500},   {36, 125, 0},      {51, 76, 500},
                              {110, 38, 1000},   {183, 59, 1500},   {212, 115, 2000}};
    // Must hold before the loop runs, since the loop indexes the record's table by the length of
    // the expected one.
    ASSERT_EQ(vsi_needle.nonlinearity_table_size, std::size(expected));
    ASSERT_EQ(vsi_needle.nonlinearity, vsi_needle_table);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NONLINEARITY& n = vsi_needle.nonlinearity[i];
        EXPECT_EQ(n.pt.x, expected[i].x) << i;
        EXPECT_EQ(n.pt.y, expected[i].y) << i;
        EXPECT_EQ(n.value, expected[i].fpm) << i;
        EXPECT_EQ(n.degrees, 0.0) << i;
    }
}

TEST(VerticalSpeedRecords, MouseListIsHelpOnly) {
    // Four records are expected: one parent of zero size, the help record inside it, and the two
    // that close the parent and the list.
    const MOUSERECT* m = vsi_gauge.mouse_rect;
    EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
    EXPECT_EQ(m[0].relative_box.w, 0);
    EXPECT_EQ(m[0].relative_box.h, 0);
    EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
    EXPECT_EQ(m[1].help_id, 0x3099u);
    EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
    EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
}

} // namespace
