// Orvane Windows checks: the magnetic compass, slot 13: a card strip (moving image) whose
// X is 360 minus the heading in its own variable, 0 outside 0..360 and for NaN.
#include "tests/win/expected.h"

namespace {

// The card's only key; no panel failure.
const EXPECTED_FAILURE failures[] = {
    {FAIL_COMPASS, FAIL_ACTION_FREEZE},
};
static_assert(COUNT_OF(failures) == 1);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1057, {0, 0}, false), // housing
    moving_image(1, 0x1058, {43, 104}, ranged(VAR_MAGNETIC_HEADING, 0.0, 360.0, true),
                 ranged(VAR_NONE, 0.0, 0.0, true), true), // card strip
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x31b8);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run.
const EXPECTED_READING readings[] = {
    reads_own(1, FIELD_X, 0.0, 360.0),        reads_own(1, FIELD_X, 360.0, 0.0),
    reads_own(1, FIELD_X, 90.0, 270.0),       reads_own(1, FIELD_X, 180.25, 179.75),
    reads_own(1, FIELD_X, 360.5, 0.0), // t = -0.5
    reads_own(1, FIELD_X, -0.5, 0.0),  // t = 360.5
    reads_own(1, FIELD_X, not_a_number, 0.0), reads_nothing(1, FIELD_Y, 1.0),
};
static_assert(COUNT_OF(readings) == 8);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1057, 250, 250, 8, "Magnetic compass housing"},
    {0x1058, 1148, 50, 8, "Magnetic compass card strip"},
    {0x1059, 166, 50, 8, "Magnetic compass card window"},
};
static_assert(COUNT_OF(bitmaps) == 3);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_MOVING_X, RULE_COMPASS, 0.0, 360.0, RAISES_ON_NAN),
    hostile(1, AXIS_MOVING_Y, RULE_ONE, no_range, no_range, RAISES_NOTHING),
};
static_assert(COUNT_OF(hostile_rules) == 2);

} // namespace

const EXPECTED_GAUGE expected_compass_gauge = {
    .slot = GAUGE_WHISKEY_COMPASS,
    .name = "Whiskey Compass",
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
