// Orvane suction gauge: one needle over a half-circle scale in inches of mercury, 0 to 10.
//
// Inputs   token 353 suction           inches of mercury, shown as it comes
//          token 10  panel lights      non-zero is on
// Shows    suction_inhg, 0 to 10 inHg  needle 0x1038 over face 0x1037
// Clicks   none; help id 0x3081 over the whole face
// Failures none: neither element names a failure list
// Reads    a private variable, suction_inhg_var: the callback works on what it looked up
//          itself and keeps the result in suction_inhg; the needle's own variable
//          (token 353) is left to the host
#include "gauges/engine/suction.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 suction_max_inhg = 10.0;
constexpr FLOAT64 suction_min_inhg = 0.0;
constexpr UINT32 suction_chain_length = 2; // face, needle
constexpr UINT32 suction_lit_count = 2;

constinit MODULE_VAR suction_inhg_var = module_var(VAR_SUCTION);
constinit FLOAT64 suction_inhg = 0.0;

// Suction as the host gives it, clamped to the scale.
FLOAT64 FSAPI suction_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&suction_inhg_var);
    suction_inhg = suction_inhg_var.var_value.n;
    if (suction_inhg > suction_max_inhg) suction_inhg = suction_max_inhg;
    if (suction_inhg < suction_min_inhg) suction_inhg = suction_min_inhg;
    return suction_inhg;
}

// Dial points for the needle tip, in stored order (inHg): a half turn clockwise.
constexpr NONLINEARITY suction_needle_rows[] = {
    {{17, 75}, 0.0, 0.0},   // 0, due left of the pivot
    {{75, 18}, 5.0, 0.0},   // 5, straight up
    {{132, 75}, 10.0, 0.0}, // 10, due right
};
constinit const NONLINEARITY (&suction_needle_table)[SUCTION_TABLE_SIZE] =
    pinned<SUCTION_TABLE_SIZE>(suction_needle_rows);
static_assert(table_runs(suction_needle_rows, suction_min_inhg, suction_max_inhg),
              "the table ends where the clamp does");

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE suction_needle =
    needle(SUCTION_NEEDLE_BITMAP, {75, 75}, {5, 5}, &suction_gauge, nullptr, nullptr, VAR_SUCTION,
           suction_needle_rows, suction_needle_cb);

constinit NEXT_LIST<1> suction_face_next = next_list({&suction_needle.header});

constinit ELEMENT_STATIC_IMAGE suction_face =
    static_image(SUCTION_FACE_BITMAP, {0, 0}, &suction_gauge, suction_face_next.entries, nullptr);

constinit ELEMENT_HEADER* suction_elements[] = {&suction_face.header};

constinit MOUSERECT suction_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3081),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR suction_gauge =
    gauge_header<&suction_gauge>("Suction", suction_elements, SUCTION_FACE_WIDTH_PX, suction_mouse,
                                 chain_backlight<suction_lit_count, suction_chain_length>());
