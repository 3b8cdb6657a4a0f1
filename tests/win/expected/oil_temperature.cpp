// Orvane Windows checks: the oil temperature gauge, slot 8: one needle in degrees
// Fahrenheit held to 100..265, from a raw value where 16384 stands for 140 degrees C.
#include "tests/win/expected.h"

namespace {

// Raw to Celsius (times 140, then over 16384), times 9, over 5, plus 32, each step stored,
// then held to the scale.
constexpr FLOAT64 fahrenheit(FLOAT64 raw) {
    FLOAT64 t = raw * 140.0;
    t = t / 16384.0;
    t = t * 9.0;
    t = t / 5.0;
    t = t + 32.0;
    return held(t, 100.0, 265.0);
}

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// Degrees Fahrenheit, clockwise from the lower left. ORDER: stored.
// clang-format off
const NONLINEARITY needle_table[] = {
    {{45, 128}, 100.0, 0.0},  // lower left
    {{15, 86}, 140.0, 0.0},
    {{28, 36}, 180.0, 0.0},
    {{75, 15}, 210.0, 0.0},   // top
    {{121, 37}, 230.0, 0.0},
    {{134, 86}, 250.0, 0.0},
    {{105, 128}, 265.0, 0.0}, // lower right
};
// clang-format on
static_assert(COUNT_OF(needle_table) == 7);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1039, {0, 0}, false),
    needle(1, 0x1040, {75, 75}, {32, 6}, VAR_OIL_TEMPERATURE, needle_table, true),
};
static_assert(COUNT_OF(elements) == 2);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x30f8);
static_assert(COUNT_OF(mouse) == 4);

// ORDER: as run.
const EXPECTED_READING readings[] = {
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 0.0, 100.0),     // 0 C, 32 F
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 4096.0, 100.0),  // 35 C, 95 F
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 8192.0, 158.0),  // 70 C
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 10240.0, 189.5), // 87.5 C
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 12288.0, 221.0), // 105 C
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 16384.0, 265.0), // 140 C, 284 F
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, 9999.0, fahrenheit(9999.0)),
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, -2000.0, 100.0),
    reads(1, FIELD_MAIN, VAR_OIL_TEMPERATURE, not_a_number, not_a_number),
};
static_assert(COUNT_OF(readings) == 9);
static_assert(fahrenheit(8192.0) == 158.0 && fahrenheit(10240.0) == 189.5 &&
              fahrenheit(12288.0) == 221.0 && fahrenheit(16384.0) == 265.0);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1039, 150, 150, 8, "Oil temperature face"},
    {0x1040, 96, 14, 8, "Oil temperature needle"},
};
static_assert(COUNT_OF(bitmaps) == 2);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_NEEDLE, RULE_CLAMP, 100.0, 265.0, scaled_raises,
            (100.0 - 32.0) * 5.0 / 9.0 * 16384.0 / 140.0,
            (265.0 - 32.0) * 5.0 / 9.0 * 16384.0 / 140.0),
};
static_assert(COUNT_OF(hostile_rules) == 1);

} // namespace

const EXPECTED_GAUGE expected_oil_temp_gauge = {
    .slot = GAUGE_OIL_TEMPERATURE,
    .name = "Oil Temperature",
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
