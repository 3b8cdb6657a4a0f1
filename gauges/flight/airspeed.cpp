// Orvane airspeed indicator: one needle over a dial in miles per hour, 0 to 160.
//
// Inputs   token 61  airspeed          knots
//          token 10  panel lights      non-zero is on
// Shows    airspeed_mph, 0 to 160 mph  needle 0x1001 over face 0x1000
// Clicks   none; help id 0x333a over the whole face
// Failures keys 20 and 6 zero the needle (the host's doing); the face has no list
// Reads    a private variable, airspeed_knots_var: the callback converts what it looked
//          up itself and keeps the result in airspeed_mph; the needle's own variable
//          (token 61, knots) is left to the host
#include "gauges/flight/airspeed.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 airspeed_mph_per_kt = 1.1507;
constexpr FLOAT64 airspeed_max_mph = 160.0;
constexpr FLOAT64 airspeed_min_mph = 0.0;
constexpr UINT32 airspeed_chain_length = 2; // face, needle
constexpr UINT32 airspeed_lit_count = 2;

constinit MODULE_VAR airspeed_knots_var = module_var(VAR_AIRSPEED);
constinit FLOAT64 airspeed_mph = 0.0;

// Airspeed in knots to the dial's miles per hour, clamped to the dial.
FLOAT64 FSAPI airspeed_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&airspeed_knots_var);
    airspeed_mph = airspeed_knots_var.var_value.n * airspeed_mph_per_kt;
    if (airspeed_mph > airspeed_max_mph) airspeed_mph = airspeed_max_mph;
    if (airspeed_mph < airspeed_min_mph) airspeed_mph = airspeed_min_mph;
    return airspeed_mph;
}

// Dial points for the needle tip, in stored order (mph).
constexpr NONLINEARITY airspeed_needle_rows[] = {
    {{125, 29}, 0.0, 0.0},    // 0, straight up
    {{162, 36}, 30.0, 0.0},   // 30
    {{182, 48}, 40.0, 0.0},   // 40, first numeral
    {{216, 98}, 60.0, 0.0},   // 60
    {{208, 171}, 80.0, 0.0},  // 80
    {{144, 218}, 100.0, 0.0}, // 100, six o'clock
    {{59, 194}, 120.0, 0.0},  // 120
    {{30, 115}, 140.0, 0.0},  // 140, nine o'clock
    {{79, 40}, 160.0, 0.0},   // 160, red line
};
constinit const NONLINEARITY (&airspeed_needle_table)[AIRSPEED_TABLE_SIZE] =
    pinned<AIRSPEED_TABLE_SIZE>(airspeed_needle_rows);
static_assert(table_runs(airspeed_needle_rows, airspeed_min_mph, airspeed_max_mph),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<2> airspeed_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_AIRSPEED, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE airspeed_needle =
    needle(AIRSPEED_NEEDLE_BITMAP, {125, 125}, {33, 6}, &airspeed_gauge, nullptr,
           airspeed_failures.records, VAR_AIRSPEED, airspeed_needle_rows, airspeed_needle_cb);

constinit NEXT_LIST<1> airspeed_face_next = next_list({&airspeed_needle.header});

constinit ELEMENT_STATIC_IMAGE airspeed_face = static_image(
    AIRSPEED_FACE_BITMAP, {0, 0}, &airspeed_gauge, airspeed_face_next.entries, nullptr);

constinit ELEMENT_HEADER* airspeed_elements[] = {&airspeed_face.header};

constinit MOUSERECT airspeed_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x333a),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR airspeed_gauge = gauge_header<&airspeed_gauge>(
    "Airspeed", airspeed_elements, AIRSPEED_FACE_WIDTH_PX, airspeed_mouse,
    chain_backlight<airspeed_lit_count, airspeed_chain_length>());
