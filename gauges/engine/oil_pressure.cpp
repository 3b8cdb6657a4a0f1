// Orvane oil pressure gauge: one needle pivoted near the bottom, over a short arc 0 to 80.
//
// Inputs   token 148 oil pressure      raw: 16384 stands for 55 on the dial
//          token 10  panel lights      non-zero is on
// Shows    oil_press_reading, 0 to 80  needle 0x1042 over face 0x1041
// Clicks   none; help id 0x3100 over the whole face
// Failures key 20 zeroes the needle (the host's doing); the face has no list
// Reads    a private variable, oil_press_raw_var: the callback works on what it looked up
//          itself and keeps the result in oil_press_reading; the needle's own variable
//          (token 148) is left to the host
#include "gauges/engine/oil_pressure.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 oil_press_raw_per_55 = 16384.0;
constexpr FLOAT64 oil_press_max = 80.0;
constexpr FLOAT64 oil_press_min = 0.0;
constexpr UINT32 oil_press_chain_length = 2; // face, needle
constexpr UINT32 oil_press_lit_count = 2;

constinit MODULE_VAR oil_press_raw_var = module_var(VAR_OIL_PRESSURE);
constinit FLOAT64 oil_press_reading = 0.0;

// Raw oil pressure to the dial's scale, clamped to the dial.
// ORDER: multiply, then divide, each stored, so the result is the same to the bit.
FLOAT64 FSAPI oil_press_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&oil_press_raw_var);
    oil_press_reading = oil_press_raw_var.var_value.n;
    oil_press_reading = oil_press_reading * 55.0;
    oil_press_reading = oil_press_reading / oil_press_raw_per_55;
    if (oil_press_reading > oil_press_max) oil_press_reading = oil_press_max;
    if (oil_press_reading < oil_press_min) oil_press_reading = oil_press_min;
    return oil_press_reading;
}

// Dial points for the needle tip, in stored order: even steps over about 70 degrees.
constexpr NONLINEARITY oil_press_needle_rows[] = {
    {{23, 66}, 0.0, 0.0},   // 0, upper left
    {{48, 55}, 20.0, 0.0},  // 20
    {{75, 51}, 40.0, 0.0},  // 40, straight up
    {{102, 56}, 60.0, 0.0}, // 60
    {{127, 66}, 80.0, 0.0}, // 80, upper right
};
constinit const NONLINEARITY (&oil_press_needle_table)[OIL_PRESS_TABLE_SIZE] =
    pinned<OIL_PRESS_TABLE_SIZE>(oil_press_needle_rows);
static_assert(table_runs(oil_press_needle_rows, oil_press_min, oil_press_max),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<1> oil_press_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE oil_press_needle = needle(
    OIL_PRESS_NEEDLE_BITMAP, {75, 140}, {4, 6}, &oil_press_gauge, nullptr,
    oil_press_failures.records, VAR_OIL_PRESSURE, oil_press_needle_rows, oil_press_needle_cb);

constinit NEXT_LIST<1> oil_press_face_next = next_list({&oil_press_needle.header});

constinit ELEMENT_STATIC_IMAGE oil_press_face = static_image(
    OIL_PRESS_FACE_BITMAP, {0, 0}, &oil_press_gauge, oil_press_face_next.entries, nullptr);

constinit ELEMENT_HEADER* oil_press_elements[] = {&oil_press_face.header};

constinit MOUSERECT oil_press_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3100),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR oil_press_gauge = gauge_header<&oil_press_gauge>(
    "Oil Pressure", oil_press_elements, OIL_PRESS_FACE_WIDTH_PX, oil_press_mouse,
    chain_backlight<oil_press_lit_count, oil_press_chain_length>());
