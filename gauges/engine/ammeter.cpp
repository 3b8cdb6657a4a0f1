// Orvane ammeter: one needle pivoted near the bottom, over a short arc in amperes, 0 to 20.
//
// Inputs   token 762 ammeter current   amperes, shown as it comes (a discharge reads 0)
//          token 10  panel lights      non-zero is on
// Shows    ammeter_amps, 0 to 20 A     needle 0x1046 over face 0x1045
// Clicks   none; help id 0x336b over the whole face
// Failures key 20 zeroes the needle (the host's doing); the face has no list
// Reads    a private variable, ammeter_amps_var: the callback works on what it looked up
//          itself and keeps the result in ammeter_amps; the needle's own variable
//          (token 762) is left to the host
#include "gauges/engine/ammeter.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 ammeter_max_amps = 20.0;
constexpr FLOAT64 ammeter_min_amps = 0.0;
constexpr UINT32 ammeter_chain_length = 2; // face, needle
constexpr UINT32 ammeter_lit_count = 2;

constinit MODULE_VAR ammeter_amps_var = module_var(VAR_AMMETER);
constinit FLOAT64 ammeter_amps = 0.0;

// Current as the host gives it, clamped to the dial.
FLOAT64 FSAPI ammeter_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&ammeter_amps_var);
    ammeter_amps = ammeter_amps_var.var_value.n;
    if (ammeter_amps > ammeter_max_amps) ammeter_amps = ammeter_max_amps;
    if (ammeter_amps < ammeter_min_amps) ammeter_amps = ammeter_min_amps;
    return ammeter_amps;
}

// Dial points for the needle tip, in stored order (A): uneven steps of angle.
constexpr NONLINEARITY ammeter_needle_rows[] = {
    {{27, 81}, 0.0, 0.0},   // 0, upper left
    {{39, 77}, 5.0, 0.0},   // 5, about 9 degrees on
    {{75, 70}, 10.0, 0.0},  // 10, straight up, 30 degrees on
    {{99, 73}, 15.0, 0.0},  // 15, 20 degrees on
    {{123, 82}, 20.0, 0.0}, // 20, upper right, 20 degrees on
};
constinit const NONLINEARITY (&ammeter_needle_table)[AMMETER_TABLE_SIZE] =
    pinned<AMMETER_TABLE_SIZE>(ammeter_needle_rows);
static_assert(table_runs(ammeter_needle_rows, ammeter_min_amps, ammeter_max_amps),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<1> ammeter_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE ammeter_needle =
    needle(AMMETER_NEEDLE_BITMAP, {75, 140}, {4, 5}, &ammeter_gauge, nullptr,
           ammeter_failures.records, VAR_AMMETER, ammeter_needle_rows, ammeter_needle_cb);

constinit NEXT_LIST<1> ammeter_face_next = next_list({&ammeter_needle.header});

constinit ELEMENT_STATIC_IMAGE ammeter_face =
    static_image(AMMETER_FACE_BITMAP, {0, 0}, &ammeter_gauge, ammeter_face_next.entries, nullptr);

constinit ELEMENT_HEADER* ammeter_elements[] = {&ammeter_face.header};

constinit MOUSERECT ammeter_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x336b),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR ammeter_gauge =
    gauge_header<&ammeter_gauge>("Ammeter", ammeter_elements, AMMETER_FACE_WIDTH_PX, ammeter_mouse,
                                 chain_backlight<ammeter_lit_count, ammeter_chain_length>());
