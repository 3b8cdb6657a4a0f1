// Orvane vertical speed indicator: one needle over a dial in hundreds of feet per minute,
// 2000 down to 2000 up.
//
// Inputs   token 65  vertical speed    1/256 m/s, positive climbing
//          token 10  panel lights      non-zero is on
// Shows    vsi_vertical_speed, -2000 to 2000 ft/min  needle 0x1024 over face 0x1023
// Clicks   none; help id 0x3099 over the whole face
// Failures keys 20 and 19 zero the needle (the host's doing); the face has no list
// Reads    a private variable, vsi_vertical_speed_var: the callback converts what it
//          looked up itself and keeps the result in vsi_vertical_speed; the needle's own
//          variable (token 65) is left to the host
#include "gauges/flight/vertical_speed.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

// 256 x 0.3048 / 60: 1/256 m/s per ft/min (the double nearest 1.30048).
constexpr FLOAT64 vsi_units_per_fpm = 1.30048;
constexpr FLOAT64 vsi_max_fpm = 2000.0;
constexpr FLOAT64 vsi_min_fpm = -2000.0;
constexpr UINT32 vsi_chain_length = 2; // face, needle
constexpr UINT32 vsi_lit_count = 2;

constinit MODULE_VAR vsi_vertical_speed_var = module_var(VAR_VERTICAL_SPEED);
constinit FLOAT64 vsi_vertical_speed = 0.0;

// The host's vertical speed to the dial's feet per minute, clamped to the dial.
FLOAT64 FSAPI vsi_needle_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&vsi_vertical_speed_var);
    vsi_vertical_speed = vsi_vertical_speed_var.var_value.n;
    vsi_vertical_speed = vsi_vertical_speed / vsi_units_per_fpm;
    if (vsi_vertical_speed > vsi_max_fpm) vsi_vertical_speed = vsi_max_fpm;
    if (vsi_vertical_speed < vsi_min_fpm) vsi_vertical_speed = vsi_min_fpm;
    return vsi_vertical_speed;
}

// Dial points for the needle tip, in stored order (ft/min). Zero is due left; climb
// runs clockwise over the top, descent counter-clockwise along the bottom.
// clang-format off
constexpr NONLINEARITY vsi_needle_rows[] = {
    {{212, 135}, -2000.0, 0.0}, // just below three o'clock
    {{183, 192}, -1500.0, 0.0},
    {{109, 213}, -1000.0, 0.0},
    {{50, 174}, -500.0, 0.0},
    {{36, 125}, 0.0, 0.0},      // nine o'clock
    {{51, 76}, 500.0, 0.0},
    {{110, 38}, 1000.0, 0.0},
    {{183, 59}, 1500.0, 0.0},
    {{212, 115}, 2000.0, 0.0},  // just above three o'clock
};
// clang-format on
constinit const NONLINEARITY (&vsi_needle_table)[VSI_TABLE_SIZE] =
    pinned<VSI_TABLE_SIZE>(vsi_needle_rows);
static_assert(table_runs(vsi_needle_rows, vsi_min_fpm, vsi_max_fpm),
              "the table ends where the clamp does");

constexpr FAILURE_LIST<2> vsi_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_VERTICAL_SPEED, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, needle.
constinit ELEMENT_NEEDLE vsi_needle =
    needle(VSI_NEEDLE_BITMAP, {125, 125}, {33, 6}, &vsi_gauge, nullptr, vsi_failures.records,
           VAR_VERTICAL_SPEED, vsi_needle_rows, vsi_needle_cb);

constinit NEXT_LIST<1> vsi_face_next = next_list({&vsi_needle.header});

constinit ELEMENT_STATIC_IMAGE vsi_face =
    static_image(VSI_FACE_BITMAP, {0, 0}, &vsi_gauge, vsi_face_next.entries, nullptr);

constinit ELEMENT_HEADER* vsi_elements[] = {&vsi_face.header};

constinit MOUSERECT vsi_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3099),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR vsi_gauge =
    gauge_header<&vsi_gauge>("Vertical Speed", vsi_elements, VSI_FACE_WIDTH_PX, vsi_mouse,
                             chain_backlight<vsi_lit_count, vsi_chain_length>());
