// Orvane Windows checks: the turn coordinator, slot 4: a ball (slider) on its own
// variable and a miniature aircraft (sprite, 0.65 texture scale, texture centre outside
// its texture) turned by the turn rate held to -900..900.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_TURN_COORDINATOR, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1019, {0, 0}, false), // face
    slider(1, 0x1020, {113, 163}, scaled(VAR_TURN_BALL, 0.35, false), scaled(VAR_NONE, 0.0, false),
           true), // ball
    sprite(2, 0x1021, {122, 121}, scaled(VAR_NONE, 0.0, false), scaled(VAR_NONE, 0.0, false),
           scaled(VAR_TURN_RATE, -0.03, true), 1.0f, 0.65f, true), // miniature aircraft
};
static_assert(COUNT_OF(elements) == 3);

// ORDER: stored. No end of the outer parent: the end of list follows the second area.
const EXPECTED_MOUSE mouse[] = {
    parent({0, 0, 0, 0}, 0),
    parent({0, 147, 250, 103}, 0), // lower part, the ball
    help(0x3279),
    end_parent(),
    parent({0, 0, 250, 146}, 0), // upper part, the aircraft
    help(0x3090),
    end_parent(),
    end_of_list(),
};
static_assert(COUNT_OF(mouse) == 8);

// ORDER: as run.
const EXPECTED_READING readings[] = {
    reads(2, FIELD_ROTATION, VAR_TURN_RATE, 1200.0, 900.0),
    reads(2, FIELD_ROTATION, VAR_TURN_RATE, -1200.0, -900.0),
    reads(2, FIELD_ROTATION, VAR_TURN_RATE, 900.0, 900.0),
    reads(2, FIELD_ROTATION, VAR_TURN_RATE, -900.0, -900.0),
    reads(2, FIELD_ROTATION, VAR_TURN_RATE, -450.0, -450.0),
    reads(2, FIELD_ROTATION, VAR_TURN_RATE, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 6);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1019, 250, 250, 8, "Turn coordinator face"},
    {0x1020, 22, 27, 8, "Turn coordinator ball"},
    {0x1021, 166, 37, 8, "Turn coordinator miniature aircraft"},
    {0x1022, 250, 250, 8, "Turn coordinator aircraft mask"},
};
static_assert(COUNT_OF(bitmaps) == 4);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(2, AXIS_SPRITE_0, RULE_CLAMP, -900.0, 900.0, clamp_raises),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_turn_coordinator_gauge = {
    .slot = GAUGE_TURN_COORDINATOR,
    .name = "Turn Coordinator",
    .width_mm = 250,
    .lit_count = 3,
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
