// Orvane Windows checks: the cylinder head temperature gauge, slot 10: one needle in
// degrees Fahrenheit held to 0..400.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// Degrees Fahrenheit, about 70 degrees seen from the pivot near the bottom. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{27, 73}, 0.0, 0.0},    // upper left
    {{50, 63}, 100.0, 0.0},
    {{75, 60}, 200.0, 0.0},  // straight up
    {{100, 63}, 300.0, 0.0},
    {{122, 74}, 400.0, 0.0}, // upper right
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 5);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1043, {0, 0}, false),
    needle(1, 0x1044, {75, 140}, {4, 6}, VAR_CHT, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x30d8);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_CHT, 450.0, 400.0),
    reads(1, FIELD_MAIN, VAR_CHT, -20.0, 0.0),
    reads(1, FIELD_MAIN, VAR_CHT, 325.5, 325.5),
    reads(1, FIELD_MAIN, VAR_CHT, 400.0, 400.0),
    reads(1, FIELD_MAIN, VAR_CHT, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_CHT, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 6);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1043, 150, 150, 8, "Cylinder head temperature face"},
    {0x1044, 95, 13, 8, "Cylinder head temperature needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 0.0, 400.0, clamp_raises),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_cht_gauge = {
    .slot = GAUGE_CH_TEMPERATURE,
    .name = "CH Temperature",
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
