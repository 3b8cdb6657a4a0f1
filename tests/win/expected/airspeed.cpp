// Orvane Windows checks: the airspeed indicator, slot 0: one needle in miles per hour
// over a 250 x 250 face, from airspeed in knots.
#include "tests/win/expected.h"

namespace {

constexpr FLOAT64 mph_per_kt = 1.1507;

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_AIRSPEED, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// Needle tip points, miles per hour. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{125, 29}, 0.0, 0.0},    // straight up
    {{162, 36}, 30.0, 0.0},
    {{182, 48}, 40.0, 0.0},   // first numeral
    {{216, 98}, 60.0, 0.0},
    {{208, 171}, 80.0, 0.0},
    {{144, 218}, 100.0, 0.0}, // six o'clock
    {{59, 194}, 120.0, 0.0},
    {{30, 115}, 140.0, 0.0},  // nine o'clock
    {{79, 40}, 160.0, 0.0},   // red line
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 9);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1000, {0, 0}, false),
    needle(1, 0x1001, {125, 125}, {33, 6}, VAR_AIRSPEED, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x333a);
static_assert(COUNT_OF(mouse) == 4);

// Knots in, miles per hour out, held to the dial.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_AIRSPEED, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_AIRSPEED, 100.0, 100.0 * mph_per_kt), // 115.07
    reads(1, FIELD_MAIN, VAR_AIRSPEED, 139.0, 139.0 * mph_per_kt), // 159.9473, below the stop
    reads(1, FIELD_MAIN, VAR_AIRSPEED, 140.0, 160.0),              // 161.098 before the stop
    reads(1, FIELD_MAIN, VAR_AIRSPEED, 1.0e9, 160.0),
    reads(1, FIELD_MAIN, VAR_AIRSPEED, -5.0, 0.0),
    reads(1, FIELD_MAIN, VAR_AIRSPEED, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 7);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1000, 250, 250, 8, "Airspeed face"},
    {0x1001, 136, 12, 8, "Airspeed needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 0.0, 160.0, scaled_raises, 0.0, 160.0 / 1.1507),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_airspeed_gauge = {
    .slot = GAUGE_AIRSPEED,
    .name = "Airspeed",
    .width_mm = 250,
    .lit_count = 2,
    .pre_update_token = VAR_NONE,
    .elements = elements,
    .element_count = COUNT_OF(elements),
    .failures = failures,
    .failure_count = COUNT_OF(failures),
    .mouse = mouse,
    .mouse_count = COUNT_OF(mouse),
    .readings = readings,
    .reading_count = COUNT_OF(readings),
    .bitmaps = bitmaps,
    .bitmap_count = COUNT_OF(bitmaps),
    .hostile = hostile_rules,
    .hostile_count = COUNT_OF(hostile_rules),
};
