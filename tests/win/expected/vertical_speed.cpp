// Orvane Windows checks: the vertical speed indicator, slot 5: one needle in feet per
// minute, from 1/256 metre per second, held to -2000..2000.
#include "tests/win/expected.h"

namespace {

constexpr FLOAT64 units_per_fpm = 1.30048; // 256 x 0.3048 / 60

constexpr FLOAT64 fpm(FLOAT64 host_value) {
    return held(host_value / units_per_fpm, -2000.0, 2000.0);
}

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_VERTICAL_SPEED, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 2);

// Feet per minute; 0 due left, climb clockwise over the top. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{212, 135}, -2000.0, 0.0},
    {{183, 192}, -1500.0, 0.0},
    {{109, 213}, -1000.0, 0.0},
    {{50, 174}, -500.0, 0.0},
    {{36, 125}, 0.0, 0.0},      // due left
    {{51, 76}, 500.0, 0.0},
    {{110, 38}, 1000.0, 0.0},
    {{183, 59}, 1500.0, 0.0},
    {{212, 115}, 2000.0, 0.0},
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 9);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1023, {0, 0}, false),
    needle(1, 0x1024, {125, 125}, {33, 6}, VAR_VERTICAL_SPEED, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x3099);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run. The quotient is stored, then held.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, 1300.48, fpm(1300.48)), // 1000
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, -650.24, fpm(-650.24)), // -500
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, 0.0, 0.0),
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, 2601.0, 2000.0),
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, 2600.96, fpm(2600.96)), // the stop itself
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, -5000.0, -2000.0),
    reads(1, FIELD_MAIN, VAR_VERTICAL_SPEED, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 7);
static_assert(fpm(2601.0) == 2000.0 && fpm(-5000.0) == -2000.0);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1023, 250, 250, 8, "Vertical speed face"},
    {0x1024, 144, 12, 8, "Vertical speed needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, -2000.0, 2000.0, clamp_raises, -2000.0 * 1.30048,
            2000.0 * 1.30048),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_vsi_gauge = {
    .slot = GAUGE_VERTICAL_SPEED,
    .name = "Vertical Speed",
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
