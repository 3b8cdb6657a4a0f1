// Orvane tachometer and hour meter: one needle over a dial in hundreds of RPM, 0 to
// 3500, and five drums counting the engine's running time from 0000.0 to 9999.9 hours.
//
// Inputs   token 390  engine speed         revolutions per minute
//          token 607  engine running time  seconds
//          token 10   panel lights         non-zero is on
// Shows    tach_rpm, 0 to 3500 RPM          needle 0x1036 over face 0x1025
//          tach_tenths .. tach_thousands    one digit position each, below 10 in
//                                           magnitude: drums 0x1026 (tenths, white),
//                                           0x1028, 0x1030, 0x1032, 0x1034. A mechanical
//                                           counter: the tenths turn all the time, every
//                                           drum above stands on its whole digit and turns
//                                           only while the one to its right rolls 9 to 0
// Clicks   none; help id 0x3210 over the whole face
// Failures key 20 zeroes the needle and the five drums (the host's doing); the face has
//          no list
// Reads    private variables: tach_rpm_var by the needle; tach_engine_time_var, looked
//          up once a cycle by the tenths drum, drawn first of the drums, whose reading
//          the other four share. The elements' own variables are left to the host.
#include "gauges/engine/tachometer.h"

#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

#if defined(_WIN32)
// The C library's floating-point remainder, called through the import table of
// msvcrt.dll: the module carries no C runtime of its own.
extern "C" __declspec(dllimport) double __cdecl fmod(double x, double y);
#else
#include <math.h>
#endif

constexpr FLOAT64 tach_max_rpm = 3500.0;
constexpr FLOAT64 tach_min_rpm = 0.0;
constexpr FLOAT64 tach_digits = 10.0;    // each drum counts one decimal digit
constexpr FLOAT64 tach_carry_from = 9.0; // a drum past this turns the one to its left
constexpr UINT32 tach_chain_length = 7;  // face, five drums, needle
constexpr UINT32 tach_lit_count = 7;

// Seconds per unit of each drum's digit.
constexpr FLOAT64 tach_tenths_s = 360.0;
constexpr FLOAT64 tach_hours_s = 3600.0;
constexpr FLOAT64 tach_tens_s = 36000.0;
constexpr FLOAT64 tach_hundreds_s = 360000.0;
constexpr FLOAT64 tach_thousands_s = 3600000.0;

constinit MODULE_VAR tach_rpm_var = module_var(VAR_ENGINE_RPM);
constinit MODULE_VAR tach_engine_time_var = module_var(VAR_ENGINE_TIME);
constinit FLOAT64 tach_rpm = 0.0;
constinit FLOAT64 tach_engine_time = 0.0;
constinit FLOAT64 tach_tenths = 0.0;
constinit FLOAT64 tach_hours = 0.0;
constinit FLOAT64 tach_tens = 0.0;
constinit FLOAT64 tach_hundreds = 0.0;
constinit FLOAT64 tach_thousands = 0.0;

// Engine speed for the needle, clamped to the dial.
FLOAT64 FSAPI tach_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&tach_rpm_var);
    tach_rpm = tach_rpm_var.var_value.n;
    if (tach_rpm > tach_max_rpm) tach_rpm = tach_max_rpm;
    if (tach_rpm < tach_min_rpm) tach_rpm = tach_min_rpm;
    return tach_rpm;
}

// The tenths drum reads the running time for all five: it is drawn first, and it turns
// all the time, its fraction kept.
FLOAT64 FSAPI tach_tenths_drum_cb(ELEMENT_MOVING_IMAGE* /*element*/) {
    lookup_var(&tach_engine_time_var);
    tach_engine_time = tach_engine_time_var.var_value.n;
    tach_tenths = tach_engine_time / tach_tenths_s;
    tach_tenths = fmod(tach_tenths, tach_digits);
    return tach_tenths;
}

// A drum above the tenths, `divisor_s` seconds to its digit: the whole digit of the
// running time, turned on toward the next by the fraction of the drum to its right
// while that one stands past 9, as the teeth of a counter carry. The chain draws the
// drums right to left, so `right` is the neighbour's value of this same cycle. The
// digit is the value less its remainder by 1: no rounding routine is imported. No
// engine runs backwards; a negative running time keeps the plain remainder. Both tests
// are quiet comparisons, so a running time that is not a number passes through as NaN
// and raises nothing, as the remainder alone did.
static FLOAT64 tach_carry_drum(FLOAT64 divisor_s, FLOAT64 right) {
    FLOAT64 value = tach_engine_time / divisor_s;
    value = fmod(value, tach_digits);
    if (__builtin_isless(tach_engine_time, 0.0)) return value;
    value = value - fmod(value, 1.0);
    if (__builtin_isgreater(right, tach_carry_from)) value = value + (right - tach_carry_from);
    return value;
}

FLOAT64 FSAPI tach_hours_drum_cb(ELEMENT_MOVING_IMAGE* /*element*/) {
    tach_hours = tach_carry_drum(tach_hours_s, tach_tenths);
    return tach_hours;
}

FLOAT64 FSAPI tach_tens_drum_cb(ELEMENT_MOVING_IMAGE* /*element*/) {
    tach_tens = tach_carry_drum(tach_tens_s, tach_hours);
    return tach_tens;
}

FLOAT64 FSAPI tach_hundreds_drum_cb(ELEMENT_MOVING_IMAGE* /*element*/) {
    tach_hundreds = tach_carry_drum(tach_hundreds_s, tach_tens);
    return tach_hundreds;
}

FLOAT64 FSAPI tach_thousands_drum_cb(ELEMENT_MOVING_IMAGE* /*element*/) {
    tach_thousands = tach_carry_drum(tach_thousands_s, tach_hundreds);
    return tach_thousands;
}

// Every drum's X: the strips are as wide as their windows and never move sideways.
FLOAT64 FSAPI tach_drum_x_cb(ELEMENT_MOVING_IMAGE* /*element*/) { return 1.0; }

// Dial points for the needle tip, in stored order (RPM): clockwise from the lower left,
// over the top, to the lower right; 100 RPM apart from 2000 to 2500, 500 elsewhere.
// clang-format off
constexpr NONLINEARITY tach_needle_rows[] = {
    {{45, 177}, 0.0, 0.0},     // lower left
    {{31, 135}, 500.0, 0.0},
    {{44, 77}, 1000.0, 0.0},
    {{91, 37}, 1500.0, 0.0},
    {{153, 35}, 2000.0, 0.0},
    {{168, 33}, 2100.0, 0.0},
    {{180, 40}, 2200.0, 0.0},  // green arc from here
    {{192, 48}, 2300.0, 0.0},
    {{202, 58}, 2400.0, 0.0},
    {{203, 72}, 2500.0, 0.0},  // to here
    {{219, 129}, 3000.0, 0.0},
    {{199, 184}, 3500.0, 0.0}, // lower right
};
// clang-format on
constinit const NONLINEARITY (&tach_needle_table)[TACH_TABLE_SIZE] =
    pinned<TACH_TABLE_SIZE>(tach_needle_rows);
static_assert(table_runs(tach_needle_rows, tach_min_rpm, tach_max_rpm),
              "the table ends where the clamp does");

// One list for the needle and the five drums.
constexpr FAILURE_LIST<1> tach_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, drums from tenths to thousands, needle.
constinit ELEMENT_NEEDLE tach_needle =
    needle(TACH_NEEDLE_BITMAP, {125, 125}, {12, 9}, &tach_gauge, nullptr, tach_failures.records,
           VAR_ENGINE_RPM, tach_needle_rows, tach_needle_cb);

// A drum: the strip at its window's corner, X fixed, Y the digit position 0 to 10.
constexpr ELEMENT_MOVING_IMAGE tach_drum(UINT32 strip, PIXPOINT window, ELEMENT_HEADER** next,
                                         MOVING_UPDATE_CALLBACK digit) {
    return {
        element_header(ELEMENT_TYPE_MOVING_IMAGE, strip, window, {0, 0}, &tach_gauge, next,
                       tach_failures.records),
        module_var(VAR_NONE),
        0.0,
        0.0,
        tach_drum_x_cb,
        module_var(VAR_ENGINE_TIME),
        0.0,
        tach_digits,
        digit,
    };
}

constinit NEXT_LIST<1> tach_thousands_next = next_list({&tach_needle.header});
constinit ELEMENT_MOVING_IMAGE tach_thousands_drum = tach_drum(
    TACH_THOUSANDS_STRIP_BITMAP, {74, 170}, tach_thousands_next.entries, tach_thousands_drum_cb);
constinit NEXT_LIST<1> tach_hundreds_next = next_list({&tach_thousands_drum.header});
constinit ELEMENT_MOVING_IMAGE tach_hundreds_drum = tach_drum(
    TACH_HUNDREDS_STRIP_BITMAP, {94, 170}, tach_hundreds_next.entries, tach_hundreds_drum_cb);
constinit NEXT_LIST<1> tach_tens_next = next_list({&tach_hundreds_drum.header});
constinit ELEMENT_MOVING_IMAGE tach_tens_drum =
    tach_drum(TACH_TENS_STRIP_BITMAP, {115, 170}, tach_tens_next.entries, tach_tens_drum_cb);
constinit NEXT_LIST<1> tach_hours_next = next_list({&tach_tens_drum.header});
constinit ELEMENT_MOVING_IMAGE tach_hours_drum =
    tach_drum(TACH_HOURS_STRIP_BITMAP, {135, 170}, tach_hours_next.entries, tach_hours_drum_cb);
constinit NEXT_LIST<1> tach_tenths_next = next_list({&tach_hours_drum.header});
constinit ELEMENT_MOVING_IMAGE tach_tenths_drum =
    tach_drum(TACH_TENTHS_STRIP_BITMAP, {154, 170}, tach_tenths_next.entries, tach_tenths_drum_cb);

constinit NEXT_LIST<1> tach_face_next = next_list({&tach_tenths_drum.header});

constinit ELEMENT_STATIC_IMAGE tach_face =
    static_image(TACH_FACE_BITMAP, {0, 0}, &tach_gauge, tach_face_next.entries, nullptr);

constinit ELEMENT_HEADER* tach_elements[] = {&tach_face.header};

constinit MOUSERECT tach_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3210),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR tach_gauge =
    gauge_header<&tach_gauge>("Tachometer", tach_elements, TACH_FACE_WIDTH_PX, tach_mouse,
                              chain_backlight<tach_lit_count, tach_chain_length>());
