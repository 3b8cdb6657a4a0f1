// Orvane heading indicator: a compass card turned by the gyro around a fixed aircraft.
//
// Inputs   token 84  gyro heading      degrees; the card's own rotation variable, scale 1
//          token 10  panel lights      non-zero is on
// Shows    card 0x1017 under mask 0x1018 over face 0x1016, the heading at the top index
// Clicks   knob area x 89 to 160, y 216 to 301: left part sends 65878 (down), right part
//          65877 (up), both with value 0; help 0x3208 there and over the dial
// Failures keys 20 and 11 zero the card (the host's doing); the face has no list
// Reads    no value callback at all: the host turns the card straight from the card's own
//          rotation variable, which needs neither conversion nor clamp
#include "gauges/flight/heading_indicator.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"
#include "frame/panels.h"

constexpr UINT32 heading_chain_length = 2; // face, card
constexpr UINT32 heading_lit_count = 2;
constexpr UINT32 heading_knob_value = 0;

// Knob, right part: gyro heading up one step.
UINT32 FSAPI heading_knob_up(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    trigger_key_event(KEY_GYRO_DRIFT_INC, heading_knob_value);
    return 0;
}

// Knob, left part: gyro heading down one step.
UINT32 FSAPI heading_knob_down(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    trigger_key_event(KEY_GYRO_DRIFT_DEC, heading_knob_value);
    return 0;
}

constexpr FAILURE_LIST<2> heading_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_HEADING, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, card.
constinit ELEMENT_SPRITE heading_card = {
    element_header(ELEMENT_TYPE_SPRITE, HEADING_CARD_BITMAP, {0, 0}, {125, 125}, &heading_gauge,
                   nullptr, heading_failures.records),
    module_var(VAR_NONE), // X: no shift
    0.0,
    nullptr,
    module_var(VAR_NONE), // Y: no shift
    0.0,
    nullptr,
    module_var(VAR_GYRO_HEADING), // rotation: degrees, one to one
    1.0,
    nullptr,
    1.0f, // texture scale X
    1.0f, // texture scale Y
};

constinit NEXT_LIST<1> heading_face_next = next_list({&heading_card.header});

constinit ELEMENT_STATIC_IMAGE heading_face =
    static_image(HEADING_FACE_BITMAP, {0, 0}, &heading_gauge, heading_face_next.entries, nullptr);

constinit ELEMENT_HEADER* heading_elements[] = {&heading_face.header};

constinit MOUSERECT heading_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_parent({89, 216, 72, 86}, 0), // knob area, reaching below the face
    mouse_help(0x3208),
    mouse_child({0, 0, 31, 86}, CURSOR_DOWNARROW, heading_knob_down),
    mouse_child({32, 0, 31, 86}, CURSOR_UPARROW, heading_knob_up),
    mouse_end_parent(),
    mouse_parent({0, 0, 250, 215}, 0), // dial
    mouse_help(0x3208),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end_of_list(),
};
static_assert(sizeof heading_mouse / sizeof heading_mouse[0] == HEADING_MOUSE_RECORDS);

constinit GAUGEHDR heading_gauge = gauge_header<&heading_gauge>(
    "Heading Indicator", heading_elements, HEADING_FACE_WIDTH_PX, heading_mouse,
    chain_backlight<heading_lit_count, heading_chain_length>());
