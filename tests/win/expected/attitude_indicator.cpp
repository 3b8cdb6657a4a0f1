// Orvane Windows checks: the attitude indicator, slot 1: a bank ring and a horizon card
// (sprites) read from their own pitch and bank variables, and a miniature-aircraft bar
// (slider) that the knob raises in five steps kept by the module.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_ATTITUDE, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// ORDER: depth. Every element, the case included, names the failure list.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1002, {0, 0}, true), // case
    sprite(1, 0x1003, {125, 125}, scaled(VAR_NONE, 0.0, false), scaled(VAR_NONE, 0.0, false),
           scaled(VAR_BANK, -1.0, true), 1.0f, 1.0f, true), // bank ring
    sprite(2, 0x1005, {125, 125}, scaled(VAR_NONE, 0.0, false), scaled(VAR_PITCH, 2.5, true),
           scaled(VAR_BANK, -1.0, false), 1.0f, 1.0f, true), // horizon card
    slider(3, 0x1007, {54, 124}, scaled(VAR_NONE, 0.0, true), scaled(VAR_NONE, -4.0, true),
           true),                             // miniature-aircraft bar
    static_image(4, 0x1008, {0, 0}, true),    // pedestal
    static_image(5, 0x1009, {120, 26}, true), // bank pointer
};
static_assert(COUNT_OF(elements) == 6);

enum : UINT32 { KNOB_DOWN = 2, KNOB_UP = 3 }; // mouse indices of the knob's children

// ORDER: stored. The knob's halves leave x 125 to neither; they step the bar, no event.
const EXPECTED_MOUSE mouse[] = {
    parent({0, 0, 0, 0}, 0),
    help(0x3092),
    child({89, 163, 36, 87}, CURSOR_DOWNARROW, 0, 0), // KNOB_DOWN
    child({126, 163, 36, 87}, CURSOR_UPARROW, 0, 0),  // KNOB_UP
    end_parent(),
    end_of_list(),
};
static_assert(COUNT_OF(mouse) == 6);

// ORDER: as run, the first on the freshly loaded module (bar at step 0).
const EXPECTED_READING readings[] = {
    reads_nothing(3, FIELD_Y, 0.0), // bar at step 0 after loading
    reads_nothing(3, FIELD_X, 1.0),
    // Card Y: pitch held to -40..40.
    reads_own(2, FIELD_Y, 55.0, 40.0),
    reads_own(2, FIELD_Y, -55.0, -40.0),
    reads_own(2, FIELD_Y, 40.0, 40.0),
    reads_own(2, FIELD_Y, -40.0, -40.0),
    reads_own(2, FIELD_Y, 12.5, 12.5),
    reads_own(2, FIELD_Y, not_a_number, not_a_number),
    // Ring rotation: bank held to -90..90.
    reads_own(1, FIELD_ROTATION, 120.0, 90.0),
    reads_own(1, FIELD_ROTATION, -135.0, -90.0),
    reads_own(1, FIELD_ROTATION, -90.0, -90.0),
    reads_own(1, FIELD_ROTATION, 90.0, 90.0),
    reads_own(1, FIELD_ROTATION, 30.0, 30.0),
    reads_own(1, FIELD_ROTATION, not_a_number, not_a_number),
    // The bar: down at 0 changes nothing; up six times stops at 5; down six times at 0.
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 0.0),
    after_mouse(KNOB_UP, 3, FIELD_Y, 1.0),
    after_mouse(KNOB_UP, 3, FIELD_Y, 2.0),
    after_mouse(KNOB_UP, 3, FIELD_Y, 3.0),
    after_mouse(KNOB_UP, 3, FIELD_Y, 4.0),
    after_mouse(KNOB_UP, 3, FIELD_Y, 5.0),
    after_mouse(KNOB_UP, 3, FIELD_Y, 5.0),
    reads_nothing(3, FIELD_X, 1.0), // whatever the step
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 4.0),
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 3.0),
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 2.0),
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 1.0),
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 0.0),
    after_mouse(KNOB_DOWN, 3, FIELD_Y, 0.0),
};
static_assert(COUNT_OF(readings) == 28);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1002, 250, 250, 8, "Attitude indicator case"},
    {0x1003, 250, 250, 8, "Attitude indicator bank ring"},
    {0x1004, 250, 250, 8, "Attitude indicator bank ring mask"},
    {0x1005, 250, 400, 8, "Attitude indicator horizon card"},
    {0x1006, 250, 250, 8, "Attitude indicator horizon card mask"},
    {0x1007, 142, 86, 8, "Attitude indicator miniature aircraft"},
    {0x1008, 250, 250, 8, "Attitude indicator pedestal"},
    {0x1009, 15, 15, 8, "Attitude indicator bank pointer"},
};
static_assert(COUNT_OF(bitmaps) == 8);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_SPRITE_0, RULE_CLAMP, -90.0, 90.0, clamp_raises),
    hostile(2, AXIS_SPRITE_Y, RULE_CLAMP, -40.0, 40.0, clamp_raises),
    hostile(3, AXIS_SLIDER_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(3, AXIS_SLIDER_Y, RULE_COUNTER, 0.0, 5.0, RAISES_NOTHING),
};
static_assert(COUNT_OF(hostile_rules) == 4);

} // namespace

const EXPECTED_GAUGE expected_attitude_gauge = {
    .slot = GAUGE_ATTITUDE_INDICATOR,
    .name = "Attitude Indicator",
    .width_mm = 250,
    .lit_count = 6,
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
