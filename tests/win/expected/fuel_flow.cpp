// Orvane Windows checks: the fuel flow gauge, slot 17 (the last): one needle in gallons
// per hour, held to the dial's 0..30; a flow above 30 stands at the dial's end.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// Gallons per hour, clockwise from just below the left. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{34, 153}, 0.0, 0.0},   // just below the left
    {{36, 94}, 5.0, 0.0},
    {{69, 48}, 10.0, 0.0},
    {{124, 31}, 15.0, 0.0},  // top
    {{178, 48}, 20.0, 0.0},
    {{212, 94}, 25.0, 0.0},
    {{213, 152}, 30.0, 0.0}, // just below the right
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 7);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1067, {0, 0}, false),
    needle(1, 0x1068, {125, 125}, {5, 6}, VAR_FUEL_FLOW, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x30c0);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run. Held to 0..30, the dial's own range: 45 and 160 read 30.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, 200.0, 30.0),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, 160.0, 30.0),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, 45.0, 30.0),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, 30.0, 30.0),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, 8.5, 8.5),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, -3.0, 0.0),
    reads(1, FIELD_MAIN, VAR_FUEL_FLOW, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 8);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1067, 250, 250, 8, "Fuel flow face"},
    {0x1068, 109, 12, 8, "Fuel flow needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
// Fuel flow is held to the dial, 0..30, where its table ends.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 0.0, 30.0, clamp_raises),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_fuel_flow_gauge = {
    .slot = GAUGE_FUEL_FLOW,
    .name = "Fuel Flow",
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
