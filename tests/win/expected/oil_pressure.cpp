// Orvane Windows checks: the oil pressure gauge, slot 9: one needle on a 0..80 scale,
// from a raw value where 16384 stands for 55.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// Scale values, about 70 degrees seen from the pivot near the bottom. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{23, 66}, 0.0, 0.0},   // upper left
    {{48, 55}, 20.0, 0.0},
    {{75, 51}, 40.0, 0.0},  // straight up
    {{102, 56}, 60.0, 0.0},
    {{127, 66}, 80.0, 0.0}, // upper right
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 5);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1041, {0, 0}, false),
    needle(1, 0x1042, {75, 140}, {4, 6}, VAR_OIL_PRESSURE, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x3100);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run. Times 55, then over 16384, then held to 0..80.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, 8192.0, 27.5),
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, 16384.0, 55.0),
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, 23831.0, 79.99908447265625), // below the stop
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, 23832.0, 80.0),
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, 32768.0, 80.0), // 110 before the stop
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, -100.0, 0.0),
    reads(1, FIELD_MAIN, VAR_OIL_PRESSURE, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 8);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1041, 150, 150, 8, "Oil pressure face"},
    {0x1042, 95, 13, 8, "Oil pressure needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 0.0, 80.0, scaled_raises, 0.0, 80.0 * 16384.0 / 55.0),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_oil_press_gauge = {
    .slot = GAUGE_OIL_PRESSURE,
    .name = "Oil Pressure",
    .width_mm = 150,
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
