// Fuel quantity gauges: tank level and capacity to gallons, clamped to the scale; the twins'
// records, their shared bitmaps and the cover plate the lights never reach.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "fake_host.h"
#include "frame/gauge_table.h"
#include "gauges/engine/fuel_quantity.h"

namespace {

using orvane::test::FakeHost;

// Tests the left and right fuel gauges with the same code, driven by a table of twins that names
// each side's tokens, statics and records. The conversion cases run through both callbacks on a
// fake host, and further tests check NaN, the variables read and the linked records. A twin's
// callback looks up the level, then the capacity, and leaves both the capacity and the clamped
// result in statics. The last test writes to the elements' image flags, which belong to the shared
// gauge records, and so puts them back when it is done.
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// One twin: what the twin table gives it.
struct Twin {
    const char* name;
    GAUGE_SLOT slot;
    GAUGEHDR* gauge;
    UINT32 help;
    UINT32 level_token;
    UINT32 capacity_token;
    // The opposite tank's tokens let a test fill the tank that this twin must not read.
    UINT32 other_level_token;
    UINT32 other_capacity_token;
    NEEDLE_UPDATE_CALLBACK callback;
    MODULE_VAR* level_var;
    MODULE_VAR* capacity_var;
    FLOAT64* quantity;
    // Keeps the capacity as the host gave it, apart from the result in quantity.
    FLOAT64* capacity;
    ELEMENT_STATIC_IMAGE* face;
    ELEMENT_NEEDLE* needle;
    ELEMENT_STATIC_IMAGE* cover;
};

// Left and right differ in their tokens, callbacks, statics and help ids, with the level and
// capacity tokens crossed over in the other_ fields. A slip in a row would make a twin test the
// wrong tank.
const Twin twins[] = {
    {"Left Fuel Quantity", GAUGE_LEFT_FUEL_QUANTITY, &fuel_left_gauge, 0x3116, VAR_LEFT_TANK_LEVEL,
     VAR_LEFT_TANK_CAPACITY, VAR_RIGHT_TANK_LEVEL, VAR_RIGHT_TANK_CAPACITY, fuel_left_needle_cb,
     &fuel_left_level_var, &fuel_left_capacity_var, &fuel_left_quantity, &fuel_left_capacity,
     &fuel_left_face, &fuel_left_needle, &fuel_left_cover},
    {"Right Fuel Quantity", GAUGE_RIGHT_FUEL_QUANTITY, &fuel_right_gauge, 0x3117,
     VAR_RIGHT_TANK_LEVEL, VAR_RIGHT_TANK_CAPACITY, VAR_LEFT_TANK_LEVEL, VAR_LEFT_TANK_CAPACITY,
     fuel_right_needle_cb, &fuel_right_level_var, &fuel_right_capacity_var, &fuel_right_quantity,
     &fuel_right_capacity, &fuel_right_face, &fuel_right_needle, &fuel_right_cover},
};

// One level and capacity with the gallons to expect from either twin. The name also becomes part
// of the test's name, so it must be unique and made of letters, digits and underscores.
struct TankCase {
    const char* name;
    double level;    // fraction of capacity times 8388608
    double capacity; // gallons
    double gallons;  // returned
};

// Names a case in test listings, not by its bytes.
void PrintTo(const TankCase& c, std::ostream* out) { *out << c.name; }

// The level is divided first, then multiplied by the capacity: the expected values are
// worked in that order so that a reordered conversion shows in the last bit.
const TankCase tank_cases[] = {
    {"full_26_5", 8388608, 26.5, 26.5},
    {"half_of_26_is_the_half_mark", 4194304, 26, 13.0},
    {"full_40_pins_at_f", 8388608, 40, 26.5},
    {"just_below_f", 8388607, 26.5, 26.5 * (8388607 / 8388608.0)},
    {"third_of_24", 8388608 / 3.0, 24, 24 * ((8388608 / 3.0) / 8388608.0)},
    {"capacity_zero", 8388608, 0, 0.0},
    {"level_zero", 0, 26.5, 0.0},
    {"negative_level", -100, 26.5, 0.0},
    {"negative_capacity", 8388608, -5, 0.0},
    {"overfull_level", 3 * 8388608.0, 10, 26.5},
    {"infinite_capacity", 1, inf, 26.5},
    {"negative_zero_passes", -0.0, 26, -0.0},
};

class FuelConversion : public ::testing::TestWithParam<TankCase> {};

// Half level in a tank of 26 gives 4194304 / 8388608 = 0.5, times 26 = 13. A full tank of 40 gives
// 40 and is cut to 26.5, and a capacity of -5 gives -5 and is raised to 0. The comparison is
// exact, so a change in the order of the arithmetic can fail it.
TEST_P(FuelConversion, DividesThenMultipliesThenClamps) {
    const TankCase& c = GetParam();
    for (const Twin& t : twins) {
        FakeHost host;
        host.set(t.level_token, c.level);
        host.set(t.capacity_token, c.capacity);
        const double got = t.callback(t.needle);
        EXPECT_EQ(got, c.gallons) << t.name;
        // Needed for the -0.0 case: it equals 0.0, so a clamp that dropped the sign would pass the
        // check above.
        EXPECT_EQ(std::signbit(got), std::signbit(c.gallons)) << t.name;
        EXPECT_EQ(*t.quantity, got) << t.name << ": the result static keeps the value returned";
        // The clamp applies to the result alone: with a full tank of 40 the gauge shows 26.5, but
        // this static holds 40.
        EXPECT_EQ(*t.capacity, c.capacity) << t.name << ": the capacity static keeps the capacity";
    }
}

INSTANTIATE_TEST_SUITE_P(Tanks, FuelConversion, ::testing::ValuesIn(tank_cases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// NaN fails both clamp comparisons and so comes through unchanged. Level and capacity take turns
// at being NaN, since either one makes the product NaN.
TEST(Fuel, NotANumberPassesTheClamps) {
    for (const Twin& t : twins) {
        FakeHost host;
        host.set(t.level_token, nan_value);
        host.set(t.capacity_token, 26);
        EXPECT_TRUE(std::isnan(t.callback(t.needle))) << t.name;
        // The same host is reused, so both tokens have to be set again; a level left at NaN would
        // hide what the capacity does.
        host.set(t.level_token, 8388608);
        host.set(t.capacity_token, nan_value);
        EXPECT_TRUE(std::isnan(t.callback(t.needle))) << t.name;
    }
}

TEST(Fuel, EachTwinReadsItsOwnLevelThenCapacityOnly) {
    for (const Twin& t : twins) {
        FakeHost host;
        // The other tank full of a large capacity: a twin that read it would show 26.5.
        host.set(t.other_level_token, 8388608);
        host.set(t.other_capacity_token, 100);
        // This twin's own tokens were never set and read as 0.0, so the result is 0 / 8388608 x 0
        // = 0.
        EXPECT_EQ(t.callback(t.needle), 0.0) << t.name;
        ASSERT_EQ(host.calls().size(), 2u) << t.name;
        EXPECT_EQ(host.calls()[0].service, "lookup_var");
        // The order of the lookups is part of the check: level first, then capacity.
        EXPECT_EQ(host.calls()[0].token, t.level_token) << t.name;
        EXPECT_EQ(host.calls()[1].service, "lookup_var");
        EXPECT_EQ(host.calls()[1].token, t.capacity_token) << t.name;
        EXPECT_EQ(t.level_var->id, t.level_token);
        EXPECT_EQ(t.capacity_var->id, t.capacity_token);
    }
}

TEST(FuelRecords, HeadersAndMouseLists) {
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        const GAUGEHDR& gauge = *Linkage.gauge_header_ptr[t.slot];
        // Compares addresses, so the slot must lead to this twin's own header and not to an equal
        // copy.
        EXPECT_EQ(&gauge, t.gauge);
        EXPECT_STREQ(gauge.gauge_name, t.name);
        EXPECT_EQ(gauge.size_x_mm, 150u);
        EXPECT_EQ(gauge.size_y_mm, 0u);
        EXPECT_EQ(gauge.elements_list[0], &t.face->header);
        const MOUSERECT* m = gauge.mouse_rect;
        EXPECT_EQ(m[0].rect_type, MOUSE_RECT_PARENT);
        EXPECT_EQ(m[0].relative_box.w, 0);
        EXPECT_EQ(m[1].rect_type, MOUSE_RECT_USER);
        EXPECT_EQ(m[1].help_id, t.help);
        EXPECT_EQ(m[2].rect_type, MOUSE_RECT_END_PARENT);
        EXPECT_EQ(m[3].rect_type, MOUSE_RECT_EOL);
    }
}

// Both twins must name the same three bitmaps while their elements stay separate, each pointing
// back to its own gauge. The cover comes last in the chain, after the needle.
TEST(FuelRecords, ChainOfFaceNeedleAndCoverOnSharedBitmaps) {
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        const ELEMENT_HEADER* chain[] = {&t.face->header, &t.needle->header, &t.cover->header};
        const UINT32 bitmaps[] = {0x1064, 0x1065, 0x1066};
        const ELEMENT_KIND kinds[] = {ELEMENT_TYPE_STATIC_IMAGE, ELEMENT_TYPE_NEEDLE,
                                      ELEMENT_TYPE_STATIC_IMAGE};
        for (std::size_t d = 0; d < 3; ++d) {
            EXPECT_EQ(chain[d]->element_type, kinds[d]) << d;
            EXPECT_EQ(chain[d]->resource_id, bitmaps[d]) << d;
            EXPECT_EQ(chain[d]->gauge_header, t.gauge) << d;
            EXPECT_EQ(chain[d]->image_flags & ~UINT32{IMAGE_BRIGHT}, 0x83u) << d;
            // The cover ends the chain, so it has no entry to follow; its null list is checked
            // after the loop.
            if (d < 2) {
                ASSERT_NE(chain[d]->next_element, nullptr) << d;
                EXPECT_EQ(chain[d]->next_element[0], chain[d + 1]) << d;
                EXPECT_EQ(chain[d]->next_element[1], nullptr) << d;
            }
        }
        EXPECT_EQ(t.cover->header.next_element, nullptr);
        EXPECT_EQ(t.face->header.failure_systems, nullptr);
        EXPECT_EQ(t.cover->header.failure_systems, nullptr);
        for (const ELEMENT_HEADER* e : {&t.face->header, &t.cover->header}) {
            EXPECT_EQ(e->position.x, 0);
            EXPECT_EQ(e->position.y, 0);
        }
    }
}

// The needle's failure list has two records, keys 20 and 10, both with action 2, and key 0 closes
// it. The pivot and offset are the same for both twins.
TEST(FuelRecords, Needle) {
    for (const Twin& t : twins) {
        SCOPED_TRACE(t.name);
        const ELEMENT_NEEDLE& n = *t.needle;
        EXPECT_EQ(n.header.position.x, 20);
        EXPECT_EQ(n.header.position.y, 86);
        EXPECT_EQ(n.header.ofs.x, 1);
        EXPECT_EQ(n.header.ofs.y, 5);
        EXPECT_EQ(n.source_var.id, t.level_token);
        EXPECT_EQ(n.update_cb, t.callback);
        const FAILURE_RECORD* f = n.header.failure_systems;
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f[0].key, 20u);
        EXPECT_EQ(f[0].action, 2u);
        EXPECT_EQ(f[1].key, 10u);
        EXPECT_EQ(f[1].action, 2u);
        EXPECT_EQ(f[1].reserved, 0u);
        EXPECT_EQ(f[2].key, 0u);
    }
}

// The table runs from full to empty, so its values fall while y grows. The quarter marks are
// rounded, 26.5 x 0.75 = 19.875 to 19.88 and 26.5 x 0.25 = 6.625 to 6.62, but the middle mark is
// 13.0 and not the exact half, 13.25.
TEST(FuelRecords, NeedleTableDescendsFromFull) {
    struct Entry {
        SINT32 x, y;
        double value;
    };
    const Entry expected[] = {
        {88, 46, 26.5}, {88, 68, 19.88}, {88, 87, 13.0}, {88, 106, 6.62}, {88, 130, 0.0}};
    for (const Twin& t : twins) {
        ASSERT_EQ(t.needle->nonlinearity_table_size, std::size(expected)) << t.name;
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            const NONLINEARITY& n = t.needle->nonlinearity[i];
            EXPECT_EQ(n.pt.x, expected[i].x) << t.name << " " << i;
            EXPECT_EQ(n.pt.y, expected[i].y) << t.name << " " << i;
            EXPECT_EQ(n.value, expected[i].value) << t.name << " " << i;
            EXPECT_EQ(n.degrees, 0.0);
        }
    }
}

// The right gauge is updated with the lights off, then the left with them on. The left needle must
// gain a flag, 0x83 becoming 0x87, while the right face and needle stay at 0x83. If the twins
// shared element records, lighting the left would change the right too.
TEST(FuelRecords, LightingOneTwinLeavesTheOtherAlone) {
    FakeHost host;
    host.set(VAR_PANEL_LIGHTS, 0.0);
    fuel_right_gauge.gauge_callback(&fuel_right_gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    host.set(VAR_PANEL_LIGHTS, 1.0);
    fuel_left_gauge.gauge_callback(&fuel_left_gauge, PANEL_SERVICE_PRE_UPDATE, 0);
    EXPECT_EQ(fuel_left_needle.header.image_flags, 0x87u);
    EXPECT_EQ(fuel_right_face.header.image_flags, 0x83u);
    EXPECT_EQ(fuel_right_needle.header.image_flags, 0x83u);
    host.set(VAR_PANEL_LIGHTS, 0.0);
    // Turns the left gauge dark again, because its flags outlast this host and would still be lit
    // for a later test.
    fuel_left_gauge.gauge_callback(&fuel_left_gauge, PANEL_SERVICE_PRE_UPDATE, 0);
}

} // namespace
