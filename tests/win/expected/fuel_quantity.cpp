// Orvane Windows checks: the left and right fuel quantity gauges, slots 15 and 16: twins
// on three shared bitmaps, each a needle in gallons (level over 8388608, times the
// capacity) held to 0..26.5 under a cover plate that the panel lights leave unlit.
#include <cmath>

#include "tests/win/expected.h"

namespace {

// Level over 8388608 first, then times the capacity, then held to the dial.
constexpr FLOAT64 gallons(FLOAT64 level, FLOAT64 capacity) {
    const FLOAT64 fraction = level / 8388608.0;
    return held(capacity * fraction, 0.0, 26.5);
}

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_FUEL_QUANTITY, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// Gallons, full first, along the marks at x 88. ORDER: stored.
const NONLINEARITY needle_table[] = {
    {{88, 46}, 26.5, 0.0},  // F
    {{88, 68}, 19.88, 0.0}, // 3/4
    {{88, 87}, 13.0, 0.0},  // 1/2
    {{88, 106}, 6.62, 0.0}, // 1/4
    {{88, 130}, 0.0, 0.0},  // E
};
static_assert(COUNT_OF(needle_table) == 5);

// ORDER: depth.
const EXPECTED_ELEMENT left_elements[] = {
    static_image(0, 0x1064, {0, 0}, false), // face
    needle(1, 0x1065, {20, 86}, {1, 5}, VAR_LEFT_TANK_LEVEL, needle_table, true),
    static_image(2, 0x1066, {0, 0}, false), // cover plate
};
static_assert(COUNT_OF(left_elements) == 3);
const EXPECTED_ELEMENT right_elements[] = {
    static_image(0, 0x1064, {0, 0}, false), // face
    needle(1, 0x1065, {20, 86}, {1, 5}, VAR_RIGHT_TANK_LEVEL, needle_table, true),
    static_image(2, 0x1066, {0, 0}, false), // cover plate
};
static_assert(COUNT_OF(right_elements) == 3);

const EXPECTED_MOUSE left_mouse[] = HELP_ONLY_MOUSE(0x3116);
static_assert(COUNT_OF(left_mouse) == 4);
const EXPECTED_MOUSE right_mouse[] = HELP_ONLY_MOUSE(0x3117);
static_assert(COUNT_OF(right_mouse) == 4);

// One tank's cases: the level token, then the capacity token, exactly these two.
#define TANK_READINGS(level_token, capacity_token)                                                 \
    {                                                                                              \
        reads_two(1, FIELD_MAIN, level_token, 8388608.0, capacity_token, 26.5, 26.5),              \
            reads_two(1, FIELD_MAIN, level_token, 4194304.0, capacity_token, 26.0, 13.0),          \
            reads_two(1, FIELD_MAIN, level_token, 8388608.0, capacity_token, 40.0, 26.5),          \
            reads_two(1, FIELD_MAIN, level_token, 4194304.0, capacity_token, 0.0, 0.0),            \
            reads_two(1, FIELD_MAIN, level_token, 0.0, capacity_token, 26.0, 0.0),                 \
            reads_two(1, FIELD_MAIN, level_token, -1000.0, capacity_token, 26.0, 0.0),             \
            reads_two(1, FIELD_MAIN, level_token, 1000001.0, capacity_token, 26.0,                 \
                      gallons(1000001.0, 26.0)),                                                   \
            reads_two(1, FIELD_MAIN, level_token, not_a_number, capacity_token, 26.0,              \
                      not_a_number),                                                               \
    }

// ORDER: as run.
const EXPECTED_READING left_readings[] = TANK_READINGS(VAR_LEFT_TANK_LEVEL, VAR_LEFT_TANK_CAPACITY);
static_assert(COUNT_OF(left_readings) == 8);
const EXPECTED_READING right_readings[] =
    TANK_READINGS(VAR_RIGHT_TANK_LEVEL, VAR_RIGHT_TANK_CAPACITY);
static_assert(COUNT_OF(right_readings) == 8);
static_assert(gallons(4194304.0, 26.0) == 13.0 && gallons(8388608.0, 40.0) == 26.5);

// ORDER: ascending id. Shared by both gauges; the left one brings them.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1064, 150, 150, 8, "Fuel quantity face"},
    {0x1065, 83, 10, 8, "Fuel quantity needle"},
    {0x1066, 150, 150, 8, "Fuel quantity cover plate"},
};
static_assert(COUNT_OF(bitmaps) == 3);

// Under hostile host values, either tank: the level times the capacity, held to the dial.
// The level's edges are 0 and full; the capacity's 26.5 gallons, and a capacity and level
// whose product reaches the dial's end. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    {1,
     AXIS_NEEDLE,
     RULE_TANK,
     0.0,
     26.5,
     scaled_raises | RAISES_ON_ZERO_INF,
     {0.0, 26.5, 8388608.0, std::sqrt(26.5 * 8388608.0)},
     4},
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

// lit_count 2: face and needle; the cover plate at depth 2 stays unlit.
const EXPECTED_GAUGE expected_fuel_left_gauge = {
    .slot = GAUGE_LEFT_FUEL_QUANTITY,
    .name = "Left Fuel Quantity",
    .width_mm = 150,
    .lit_count = 2,
    .pre_update_token = VAR_NONE,
    .elements = left_elements,
    .element_count = COUNT_OF(left_elements),
    .failures = failures,
    .failure_count = COUNT_OF(failures),
    .mouse = left_mouse,
    .mouse_count = COUNT_OF(left_mouse),
    .readings = left_readings,
    .reading_count = COUNT_OF(left_readings),
    .bitmaps = bitmaps,
    .bitmap_count = COUNT_OF(bitmaps),
    .hostile = hostile_rules,
    .hostile_count = COUNT_OF(hostile_rules),
};

const EXPECTED_GAUGE expected_fuel_right_gauge = {
    .slot = GAUGE_RIGHT_FUEL_QUANTITY,
    .name = "Right Fuel Quantity",
    .width_mm = 150,
    .lit_count = 2,
    .pre_update_token = VAR_NONE,
    .elements = right_elements,
    .element_count = COUNT_OF(right_elements),
    .failures = failures,
    .failure_count = COUNT_OF(failures),
    .mouse = right_mouse,
    .mouse_count = COUNT_OF(right_mouse),
    .readings = right_readings,
    .reading_count = COUNT_OF(right_readings),
    .bitmaps = nullptr,
    .bitmap_count = 0,
    .hostile = hostile_rules,
    .hostile_count = COUNT_OF(hostile_rules),
};
