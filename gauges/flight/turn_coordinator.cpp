// Orvane turn coordinator: a miniature aircraft, seen from behind, tilts with the rate of
// turn; a ball slides sideways in a glass tube below it.
//
// Inputs   token 70  turn rate         host units, read by turn_aircraft_cb
//          token 69  ball              host units, the ball's own X variable (host alone)
//          token 10  panel lights      non-zero is on
// Shows    aircraft 0x1021 turned by turn_rate (held to -900..900) x -0.03 degrees
//          ball 0x1020 slid sideways by the ball value x 0.35 px
// Clicks   none; help id 0x3090 over the upper part (aircraft), 0x3279 over the lower
//          part (ball)
// Failures keys 20 and 18 zero the ball and the aircraft (the host's doing); the face
//          has no list
// Reads    the aircraft: a private variable, turn_rate_var, looked up by its callback,
//          which keeps the clamped rate in turn_rate; the aircraft's own rotation
//          variable (token 70) is left to the host. The ball: no callback, the host
//          moves it by its own X variable as it comes.
#include "gauges/flight/turn_coordinator.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 turn_max_rate = 900.0;
constexpr FLOAT64 turn_min_rate = -900.0;
constexpr FLOAT64 turn_rotation_per_rate = -0.03;
constexpr FLOAT64 turn_ball_px_per_unit = 0.35;
constexpr FLOAT32 turn_aircraft_texture_scale_y = 0.65f;
constexpr UINT32 turn_chain_length = 3; // face, ball, aircraft
constexpr UINT32 turn_lit_count = 3;

constinit MODULE_VAR turn_rate_var = module_var(VAR_TURN_RATE);
constinit FLOAT64 turn_rate = 0.0;

// Turn rate, held to the aircraft's travel.
FLOAT64 FSAPI turn_aircraft_cb(ELEMENT_SPRITE* /*element*/) {
    lookup_var(&turn_rate_var);
    turn_rate = turn_rate_var.var_value.n;
    if (turn_rate > turn_max_rate) turn_rate = turn_max_rate;
    if (turn_rate < turn_min_rate) turn_rate = turn_min_rate;
    return turn_rate;
}

constexpr FAILURE_LIST<2> turn_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_TURN_COORDINATOR, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, ball, aircraft.
constinit ELEMENT_SPRITE turn_aircraft = {
    element_header(ELEMENT_TYPE_SPRITE, TURN_AIRCRAFT_BITMAP, {0, 0}, {122, 121},
                   &turn_coordinator_gauge, nullptr, turn_failures.records),
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_TURN_RATE),
    turn_rotation_per_rate,
    turn_aircraft_cb,
    1.0f,
    turn_aircraft_texture_scale_y,
};

constinit NEXT_LIST<1> turn_ball_next = next_list({&turn_aircraft.header});

constinit ELEMENT_SLIDER turn_ball = {
    element_header(ELEMENT_TYPE_SLIDER, TURN_BALL_BITMAP, {113, 163}, {0, 0},
                   &turn_coordinator_gauge, turn_ball_next.entries, turn_failures.records),
    module_var(VAR_TURN_BALL),
    turn_ball_px_per_unit,
    nullptr, // the host moves the ball by its own variable
    module_var(VAR_NONE),
    0.0,
    nullptr,
};

constinit NEXT_LIST<1> turn_face_next = next_list({&turn_ball.header});

constinit ELEMENT_STATIC_IMAGE turn_face = static_image(
    TURN_FACE_BITMAP, {0, 0}, &turn_coordinator_gauge, turn_face_next.entries, nullptr);

constinit ELEMENT_HEADER* turn_elements[] = {&turn_face.header};

// Two help areas and no click: the ball below row 146, the aircraft above it. The outer
// area has no end record of its own: the list ends after the upper area.
constinit MOUSERECT turn_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_parent({0, 147, 250, 103}, 0),
    mouse_help(0x3279),
    mouse_end_parent(),
    mouse_parent({0, 0, 250, 146}, 0),
    mouse_help(0x3090),
    mouse_end_parent(),
    mouse_end_of_list(),
};
static_assert(sizeof turn_mouse / sizeof turn_mouse[0] == TURN_MOUSE_RECORDS);

// The header alone keeps the gauge's whole name: the seven lifecycle routines are
// instantiated on it, and the module's layout follows their names.
constinit GAUGEHDR turn_coordinator_gauge = gauge_header<&turn_coordinator_gauge>(
    "Turn Coordinator", turn_elements, TURN_FACE_WIDTH_PX, turn_mouse,
    chain_backlight<turn_lit_count, turn_chain_length>());
