// Altimeter: three hands on one altitude, the pressure-setting drum, the knob, its records.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/element_chain.h"
#include "frame/gauge_table.h"
#include "gauges/flight/altimeter.h"
#include "mouse_rows.h"

namespace {

using orvane::test::FakeHost;

// Read before any test runs an update: what the two hands show right after loading.
const double thousands_at_load = altimeter_thousands_cb(&altimeter_thousands_needle);
// Initialisers at namespace scope run before main starts the tests. Inside a test the value could
// already be an altitude left in the shared static by another altimeter test. No FakeHost is
// needed, since these two callbacks read the static.
const double hundreds_at_load = altimeter_hundreds_cb(&altimeter_hundreds_needle);

TEST(Altimeter, HandsReadZeroUntilTheFirstUpdate) {
    EXPECT_EQ(thousands_at_load, 0.0);
    EXPECT_EQ(hundreds_at_load, 0.0);
}

// The parameter is the altitude in feet, given to the host and expected back from all three hands.
class AltimeterHands : public ::testing::TestWithParam<double> {};

// Every hand returns the altitude as it comes; only their tables differ.
TEST_P(AltimeterHands, AllThreeReturnTheAltitudeReadByTheFirst) {
    FakeHost host;
    const double feet = GetParam();
    host.set(VAR_ALTITUDE, feet);
    // This callback has to run first: it fetches the altitude and stores it in altimeter_altitude,
    // from which the other two hands take theirs. Called in another order, they would show the
    // altitude of the previous update.
    const double ten_thousands = altimeter_ten_thousands_cb(&altimeter_ten_thousands_needle);
    host.set(VAR_ALTITUDE, -1.0); // the other two read the static, not the host
    // If this hand or the next asked the host, it would return the -1.0 just set instead of the
    // test's altitude.
    const double thousands = altimeter_thousands_cb(&altimeter_thousands_needle);
    const double hundreds = altimeter_hundreds_cb(&altimeter_hundreds_needle);
    // NaN is not equal to itself, so EXPECT_EQ would fail even for a correct result.
    if (std::isnan(feet)) {
        EXPECT_TRUE(std::isnan(ten_thousands) && std::isnan(thousands) && std::isnan(hundreds));
    } else {
        EXPECT_EQ(ten_thousands, feet);
        EXPECT_EQ(thousands, feet);
        EXPECT_EQ(hundreds, feet);
        EXPECT_EQ(altimeter_altitude, feet);
    }
    // The log covers all three callbacks; setting a value on the fake host does not count as a
    // call.
    ASSERT_EQ(host.calls().size(), 1u) << "only the ten-thousands pointer asks the host";
    EXPECT_EQ(host.calls()[0].service, "lookup_var");
    EXPECT_EQ(host.calls()[0].token, VAR_ALTITUDE);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Feet, AltimeterHands,
                         ::testing::Values(12345.0,  // 3.45, 2.345, 1.2345 numerals
                                           0.0,      // all at the top
                                           500.0,    // hundreds hand at the bottom
                                           1000.0,   // and back at the top
                                           -1500.0,  // below sea level: not clamped
                                           150000.0, // beyond the dial: not clamped
                                           -0.0,
                                           std::numeric_limits<double>::quiet_NaN()));
// clang-format on

class AltimeterDrum : public ::testing::TestWithParam<double> {};

TEST_P(AltimeterDrum, ReturnsThePressureSettingUnclampedAndXOne) {
    FakeHost host;
    host.set(VAR_KOHLSMAN, GetParam());
    // The setting comes back as it was read, even outside the strip: 20.0 stays 20.0 and 35.0
    // stays 35.0. The limits 27.99 and 32.0 are held in the element's record, not in the callback.
    EXPECT_EQ(altimeter_drum_y_cb(&altimeter_drum), GetParam());
    EXPECT_EQ(altimeter_setting, GetParam());
    EXPECT_EQ(altimeter_drum_x_cb(&altimeter_drum), 1.0);
    // One call for both callbacks shows that the x callback returns its constant without asking
    // the host.
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].token, VAR_KOHLSMAN);
}

INSTANTIATE_TEST_SUITE_P(InchesOfMercury, AltimeterDrum,
                         ::testing::Values(29.92, // standard pressure
                                           27.99, // the strip's top end
                                           32.0,  // its bottom end
                                           20.0,  // outside the strip: the range holds it
                                           35.0));

TEST(AltimeterRecords, Header) {
    const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[GAUGE_ALTIMETER];
    EXPECT_STREQ(gauge.gauge_name, "Altimeter");
    EXPECT_EQ(gauge.gauge_header_version, 800u);
    EXPECT_EQ(gauge.size_x_mm, 250u);
    EXPECT_EQ(gauge.size_y_mm, 0u);
    // The first list entry is the face, from which the rest of the chain is reached.
    EXPECT_EQ(gauge.elements_list[0], &altimeter_face.header);
    EXPECT_EQ(gauge.mouse_rect, altimeter_mouse);
}

// Walks the chain from the face downwards and compares it with the rows, whose index is also the
// depth. A new or reordered element therefore needs its row at the same place.
TEST(AltimeterRecords, ChainInDrawingOrder) {
    struct Row {
        const ELEMENT_HEADER* element;
        UINT32 kind, bitmap;
        PIXPOINT position, offset;
        // Tells whether the element carries the failure list; the face has none.
        bool fails;
    } rows[] = {
        {&altimeter_face.header, ELEMENT_TYPE_STATIC_IMAGE, 0x1010, {0, 0}, {0, 0}, false},
        {&altimeter_drum.header, ELEMENT_TYPE_MOVING_IMAGE, 0x1011, {186, 95}, {0, 0}, true},
        {&altimeter_ten_thousands_needle.header,
         ELEMENT_TYPE_NEEDLE,
         0x1013,
         {125, 125},
         {0, 1},
         true},
        {&altimeter_thousands_needle.header,
         ELEMENT_TYPE_NEEDLE,
         0x1014,
         {125, 125},
         {33, 8},
         true},
        {&altimeter_hundreds_needle.header, ELEMENT_TYPE_NEEDLE, 0x1015, {125, 125}, {33, 5}, true},
    };
    const GAUGEHDR* gauge = Linkage.gauge_header_ptr[GAUGE_ALTIMETER];
    for (UINT32 d = 0; d < std::size(rows); ++d) {
        const Row& r = rows[d];
        const ELEMENT_HEADER* e = chain_element(gauge->elements_list[0], d);
        // The rows hold addresses of real elements, so passing this check also proves that e is
        // not null before it is dereferenced below.
        ASSERT_EQ(e, r.element) << d;
        EXPECT_EQ(e->element_type, r.kind) << d;
        EXPECT_EQ(e->resource_id, r.bitmap) << d;
        EXPECT_EQ(e->position.x, r.position.x) << d;
        EXPECT_EQ(e->position.y, r.position.y) << d;
        EXPECT_EQ(e->ofs.x, r.offset.x) << d;
        EXPECT_EQ(e->ofs.y, r.offset.y) << d;
        EXPECT_EQ(e->gauge_header, gauge) << d;
        EXPECT_EQ(e->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u) << d;
        EXPECT_EQ(e->aux_image_flags, 0u) << d;
        if (d + 1 < std::size(rows)) {
            ASSERT_NE(e->next_element, nullptr);
            // The null after the first entry means that the chain does not branch: one element
            // leads to one next element.
            EXPECT_EQ(e->next_element[1], nullptr) << d;
        } else {
            // The hundreds hand is last and has no next list at all, rather than an empty one.
            EXPECT_EQ(e->next_element, nullptr);
        }
        if (!r.fails) {
            EXPECT_EQ(e->failure_systems, nullptr);
            continue;
        }
        const FAILURE_RECORD* f = e->failure_systems;
        ASSERT_NE(f, nullptr) << d;
        // The pointers are compared, not the contents: the drum and the three hands share one
        // array, so editing it changes the failures of all four.
        EXPECT_EQ(f, altimeter_drum.header.failure_systems) << "one list for all four";
        EXPECT_EQ(f[0].key, 20u);
        EXPECT_EQ(f[0].action, 2u);
        EXPECT_EQ(f[1].key, 7u);
        EXPECT_EQ(f[1].action, 1u);
        EXPECT_EQ(f[2].key, 0u);
    }
}

TEST(AltimeterRecords, DrumRangesAndVariables) {
    const ELEMENT_MOVING_IMAGE& drum = altimeter_drum;
    EXPECT_EQ(drum.source_var_x.id, 0u);
    EXPECT_EQ(drum.min_x, 0.0);
    EXPECT_EQ(drum.max_x, 0.0);
    EXPECT_EQ(drum.update_x, &altimeter_drum_x_cb);
    EXPECT_EQ(drum.source_var_y.id, VAR_KOHLSMAN);
    // These limits match the strip's two ends in the drum cases above. The x range is 0 to 0 and
    // names no variable, since the strip is positioned by y alone.
    EXPECT_EQ(drum.min_y, 27.99);
    EXPECT_EQ(drum.max_y, 32.0);
    EXPECT_EQ(drum.update_y, &altimeter_drum_y_cb);
    EXPECT_EQ(altimeter_setting_var.id, VAR_KOHLSMAN);
    EXPECT_EQ(altimeter_altitude_var.id, VAR_ALTITUDE);
}

// Two points fix each hand's scale: 0 at the top and half a turn's worth of feet at the bottom. At
// 12345 ft the hundreds hand has made 12345 / 1000 = 12.345 turns and stands at numeral 3.45; the
// thousands hand has made 1.2345 turns and stands at 2.345. This is why the callbacks can return
// plain altitude.
TEST(AltimeterRecords, HandTablesSpanHalfATurnEach) {
    struct Row {
        const ELEMENT_NEEDLE* needle;
        NEEDLE_UPDATE_CALLBACK callback;
        // Half of what a full turn stands for: 500 here means 1000 ft a turn.
        double bottom_ft; // the value straight below the pivot
    } rows[] = {{&altimeter_ten_thousands_needle, altimeter_ten_thousands_cb, 50000},
                {&altimeter_thousands_needle, altimeter_thousands_cb, 5000},
                {&altimeter_hundreds_needle, altimeter_hundreds_cb, 500}};
    for (const Row& r : rows) {
        EXPECT_EQ(r.needle->source_var.id, VAR_ALTITUDE);
        EXPECT_EQ(r.needle->update_cb, r.callback);
        ASSERT_EQ(r.needle->nonlinearity_table_size, 2u);
        const NONLINEARITY* t = r.needle->nonlinearity;
        // Both points share the pivot's x of 125, so the directions are exactly up and down.
        EXPECT_EQ(t[0].pt.x, 125);
        EXPECT_EQ(t[0].pt.y, 2);
        EXPECT_EQ(t[0].value, 0.0);
        EXPECT_EQ(t[1].pt.x, 125);
        EXPECT_EQ(t[1].pt.y, 241);
        // This value is the one thing in which the three tables differ.
        EXPECT_EQ(t[1].value, r.bottom_ft);
        EXPECT_EQ(t[0].degrees, 0.0);
        EXPECT_EQ(t[1].degrees, 0.0);
    }
}

// The outer parent encloses two inner ones: the knob with its help record and two halves, then the
// dial above it with help alone. Each opened parent needs its own end record, and the order counts
// because nesting is expressed by sequence. In the knob, the left half covers columns 0 to 30 and
// the right one 32 to 62, so column 31 belongs to neither.
TEST(AltimeterRecords, MouseList) {
    const MouseRow rows[] = {
        {MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_PARENT, {89, 216, 72, 40}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0x3053, nullptr},
        {MOUSE_RECT_CHILD, {0, 0, 31, 40}, CURSOR_DOWNARROW, 0, altimeter_knob_down},
        {MOUSE_RECT_CHILD, {32, 0, 31, 40}, CURSOR_UPARROW, 0, altimeter_knob_up},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_PARENT, {0, 0, 250, 215}, CURSOR_NONE, 0, nullptr},
        {MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0x3051, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, nullptr},
        {MOUSE_RECT_EOL, {0, 0, 0, 0}, 0, 0, nullptr},
    };
    // A record added to the module's list without a row here, or the reverse, stops the build
    // instead of leaving a record unchecked.
    static_assert(std::size(rows) == ALTIMETER_MOUSE_RECORDS);
    expect_mouse_list(altimeter_mouse, rows);
}

} // namespace
