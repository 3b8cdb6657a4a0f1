// Orvane Windows checks: the suction gauge, slot 7: one needle in inches of mercury held
// to 0..10; the only gauge whose needle names no failure list.
#include "tests/win/expected.h"

namespace {

// Half a turn clockwise from due left. ORDER: stored.
const NONLINEARITY needle_table[] = {
    {{17, 75}, 0.0, 0.0},   // due left
    {{75, 18}, 5.0, 0.0},   // straight up
    {{132, 75}, 10.0, 0.0}, // due right
};
static_assert(COUNT_OF(needle_table) == 3);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1037, {0, 0}, false),
    needle(1, 0x1038, {75, 75}, {5, 5}, VAR_SUCTION, needle_table, false),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x3081);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_SUCTION, 12.0, 10.0),
    reads(1, FIELD_MAIN, VAR_SUCTION, -1.0, 0.0),
    reads(1, FIELD_MAIN, VAR_SUCTION, 4.5, 4.5),
    reads(1, FIELD_MAIN, VAR_SUCTION, 10.0, 10.0),
    reads(1, FIELD_MAIN, VAR_SUCTION, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_SUCTION, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 6);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1037, 150, 150, 8, "Suction face"},
    {0x1038, 73, 11, 8, "Suction needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 0.0, 10.0, clamp_raises),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_suction_gauge = {
    .slot = GAUGE_SUCTION,
    .name = "Suction",
    .width_mm = 150,
    .lit_count = 2,
    .pre_update_token = VAR_NONE,
    .elements = elements,
    .element_count = COUNT_OF(elements),
    .failures = nullptr,
    .failure_count = 0,
    .mouse = mouse,
    .mouse_count = COUNT_OF(mouse),
    .readings = readings,
    .reading_count = COUNT_OF(readings),
    .bitmaps = bitmaps,
    .bitmap_count = COUNT_OF(bitmaps),
    .hostile = hostile_rules,
    .hostile_count = COUNT_OF(hostile_rules),
};
