// Orvane Windows checks: the tachometer, slot 6: an RPM needle held to 0..3500 and an
// hour meter of five drums (moving images) that turns as a mechanical counter: the tenths
// drum all the time, each drum to its left on its whole digit, carried on by the drum to
// its right while that one stands past 9.
#include "tests/win/expected.h"

namespace {

// The running time over a drum's divisor, then the floating-point remainder by 10 (the
// quotient truncated toward zero, the sign of the dividend).
constexpr FLOAT64 remainder(FLOAT64 seconds, FLOAT64 divisor) {
    return __builtin_fmod(seconds / divisor, 10.0);
}

constexpr FLOAT64 divisors[] = {360.0, 3600.0, 36000.0, 360000.0, 3600000.0};

// Drum `k` (0 tenths .. 4 thousands) at `seconds`: the tenths keep their fraction; a drum
// to their left is its whole digit plus, while its right neighbour stands past 9, that
// neighbour's fraction past 9. A negative time keeps the plain remainder on every drum.
constexpr FLOAT64 drum(FLOAT64 seconds, unsigned k) {
    const FLOAT64 value = remainder(seconds, divisors[k]);
    if (k == 0 || seconds < 0.0) return value;
    const FLOAT64 right = drum(seconds, k - 1);
    const FLOAT64 digit = value - __builtin_fmod(value, 1.0);
    return right > 9.0 ? digit + (right - 9.0) : digit;
}

const EXPECTED_FAILURE failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
};
static_assert(COUNT_OF(failures) == 1);

// RPM; 100 apart between 2000 and 2500, elsewhere 500. ORDER: stored.
// clang-format off
const NONLINEARITY rpm_table[] = {
    {{45, 177}, 0.0, 0.0},     // lower left
    {{31, 135}, 500.0, 0.0},
    {{44, 77}, 1000.0, 0.0},
    {{91, 37}, 1500.0, 0.0},
    {{153, 35}, 2000.0, 0.0},
    {{168, 33}, 2100.0, 0.0},
    {{180, 40}, 2200.0, 0.0},
    {{192, 48}, 2300.0, 0.0},
    {{202, 58}, 2400.0, 0.0},
    {{203, 72}, 2500.0, 0.0},
    {{219, 129}, 3000.0, 0.0},
    {{199, 184}, 3500.0, 0.0}, // lower right
};
// clang-format on
static_assert(COUNT_OF(rpm_table) == 12);

constexpr EXPECTED_AXIS drum_x = ranged(VAR_NONE, 0.0, 0.0, true);
constexpr EXPECTED_AXIS drum_y = ranged(VAR_ENGINE_TIME, 0.0, 10.0, true);

// ORDER: depth.
const EXPECTED_ELEMENT elements[] = {
    static_image(0, 0x1025, {0, 0}, false),                    // face
    moving_image(1, 0x1026, {154, 170}, drum_x, drum_y, true), // tenths
    moving_image(2, 0x1028, {135, 170}, drum_x, drum_y, true), // hours
    moving_image(3, 0x1030, {115, 170}, drum_x, drum_y, true), // tens of hours
    moving_image(4, 0x1032, {94, 170}, drum_x, drum_y, true),  // hundreds of hours
    moving_image(5, 0x1034, {74, 170}, drum_x, drum_y, true),  // thousands of hours
    needle(6, 0x1036, {125, 125}, {12, 9}, VAR_ENGINE_RPM, rpm_table, true),
};
static_assert(COUNT_OF(elements) == 7);

const EXPECTED_MOUSE mouse[] = HELP_ONLY_MOUSE(0x3210);
static_assert(COUNT_OF(mouse) == 4);

enum : UINT32 { TENTHS = 1, HOURS, TENS, HUNDREDS, THOUSANDS };

// The five drums for one running time: the tenths drum reads it, the others share it.
#define HOUR_METER(seconds)                                                                        \
    reads(TENTHS, FIELD_Y, VAR_ENGINE_TIME, seconds, drum(seconds, 0)),                            \
        reads_nothing(HOURS, FIELD_Y, drum(seconds, 1)),                                           \
        reads_nothing(TENS, FIELD_Y, drum(seconds, 2)),                                            \
        reads_nothing(HUNDREDS, FIELD_Y, drum(seconds, 3)),                                        \
        reads_nothing(THOUSANDS, FIELD_Y, drum(seconds, 4))

// ORDER: as run.
const EXPECTED_READING readings[] = {
    reads_nothing(HOURS, FIELD_Y, 0.0), // before the tenths drum first reads the time
    reads_nothing(THOUSANDS, FIELD_Y, 0.0),
    reads(6, FIELD_MAIN, VAR_ENGINE_RPM, 4000.0, 3500.0),
    reads(6, FIELD_MAIN, VAR_ENGINE_RPM, -50.0, 0.0),
    reads(6, FIELD_MAIN, VAR_ENGINE_RPM, 3500.0, 3500.0),
    reads(6, FIELD_MAIN, VAR_ENGINE_RPM, 0.0, 0.0),
    reads(6, FIELD_MAIN, VAR_ENGINE_RPM, 2350.0, 2350.0),
    reads(6, FIELD_MAIN, VAR_ENGINE_RPM, not_a_number, not_a_number),
    HOUR_METER(0.0),
    HOUR_METER(180.0),      // 0.05 hours: 0.5, 0, 0, 0, 0
    HOUR_METER(360.0),      // 1, 0, 0, 0, 0
    HOUR_METER(5400.0),     // 1.5 hours: 5, 1, 0, 0, 0
    HOUR_METER(35820.0),    // 9.95 hours: 9.5, 9.5, 0.5, 0, 0
    HOUR_METER(35996.4),    // 9.999 hours: 9.99, 9.99, 0.99, 0, 0
    HOUR_METER(100000.0),   // 27.78 hours: 7.78, 7, 2, 0, 0, read 0027.8
    HOUR_METER(3599820.0),  // 999.95 hours: 9.5, 9.5, 9.5, 9.5, 0.5
    HOUR_METER(3600000.0),  // 1000 hours: 0, 0, 0, 0, 1
    HOUR_METER(35999820.0), // 9999.95 hours: 9.5 on every drum
    HOUR_METER(36000000.0), // 10,000 hours: 0 on every drum
    HOUR_METER(12345678.9), // a running time with every digit in use: 3429.3
    HOUR_METER(-360.0),     // the sign of the dividend: -1 on the tenths drum
    HOUR_METER(-35820.0),   // -9.95 hours: the plain remainders, -9.5, -9.95, -0.995, ...
    HOUR_METER(not_a_number),
    reads_nothing(TENTHS, FIELD_X, 1.0),
    reads_nothing(HOURS, FIELD_X, 1.0),
    reads_nothing(TENS, FIELD_X, 1.0),
    reads_nothing(HUNDREDS, FIELD_X, 1.0),
    reads_nothing(THOUSANDS, FIELD_X, 1.0),
};
static_assert(COUNT_OF(readings) == 8 + 15 * 5 + 5);
static_assert(drum(360.0, 0) == 1.0 && drum(5400.0, 0) == 5.0 && drum(5400.0, 1) == 1.0);
static_assert(drum(35820.0, 0) == 9.5 && drum(35820.0, 1) == 9.5 && drum(35820.0, 2) == 0.5);
static_assert(drum(35820.0, 3) == 0.0 && drum(35820.0, 4) == 0.0);
static_assert(drum(100000.0, 1) == 7.0 && drum(100000.0, 2) == 2.0 && drum(100000.0, 3) == 0.0);
static_assert(drum(3599820.0, 3) == 9.5 && drum(3599820.0, 4) == 0.5);
static_assert(drum(35999820.0, 4) == 9.5 && drum(36000000.0, 4) == 0.0);
static_assert(drum(3600000.0, 4) == 1.0 && drum(3600000.0, 3) == 0.0);
static_assert(drum(12345678.9, 1) == 9.0 && drum(12345678.9, 2) == 2.0);
static_assert(drum(12345678.9, 3) == 4.0 && drum(12345678.9, 4) == 3.0);
static_assert(drum(-360.0, 0) == -1.0 && drum(-5400.0, 1) == -1.5);

// ORDER: ascending id.
const EXPECTED_BITMAP bitmaps[] = {
    {0x1025, 250, 250, 8, "Tachometer face"},
    {0x1026, 16, 264, 8, "Tachometer tenths strip"},
    {0x1027, 16, 25, 8, "Tachometer tenths window"},
    {0x1028, 16, 264, 8, "Tachometer hours strip"},
    {0x1029, 16, 25, 8, "Tachometer hours window"},
    {0x1030, 16, 264, 8, "Tachometer tens strip"},
    {0x1031, 16, 25, 8, "Tachometer tens window"},
    {0x1032, 16, 264, 8, "Tachometer hundreds strip"},
    {0x1033, 16, 25, 8, "Tachometer hundreds window"},
    {0x1034, 16, 264, 8, "Tachometer thousands strip"},
    {0x1035, 16, 25, 8, "Tachometer thousands window"},
    {0x1036, 121, 19, 8, "Tachometer needle"},
};
static_assert(COUNT_OF(bitmaps) == 12);

// Under hostile host values: each value callback's rule. ORDER: any.
const EXPECTED_HOSTILE hostile_rules[] = {
    hostile(1, AXIS_MOVING_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(1, AXIS_MOVING_Y, RULE_REMAINDER, -10.0, 10.0, RAISES_ON_INFINITE),
    hostile(2, AXIS_MOVING_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(2, AXIS_MOVING_Y, RULE_REMAINDER, -10.0, 10.0, RAISES_ON_INFINITE),
    hostile(3, AXIS_MOVING_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(3, AXIS_MOVING_Y, RULE_REMAINDER, -10.0, 10.0, RAISES_ON_INFINITE),
    hostile(4, AXIS_MOVING_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(4, AXIS_MOVING_Y, RULE_REMAINDER, -10.0, 10.0, RAISES_ON_INFINITE),
    hostile(5, AXIS_MOVING_X, RULE_ONE, no_range, no_range, RAISES_NOTHING),
    hostile(5, AXIS_MOVING_Y, RULE_REMAINDER, -10.0, 10.0, RAISES_ON_INFINITE),
    hostile(6, AXIS_NEEDLE, RULE_CLAMP, 0.0, 3500.0, clamp_raises),
};
static_assert(COUNT_OF(hostile_rules) == 11);

} // namespace

const EXPECTED_GAUGE expected_tach_gauge = {
    .slot = GAUGE_TACHOMETER,
    .name = "Tachometer",
    .width_mm = 250,
    .lit_count = 7,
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
