// Orvane fuel flow gauge: one needle over a dial in gallons per hour, 0 to 30.
//
// Inputs   token 137 fuel flow         gallons per hour, shown as it comes
//          token 10  panel lights      non-zero is on
// Shows    fuel_flow_gph, 0 to 30 gph  needle 0x1068 over face 0x1067
// Clicks   none; help id 0x30c0 over the whole face
// Failures key 20 zeroes the needle (the host's doing); the face has no list
// Reads    a private variable, fuel_flow_gph_var: the callback works on what it looked up
//          itself and keeps the result in fuel_flow_gph; the needle's own variable
//          (token 137) is left to the host
//
// The clamp holds the flow to the dial, 0 to 30: the host carries a needle on past its
// table's last point at the end segment's rate, so a flow above 30 left unclamped would
// swing the needle down across the bottom of the dial towards the 0 mark. Above 30 the
// needle rests on the 30 mark.
#include "gauges/engine/fuel_flow.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 fuel_flow_max_gph = 30.0;
constexpr FLOAT64 fuel_flow_min_gph = 0.0;
constexpr UINT32 fuel_flow_chain_length = 2; // face, needle
constexpr UINT32 fuel_flow_lit_count = 2;

constinit MODULE_VAR fuel_flow_gph_var = module_var(VAR_FUEL_FLOW);
constinit FLOAT64 fuel_flow_gph = 0.0;

// Fuel flow as the host gives it, clamped to the dial.
FLOAT64 FSAPI fuel_flow_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&fuel_flow_gph_var);
    fuel_flow_gph = fuel_flow_gph_var.var_value.n;
    if (fuel_flow_gph > fuel_flow_max_gph) fuel_flow_gph = fuel_flow_max_gph;
    if (fuel_flow_gph < fuel_flow_min_gph) fuel_flow_gph = fuel_flow_min_gph;
    return fuel_flow_gph;
}

// Dial points for the needle tip, in stored order (gph): about 36 degrees apart.
constexpr NONLINEARITY fuel_flow_needle_rows[] = {
    {{34, 153}, 0.0, 0.0},   // 0, just below the left
    {{36, 94}, 5.0, 0.0},    // 5
    {{69, 48}, 10.0, 0.0},   // 10
    {{124, 31}, 15.0, 0.0},  // 15, the top
    {{178, 48}, 20.0, 0.0},  // 20
    {{212, 94}, 25.0, 0.0},  // 25
    {{213, 152}, 30.0, 0.0}, // 30, just below the right
};
constinit const NONLINEARITY (&fuel_flow_needle_table)[FUEL_FLOW_TABLE_SIZE] =
    pinned<FUEL_FLOW_TABLE_SIZE>(fuel_flow_needle_rows);
static_assert(table_runs(fuel_flow_needle_rows, fuel_flow_min_gph, fuel_flow_max_gph),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<1> fuel_flow_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE fuel_flow_needle =
    needle(FUEL_FLOW_NEEDLE_BITMAP, {125, 125}, {5, 6}, &fuel_flow_gauge, nullptr,
           fuel_flow_failures.records, VAR_FUEL_FLOW, fuel_flow_needle_rows, fuel_flow_needle_cb);

constinit NEXT_LIST<1> fuel_flow_face_next = next_list({&fuel_flow_needle.header});

constinit ELEMENT_STATIC_IMAGE fuel_flow_face = static_image(
    FUEL_FLOW_FACE_BITMAP, {0, 0}, &fuel_flow_gauge, fuel_flow_face_next.entries, nullptr);

constinit ELEMENT_HEADER* fuel_flow_elements[] = {&fuel_flow_face.header};

constinit MOUSERECT fuel_flow_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x30c0),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR fuel_flow_gauge = gauge_header<&fuel_flow_gauge>(
    "Fuel Flow", fuel_flow_elements, FUEL_FLOW_FACE_WIDTH_PX, fuel_flow_mouse,
    chain_backlight<fuel_flow_lit_count, fuel_flow_chain_length>());
