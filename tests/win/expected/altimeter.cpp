// Orvane Windows checks: the altimeter, slot 2: three hands on one altitude in feet, a
// pressure-setting drum (moving image) and a knob that sends the setting's key events.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_ALTIMETER, FAIL_ACTION_FREEZE},
};
static_assert(COUNT_OF(failures) == 2);

// Half a turn each: 0 at the top, the second value at the bottom. ORDER: stored.
const NONLINEARITY ten_thousands_table[] = {
    {{125, 2}, 0.0, 0.0},
    {{125, 241}, 50000.0, 0.0},
};
static_assert(COUNT_OF(ten_thousands_table) == 2);
const NONLINEARITY thousands_table[] = {
    {{125, 2}, 0.0, 0.0},
    {{125, 241}, 5000.0, 0.0},
};
static_assert(COUNT_OF(thousands_table) == 2);
const NONLINEARITY hundreds_table[] = {
    {{125, 2}, 0.0, 0.0},
    {{125, 241}, 500.0, 0.0},
};
static_assert(COUNT_OF(hundreds_table) == 2);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1010, {0, 0}, false), // face
    moving_image(1, 0x1011, {186, 95}, ranged(VAR_NONE, 0.0, 0.0, true),
                 ranged(VAR_KOHLSMAN, 27.99, 32.0, true), true), // pressure-setting drum
    needle(2, 0x1013, {125, 125}, {0, 1}, VAR_ALTITUDE, ten_thousands_table, true),
    needle(3, 0x1014, {125, 125}, {33, 8}, VAR_ALTITUDE, thousands_table, true),
    needle(4, 0x1015, {125, 125}, {33, 5}, VAR_ALTITUDE, hundreds_table, true),
};
static_assert(COUNT_OF(elements) == 5);

// ORDER: stored. In face pixels the knob's parts are x 89..119 and 121..151, y 216..255.
const EXPECTED_MOUSE mouse[] = {
    parent({0, 0, 0, 0}, 0),
    parent({89, 216, 72, 40}, 0), // knob area
    help(0x3053),
    child({0, 0, 31, 40}, CURSOR_DOWNARROW, KEY_KOHLSMAN_DEC, 1),
    child({32, 0, 31, 40}, CURSOR_UPARROW, KEY_KOHLSMAN_INC, 1),
    end_parent(),
    parent({0, 0, 250, 215}, 0), // dial
    help(0x3051),
    end_parent(),
    end_parent(),
    end_of_list(),
};
static_assert(COUNT_OF(mouse) == 11);

// ORDER: as run. The thousands and hundreds hands show what the ten-thousands pointer
// read last; nothing is converted or clamped.
const EXPECTED_READING readings[] = {
    reads_nothing(3, FIELD_MAIN, 0.0), // before the first altitude is read
    reads_nothing(4, FIELD_MAIN, 0.0),
    reads(2, FIELD_MAIN, VAR_ALTITUDE, 12345.0, 12345.0),
    reads_nothing(3, FIELD_MAIN, 12345.0),
    reads_nothing(4, FIELD_MAIN, 12345.0),
    reads(2, FIELD_MAIN, VAR_ALTITUDE, -500.0, -500.0),
    reads_nothing(3, FIELD_MAIN, -500.0),
    reads_nothing(4, FIELD_MAIN, -500.0),
    reads(2, FIELD_MAIN, VAR_ALTITUDE, 150000.0, 150000.0),
    reads_nothing(4, FIELD_MAIN, 150000.0),
    reads(2, FIELD_MAIN, VAR_ALTITUDE, not_a_number, not_a_number),
    reads(1, FIELD_Y, VAR_KOHLSMAN, 29.92, 29.92),
    reads(1, FIELD_Y, VAR_KOHLSMAN, 35.0, 35.0),
    reads(1, FIELD_Y, VAR_KOHLSMAN, 20.0, 20.0),
    reads_nothing(1, FIELD_X, 1.0),
};
static_assert(COUNT_OF(readings) == 15);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1010, 250, 270, 8, "Altimeter face"},
    {0x1011, 34, 460, 8, "Altimeter pressure-setting strip"},
    {0x1012, 41, 47, 8, "Altimeter drum window"},
    {0x1013, 50, 4, 8, "Altimeter ten-thousands pointer"},
    {0x1014, 108, 18, 8, "Altimeter thousands hand"},
    {0x1015, 146, 12, 8, "Altimeter hundreds hand"},
};
static_assert(COUNT_OF(bitmaps) == 6);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_MOVING_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(1, AXIS_MOVING_Y, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(2, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(3, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
    hostile(4, AXIS_NEEDLE, RULE_PASS, no_range, no_range, RAISES_NOTHING),
};
static_assert(COUNT_OF(hostile_rules) == 5);

} // namespace

const EXPECTED_GAUGE expected_altimeter_gauge = {
    .slot = GAUGE_ALTIMETER,
    .name = "Altimeter",
    .width_mm = 250,
    .lit_count = 5,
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
