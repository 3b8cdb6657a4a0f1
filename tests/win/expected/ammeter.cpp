// Orvane Windows checks: the ammeter, slot 11: one needle in amperes held to 0..20.
#include "tests/win/expected.h"

namespace {

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// Amperes, in uneven steps seen from the pivot near the bottom. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{27, 81}, 0.0, 0.0},   // upper left
    {{39, 77}, 5.0, 0.0},
    {{75, 70}, 10.0, 0.0},  // straight up
    {{99, 73}, 15.0, 0.0},
    {{123, 82}, 20.0, 0.0}, // upper right
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 5);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1045, {0, 0}, false),
    needle(1, 0x1046, {75, 140}, {4, 5}, VAR_AMMETER, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x336b);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run. A negative current reads 0.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_AMMETER, 25.0, 20.0),
    reads(1, FIELD_MAIN, VAR_AMMETER, -8.0, 0.0),
    reads(1, FIELD_MAIN, VAR_AMMETER, 12.5, 12.5),
    reads(1, FIELD_MAIN, VAR_AMMETER, 20.0, 20.0),
    reads(1, FIELD_MAIN, VAR_AMMETER, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_AMMETER, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 6);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1045, 150, 150, 8, "Ammeter face"},
    {0x1046, 79, 11, 8, "Ammeter needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 0.0, 20.0, clamp_raises),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_ammeter_gauge = {
    .slot = GAUGE_AMMETER,
    .name = "Ammeter",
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
