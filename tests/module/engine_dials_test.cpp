// Engine instruments (suction, oil temperature, oil pressure, cylinder head temperature,
// ammeter, fuel flow): each callback's conversion and clamps as one table of cases, and
// each gauge's records.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/gauge_table.h"
#include "gauges/engine/ammeter.h"
#include "gauges/engine/ch_temperature.h"
#include "gauges/engine/fuel_flow.h"
#include "gauges/engine/oil_pressure.h"
#include "gauges/engine/oil_temperature.h"
#include "gauges/engine/suction.h"

namespace {

using orvane::test::FakeHost;

// Checks six engine gauges in two ways. For the conversions, a test hands expect_readings a
// callback with its token, its static and a list of cases, and the helper serves each input
// through a fresh fake host. For the records, engine_records holds one expected row per gauge, and
// the EngineRecords tests walk those rows, reaching the real gauge through its slot in Linkage and
// following the chain from the face to the needle. The record tests call no callback and so need
// no host. A new gauge of this shape needs a conversion test and a row.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// One value served for the callback's token and the value it must return, to the bit
// (NaN: returns NaN).
struct Reading {
    double in;  // host value
    double out; // returned
};

// One needle callback, its private variable and its static.
struct Callback {
    const char* name;
    ELEMENT_NEEDLE* needle;
    // Spells out the signature that a needle callback must have, so a callback with another one
    // doesn't compile here.
    FLOAT64(FSAPI* cb)(ELEMENT_NEEDLE*);
    UINT32 token;
    // Const because the test just reads it; the callback is what writes it.
    const FLOAT64* kept; // the gauge static that keeps the result
    std::vector<Reading> cases;
};

// Serves each input under the callback's token and compares the result bit for bit, then the
// static, then the call log. The log check also pins the number of lookups, so a callback that
// starts to read a second variable fails for all of its cases.
void expect_readings(const Callback& c) {
    SCOPED_TRACE(c.name);
    for (const Reading& r : c.cases) {
        // A new host for each reading starts with an empty log, which the count of one call below
        // relies on.
        FakeHost host;
        host.set(c.token, r.in);
        const double got = c.cb(c.needle);
        // Branches on the expected value: EXPECT_EQ on NaN would fail even when the callback is
        // right.
        if (std::isnan(r.out)) {
            EXPECT_TRUE(std::isnan(got)) << "in " << r.in;
        } else {
            EXPECT_EQ(got, r.out) << "in " << r.in;
            // Tells -0.0 from 0.0, which compare equal on the line above.
            EXPECT_EQ(std::signbit(got), std::signbit(r.out)) << "in " << r.in;
        }
        EXPECT_TRUE(std::isnan(got) ? std::isnan(*c.kept) : *c.kept == got)
            << "the static keeps the value returned";
        // A fatal failure leaves this helper at once, so the remaining readings of the callback
        // are skipped, but the index below never meets an empty log.
        ASSERT_EQ(host.calls().size(), 1u) << "one lookup, nothing else";
        EXPECT_EQ(host.calls()[0].service, "lookup_var");
        EXPECT_EQ(host.calls()[0].token, c.token);
    }
}

// No unit change, just a clamp to 0 through 10. -0.0 < 0 is false, so a strict lower test returns
// -0.0 with its sign, where a test with <= would turn it into 0.
TEST(EngineReadings, Suction) {
    expect_readings({"suction",
                     &suction_needle,
                     suction_needle_cb,
                     VAR_SUCTION,
                     &suction_inhg,
                     {{12, 10},
                      {-1, 0},
                      {4.5, 4.5},
                      {10, 10},
                      {0, 0},
                      {-0.0, -0.0}, // passes both strict tests
                      {inf, 10},
                      {nan, nan}}});
}

// 16384 stands for 140 C here, and the Fahrenheit result is held to 100 through 265. So 12288
// gives 105 C, then 105 x 1.8 + 32 = 221, which is returned as it is. 4096 gives 35 C or 95 F and
// is raised to 100, and 16384 gives 284 F and is cut to 265.
TEST(EngineReadings, OilTemperature) {
    expect_readings({"oil temperature",
                     &oil_temp_needle,
                     oil_temp_needle_cb,
                     VAR_OIL_TEMPERATURE,
                     &oil_temp_degrees,
                     {{0, 100},       // 0 C, 32 F
                      {4096, 100},    // 35 C, 95 F
                      {8192, 158},    // 70 C
                      {10240, 189.5}, // 87.5 C
                      {12288, 221},   // 105 C
                      {16384, 265},   // 140 C, 284 F
                      {-500, 100},
                      {12345.678, 221.88713720703123}, // step by step; x 1.8 is a bit off
                      {nan, nan}}});
}

// The scale is 55 for 16384 with a clamp to 0 through 80. The two neighbours 23831 and 23832
// straddle the upper bound: the first gives 79.99908, which passes, the second 80.0024, which is
// cut to 80.
TEST(EngineReadings, OilPressure) {
    expect_readings({"oil pressure",
                     &oil_press_needle,
                     oil_press_needle_cb,
                     VAR_OIL_PRESSURE,
                     &oil_press_reading,
                     {{0, 0},
                      {8192, 27.5},
                      {16384, 55},
                      {23831, 79.99908447265625}, // below the bound, unchanged
                      {23832, 80},
                      {32768, 80}, // 110
                      {-1, 0},
                      {-0.0, -0.0},
                      {nan, nan}}});
}

// The value is taken as degrees without conversion and clamped to 0 through 400; 325.5 shows that
// fractions aren't rounded.
TEST(EngineReadings, CylinderHeadTemperature) {
    expect_readings({"cht",
                     &cht_needle,
                     cht_needle_cb,
                     VAR_CHT,
                     &cht_degrees,
                     {{450, 400}, {-20, 0}, {325.5, 325.5}, {400, 400}, {0, 0}, {nan, nan}}});
}

// Clamped to 0 through 20, the two ends of the gauge's needle table in engine_records.
TEST(EngineReadings, Ammeter) {
    expect_readings({"ammeter",
                     &ammeter_needle,
                     ammeter_needle_cb,
                     VAR_AMMETER,
                     &ammeter_amps,
                     {{25, 20},
                      {-8, 0}, // a discharge reads 0
                      {12.5, 12.5},
                      {20, 20},
                      {0, 0},
                      {nan, nan}}});
}

// The fuel flow is held to its dial, 0 to 30: above 30 the needle rests on the 30 mark.
TEST(EngineReadings, FuelFlowHeldToTheDial) {
    // The bound of 30 is the last value of the needle table in engine_records; if one of them
    // changes, the other has to follow.
    expect_readings({"fuel flow",
                     &fuel_flow_needle,
                     fuel_flow_needle_cb,
                     VAR_FUEL_FLOW,
                     &fuel_flow_gph,
                     {{200, 30},
                      {-3, 0},
                      {8.5, 8.5},
                      {30, 30},
                      {45, 30}, // past the table's last point: the needle would swing on
                      {160, 30},
                      {0, 0},
                      {-0.0, -0.0},
                      {nan, nan}}});
}

// One gauge's records as the instrument declares them.
struct Entry {
    SINT32 x, y;  // point on the face
    double value; // needle value
};
// One row ties a gauge's slot to what its header, face, needle, table and mouse list must hold.
// Rows are filled by position, so a new field has to go in at the same place in each row.
struct Records {
    GAUGE_SLOT slot;
    const char* name;
    UINT32 width_mm;
    UINT32 face_bitmap;
    UINT32 needle_bitmap;
    PIXPOINT position;
    // Compared with the needle header's ofs, a separate pair from its position on the face.
    PIXPOINT ofs;
    UINT32 token;
    NEEDLE_UPDATE_CALLBACK cb;
    // False for the suction gauge alone, whose needle must have a null failure list.
    bool fails_on_key_20; // needle's failure list (20, 2); else none
    UINT32 help_id;
    // Points in the order of the gauge's own table, since they are compared index by index. Oil
    // temperature begins at 100, not 0, the same as its callback's lower clamp.
    std::vector<Entry> table;
};

// The rows are built on the first call and shared by the tests that follow. The reference stays
// valid until the program ends, so callers may loop over it directly.
const std::vector<Records>& engine_records() {
    static const std::vector<Records> records = {
        {GAUGE_SUCTION,
         "Suction",
         150,
         0x1037,
         0x1038,
         {75, 75},
         {5, 5},
         VAR_SUCTION,
         suction_needle_cb,
         false,
         0x3081,
         {{17, 75, 0}, {75, 18, 5}, {132, 75, 10}}},
        {GAUGE_OIL_TEMPERATURE,
         "Oil Temperature",
         150,
         0x1039,
         0x1040,
         {75, 75},
         {32, 6},
         VAR_OIL_TEMPERATURE,
         oil_temp_needle_cb,
         true,
         0x30f8,
         {{45, 128, 100},
          {15, 86, 140},
          {28, 36, 180},
          {75, 15, 210},
          {121, 37, 230},
          {134, 86, 250},
          {105, 128, 265}}},
        {GAUGE_OIL_PRESSURE,
         "Oil Pressure",
         150,
         0x1041,
         0x1042,
         {75, 140},
         {4, 6},
         VAR_OIL_PRESSURE,
         oil_press_needle_cb,
         true,
         0x3100,
         {{23, 66, 0}, {48, 55, 20}, {75, 51, 40}, {102, 56, 60}, {127, 66, 80}}},
        {GAUGE_CH_TEMPERATURE,
         "CH Temperature",
         150,
         0x1043,
         0x1044,
         {75, 140},
         {4, 6},
         VAR_CHT,
         cht_needle_cb,
         true,
         0x30d8,
         {{27, 73, 0}, {50, 63, 100}, {75, 60, 200}, {100, 63, 300}, {122, 74, 400}}},
        {GAUGE_AMMETER,
         "Ammeter",
         150,
         0x1045,
         0x1046,
         {75, 140},
         {4, 5},
         VAR_AMMETER,
         ammeter_needle_cb,
         true,
         0x336b,
         {{27, 81, 0}, {39, 77, 5}, {75, 70, 10}, {99, 73, 15}, {123, 82, 20}}},
        {GAUGE_FUEL_FLOW,
         "Fuel Flow",
         250,
         0x1067,
         0x1068,
         {125, 125},
         {5, 6},
         VAR_FUEL_FLOW,
         fuel_flow_needle_cb,
         true,
         0x30c0,
         {{34, 153, 0},
          {36, 94, 5},
          {69, 48, 10},
          {124, 31, 15},
          {178, 48, 20},
          {212, 94, 25},
          {213, 152, 30}}},
    };
    return records;
}

TEST(EngineRecords, HeaderAndChain) {
    for (const Records& r : engine_records()) {
        SCOPED_TRACE(r.name);
        const GAUGEHDR* gauge = Linkage.gauge_header_ptr[r.slot];
        // Fatal, because the lines below go through this pointer.
        ASSERT_NE(gauge, nullptr);
        EXPECT_STREQ(gauge->gauge_name, r.name);
        EXPECT_EQ(gauge->gauge_header_version, 800u);
        EXPECT_EQ(gauge->size_x_mm, r.width_mm);
        EXPECT_EQ(gauge->size_y_mm, 0u);
        const ELEMENT_HEADER* face = gauge->elements_list[0];
        EXPECT_EQ(face->element_type, ELEMENT_TYPE_STATIC_IMAGE);
        EXPECT_EQ(face->resource_id, r.face_bitmap);
        EXPECT_EQ(face->position.x, 0);
        EXPECT_EQ(face->position.y, 0);
        EXPECT_EQ(face->failure_systems, nullptr);
        ASSERT_NE(face->next_element, nullptr);
        const ELEMENT_HEADER* needle = face->next_element[0];
        ASSERT_NE(needle, nullptr);
        // A null entry ends the list of successors, so the face leads to the needle and nothing
        // else.
        EXPECT_EQ(face->next_element[1], nullptr);
        EXPECT_EQ(needle->next_element, nullptr) << "the chain is face and needle";
        for (const ELEMENT_HEADER* e : {face, needle}) {
            EXPECT_EQ(e->gauge_header, gauge);
            // The bright bit is left out of the comparison; the other flags must be exactly 0x83.
            EXPECT_EQ(e->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u);
        }
    }
}

TEST(EngineRecords, Needle) {
    for (const Records& r : engine_records()) {
        SCOPED_TRACE(r.name);
        const ELEMENT_HEADER* face = Linkage.gauge_header_ptr[r.slot]->elements_list[0];
        // The chain stores header pointers. Casting one back to the whole needle works only while
        // header is the first member of ELEMENT_NEEDLE and the element really is a needle, which
        // the next check confirms.
        const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(face->next_element[0]);
        EXPECT_EQ(needle.header.element_type, ELEMENT_TYPE_NEEDLE);
        EXPECT_EQ(needle.header.resource_id, r.needle_bitmap);
        EXPECT_EQ(needle.header.position.x, r.position.x);
        EXPECT_EQ(needle.header.position.y, r.position.y);
        EXPECT_EQ(needle.header.ofs.x, r.ofs.x);
        EXPECT_EQ(needle.header.ofs.y, r.ofs.y);
        EXPECT_EQ(needle.source_var.id, r.token);
        EXPECT_EQ(needle.update_cb, r.cb);
        const FAILURE_RECORD* f = needle.header.failure_systems;
        if (!r.fails_on_key_20) {
            EXPECT_EQ(f, nullptr);
            // Moves on to the next gauge, as there are no failure records to read behind a null
            // list.
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f[0].key, 20u);
        EXPECT_EQ(f[0].action, 2u);
        EXPECT_EQ(f[0].reserved, 0u);
        // Key 0 marks the end of the list, so exactly one failure record comes before it.
        EXPECT_EQ(f[1].key, 0u);
    }
}

TEST(EngineRecords, NeedleTables) {
    for (const Records& r : engine_records()) {
        SCOPED_TRACE(r.name);
        const ELEMENT_HEADER* face = Linkage.gauge_header_ptr[r.slot]->elements_list[0];
        const auto& needle = *reinterpret_cast<const ELEMENT_NEEDLE*>(face->next_element[0]);
        // The sizes must agree before the loop, which uses the expected table's length to index
        // the gauge's own.
        ASSERT_EQ(needle.nonlinearity_table_size, r.table.size());
        for (std::size_t i = 0; i < r.table.size(); ++i) {
            const NONLINEARITY& n = needle.nonlinearity[i];
            EXPECT_EQ(n.pt.x, r.table[i].x) << i;
            EXPECT_EQ(n.pt.y, r.table[i].y) << i;
            EXPECT_EQ(n.value, r.table[i].value) << i;
            // The expected rows carry no angle; a table entry is a point and a value, with degrees
            // left at 0.
            EXPECT_EQ(n.degrees, 0.0) << i;
        }
    }
}

TEST(EngineRecords, MouseListIsHelpOnly) {
    for (const Records& r : engine_records()) {
        SCOPED_TRACE(r.name);
        const MOUSERECT* m = Linkage.gauge_header_ptr[r.slot]->mouse_rect;
        // The parent rectangle has a zero box and no cursor, and encloses a single user entry that
        // carries the help id. The list then closes twice, first the parent, then the list itself.
        EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
        EXPECT_EQ(m[0].relative_box.x, 0);
        EXPECT_EQ(m[0].relative_box.y, 0);
        EXPECT_EQ(m[0].relative_box.w, 0);
        EXPECT_EQ(m[0].relative_box.h, 0);
        EXPECT_EQ(m[0].cursor, CURSOR_NONE);
        EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
        EXPECT_EQ(m[1].help_id, r.help_id);
        EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
        EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
    }
}

} // namespace
