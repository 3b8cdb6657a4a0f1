// Orvane cylinder head temperature gauge: one needle pivoted near the bottom, over a short
// arc in degrees Fahrenheit, 0 to 400.
//
// Inputs   token 146 cylinder head temperature  degrees Fahrenheit, shown as it comes
//          token 10  panel lights               non-zero is on
// Shows    cht_degrees, 0 to 400 F              needle 0x1044 over face 0x1043
// Clicks   none; help id 0x30d8 over the whole face
// Failures key 20 zeroes the needle (the host's doing); the face has no list
// Reads    a private variable, cht_degrees_var: the callback works on what it looked up
//          itself and keeps the result in cht_degrees; the needle's own variable
//          (token 146) is left to the host
#include "gauges/engine/ch_temperature.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 cht_max_f = 400.0;
constexpr FLOAT64 cht_min_f = 0.0;
constexpr UINT32 cht_chain_length = 2; // face, needle
constexpr UINT32 cht_lit_count = 2;

constinit MODULE_VAR cht_degrees_var = module_var(VAR_CHT);
constinit FLOAT64 cht_degrees = 0.0;

// Cylinder head temperature as the host gives it, clamped to the dial.
FLOAT64 FSAPI cht_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&cht_degrees_var);
    cht_degrees = cht_degrees_var.var_value.n;
    if (cht_degrees > cht_max_f) cht_degrees = cht_max_f;
    if (cht_degrees < cht_min_f) cht_degrees = cht_min_f;
    return cht_degrees;
}

// Dial points for the needle tip, in stored order (F): even steps over about 70 degrees.
constexpr NONLINEARITY cht_needle_rows[] = {
    {{27, 73}, 0.0, 0.0},    // 0, upper left
    {{50, 63}, 100.0, 0.0},  // 100
    {{75, 60}, 200.0, 0.0},  // 200, straight up
    {{100, 63}, 300.0, 0.0}, // 300
    {{122, 74}, 400.0, 0.0}, // 400, upper right, red mark
};
constinit const NONLINEARITY (&cht_needle_table)[CHT_TABLE_SIZE] =
    pinned<CHT_TABLE_SIZE>(cht_needle_rows);
static_assert(table_runs(cht_needle_rows, cht_min_f, cht_max_f),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<1> cht_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE cht_needle =
    needle(CHT_NEEDLE_BITMAP, {75, 140}, {4, 6}, &cht_gauge, nullptr, cht_failures.records, VAR_CHT,
           cht_needle_rows, cht_needle_cb);

constinit NEXT_LIST<1> cht_face_next = next_list({&cht_needle.header});

constinit ELEMENT_STATIC_IMAGE cht_face =
    static_image(CHT_FACE_BITMAP, {0, 0}, &cht_gauge, cht_face_next.entries, nullptr);

constinit ELEMENT_HEADER* cht_elements[] = {&cht_face.header};

constinit MOUSERECT cht_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x30d8),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR cht_gauge =
    gauge_header<&cht_gauge>("CH Temperature", cht_elements, CHT_FACE_WIDTH_PX, cht_mouse,
                             chain_backlight<cht_lit_count, cht_chain_length>());
