// Orvane Windows checks: the clock, slot 14: hour, minute and second hands from the
// host's clock as it comes; the tables make the full turn.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// Hours; first and last point the top of the dial. ORDER: stored.
const NONLINEARITY hours_table[] = {
    {{75, 22}, 0.0, 0.0},  // top
    {{127, 74}, 3.0, 0.0}, // right
    {{75, 127}, 6.0, 0.0}, // bottom
    {{22, 74}, 9.0, 0.0},  // left
    {{75, 22}, 12.0, 0.0}, // top again
};
static_assert(COUNT_OF(hours_table) == 5);

// Minutes or seconds, one table for each hand. ORDER: stored.
const NONLINEARITY minutes_table[] = {
    {{75, 22}, 0.0, 0.0},   // top
    {{127, 74}, 15.0, 0.0}, // right
    {{75, 127}, 30.0, 0.0}, // bottom
    {{22, 74}, 45.0, 0.0},  // left
    {{75, 22}, 60.0, 0.0},  // top again
};
static_assert(COUNT_OF(minutes_table) == 5);

// ORDER: depth. The hands have no variable of their own.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1060, {0, 0}, false),
    needle(1, 0x1061, {75, 75}, {4, 4}, VAR_NONE, hours_table, true),    // hour hand
    needle(2, 0x1062, {75, 75}, {4, 4}, VAR_NONE, minutes_table, true),  // minute hand
    needle(3, 0x1063, {75, 75}, {16, 3}, VAR_NONE, minutes_table, true), // second hand
};
static_assert(COUNT_OF(elements) == 4);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x3018);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run. No conversion, no clamp, no reduction modulo 12 or 60.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_CLOCK_HOUR, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_CLOCK_HOUR, 3.0, 3.0),
    reads(1, FIELD_MAIN, VAR_CLOCK_HOUR, 12.0, 12.0),
    reads(1, FIELD_MAIN, VAR_CLOCK_HOUR, 15.0, 15.0),
    reads(1, FIELD_MAIN, VAR_CLOCK_HOUR, 23.0, 23.0),
    reads(2, FIELD_MAIN, VAR_CLOCK_MINUTE, 45.0, 45.0),
    reads(2, FIELD_MAIN, VAR_CLOCK_MINUTE, 60.0, 60.0),
    reads(3, FIELD_MAIN, VAR_CLOCK_SECOND, 30.0, 30.0),
    reads(3, FIELD_MAIN, VAR_CLOCK_SECOND, 59.5, 59.5),
    reads(3, FIELD_MAIN, VAR_CLOCK_SECOND, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 10);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1060, 150, 150, 8, "Clock dial"},
    {0x1061, 47, 9, 8, "Clock hour hand"},
    {0x1062, 61, 9, 8, "Clock minute hand"},
    {0x1063, 83, 7, 8, "Clock second hand"},
};
static_assert(COUNT_OF(bitmaps) == 4);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(2, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(3, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
};
static_assert(COUNT_OF(hostile_rules) == 3);

} // namespace

const EXPECTED_GAUGE expected_clock_gauge = {
    .slot = GAUGE_CLOCK,
    .name = "Clock",
    .width_mm = 150,
    .lit_count = 4,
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
