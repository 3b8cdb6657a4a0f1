// Orvane oil temperature gauge: one needle over a dial in degrees Fahrenheit, 100 to 265.
//
// Inputs   token 147 oil temperature   raw: 16384 stands for 140 degrees Celsius
//          token 10  panel lights      non-zero is on
// Shows    oil_temp_degrees, 100 to 265 F  needle 0x1040 over face 0x1039
// Clicks   none; help id 0x30f8 over the whole face
// Failures key 20 zeroes the needle (the host's doing); the face has no list
// Reads    a private variable, oil_temp_raw_var: the callback works on what it looked up
//          itself and keeps the result in oil_temp_degrees; the needle's own variable
//          (token 147) is left to the host
#include "gauges/engine/oil_temperature.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 oil_temp_raw_per_140_c = 16384.0;
constexpr FLOAT64 oil_temp_max_f = 265.0;
constexpr FLOAT64 oil_temp_min_f = 100.0;
constexpr UINT32 oil_temp_chain_length = 2; // face, needle
constexpr UINT32 oil_temp_lit_count = 2;

constinit MODULE_VAR oil_temp_raw_var = module_var(VAR_OIL_TEMPERATURE);
constinit FLOAT64 oil_temp_degrees = 0.0;

// Raw oil temperature to degrees Celsius, then Fahrenheit, clamped to the dial.
// ORDER: each step is stored before the next, so the result is the same to the bit.
FLOAT64 FSAPI oil_temp_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&oil_temp_raw_var);
    oil_temp_degrees = oil_temp_raw_var.var_value.n;
    oil_temp_degrees = oil_temp_degrees * 140.0;
    oil_temp_degrees = oil_temp_degrees / oil_temp_raw_per_140_c; // degrees Celsius
    oil_temp_degrees = oil_temp_degrees * 9.0;
    oil_temp_degrees = oil_temp_degrees / 5.0;
    oil_temp_degrees = oil_temp_degrees + 32.0; // degrees Fahrenheit
    if (oil_temp_degrees > oil_temp_max_f) oil_temp_degrees = oil_temp_max_f;
    if (oil_temp_degrees < oil_temp_min_f) oil_temp_degrees = oil_temp_min_f;
    return oil_temp_degrees;
}

// Dial points for the needle tip, in stored order (F): even steps of angle, uneven of value.
constexpr NONLINEARITY oil_temp_needle_rows[] = {
    {{45, 128}, 100.0, 0.0},  // 100, lower left
    {{15, 86}, 140.0, 0.0},   // 140
    {{28, 36}, 180.0, 0.0},   // 180
    {{75, 15}, 210.0, 0.0},   // 210, straight up
    {{121, 37}, 230.0, 0.0},  // 230
    {{134, 86}, 250.0, 0.0},  // 250
    {{105, 128}, 265.0, 0.0}, // 265, lower right
};
constinit const NONLINEARITY (&oil_temp_needle_table)[OIL_TEMP_TABLE_SIZE] =
    pinned<OIL_TEMP_TABLE_SIZE>(oil_temp_needle_rows);
static_assert(table_runs(oil_temp_needle_rows, oil_temp_min_f, oil_temp_max_f),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<1> oil_temp_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE oil_temp_needle = needle(
    OIL_TEMP_NEEDLE_BITMAP, {75, 75}, {32, 6}, &oil_temp_gauge, nullptr, oil_temp_failures.records,
    VAR_OIL_TEMPERATURE, oil_temp_needle_rows, oil_temp_needle_cb);

constinit NEXT_LIST<1> oil_temp_face_next = next_list({&oil_temp_needle.header});

constinit ELEMENT_STATIC_IMAGE oil_temp_face = static_image(
    OIL_TEMP_FACE_BITMAP, {0, 0}, &oil_temp_gauge, oil_temp_face_next.entries, nullptr);

constinit ELEMENT_HEADER* oil_temp_elements[] = {&oil_temp_face.header};

constinit MOUSERECT oil_temp_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x30f8),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR oil_temp_gauge = gauge_header<&oil_temp_gauge>(
    "Oil Temperature", oil_temp_elements, OIL_TEMP_FACE_WIDTH_PX, oil_temp_mouse,
    chain_backlight<oil_temp_lit_count, oil_temp_chain_length>());
