// Orvane attitude indicator: a sky-and-ground card that slides with pitch and turns with
// bank behind a miniature-aircraft bar, inside a bank ring read against a fixed pointer.
//
// Inputs   token 78  pitch             degrees, the card's own Y variable
//          token 80  bank              degrees, the card's and the ring's rotation variable
//          token 10  panel lights      non-zero is on
// Shows    card 0x1005 slid by pitch (held to -40..40) x 2.5 px, turned by bank x -1.0
//          ring 0x1003 turned by bank (held to -90..90) x -1.0
//          bar 0x1007 raised 4 px per step of attitude_bar_position (0..5)
// Clicks   knob area over the pedestal: left half lowers the bar one step, right half
//          raises it; help id 0x3092. The step counter is the module's own: every copy
//          of the gauge on a panel shows the same bar.
// Failures keys 20 and 8 zero all six elements, the case included (the host's doing)
// Reads    the elements' own variables: pitch and bank need no conversion, only holding
//          to the travel, and the host has refreshed them before it calls back; the
//          gauge has no private variable and keeps no result. The bar reads the counter.
#include "gauges/flight/attitude_indicator.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 attitude_max_pitch_deg = 40.0;
constexpr FLOAT64 attitude_min_pitch_deg = -40.0;
constexpr FLOAT64 attitude_max_bank_deg = 90.0;
constexpr FLOAT64 attitude_min_bank_deg = -90.0;
constexpr FLOAT64 attitude_card_px_per_deg = 2.5;
constexpr FLOAT64 attitude_rotation_per_deg = -1.0;
constexpr FLOAT64 attitude_bar_px_per_step = -4.0;
constexpr UINT32 attitude_chain_length = 6; // case, ring, card, bar, pedestal, pointer
constexpr UINT32 attitude_lit_count = 6;

constinit UINT32 attitude_bar_position = 0;

// Pitch from the card's own Y variable, held to the card's travel.
FLOAT64 FSAPI attitude_card_y_cb(ELEMENT_SPRITE* element) {
    const FLOAT64 pitch_deg = element->source_var_y.var_value.n;
    if (pitch_deg > attitude_max_pitch_deg) return attitude_max_pitch_deg;
    if (pitch_deg < attitude_min_pitch_deg) return attitude_min_pitch_deg;
    return pitch_deg;
}

// Bank from the ring's own rotation variable, held to the ring's travel.
FLOAT64 FSAPI attitude_ring_rotation_cb(ELEMENT_SPRITE* element) {
    const FLOAT64 bank_deg = element->source_var_0.var_value.n;
    if (bank_deg > attitude_max_bank_deg) return attitude_max_bank_deg;
    if (bank_deg < attitude_min_bank_deg) return attitude_min_bank_deg;
    return bank_deg;
}

// The bar never moves sideways (its X scale is 0).
FLOAT64 FSAPI attitude_bar_x_cb(ELEMENT_SLIDER* /*element*/) { return 1.0; }

// Steps the bar stands raised.
FLOAT64 FSAPI attitude_bar_y_cb(ELEMENT_SLIDER* /*element*/) {
    return static_cast<FLOAT64>(attitude_bar_position);
}

// One step up, stopping at the top step.
UINT32 FSAPI attitude_knob_up(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    if (attitude_bar_position != ATTITUDE_BAR_TOP_STEP) attitude_bar_position += 1;
    return 0;
}

// One step down, stopping at 0.
UINT32 FSAPI attitude_knob_down(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    if (attitude_bar_position != 0) attitude_bar_position -= 1;
    return 0;
}

constexpr FAILURE_LIST<2> attitude_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_ATTITUDE, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  case, bank ring, horizon card, bar, pedestal, bank pointer.
constinit ELEMENT_STATIC_IMAGE attitude_pointer = static_image(
    ATTITUDE_POINTER_BITMAP, {120, 26}, &attitude_gauge, nullptr, attitude_failures.records);

constinit NEXT_LIST<1> attitude_pedestal_next = next_list({&attitude_pointer.header});

constinit ELEMENT_STATIC_IMAGE attitude_pedestal =
    static_image(ATTITUDE_PEDESTAL_BITMAP, {0, 0}, &attitude_gauge, attitude_pedestal_next.entries,
                 attitude_failures.records);

constinit NEXT_LIST<1> attitude_bar_next = next_list({&attitude_pedestal.header});

constinit ELEMENT_SLIDER attitude_bar = {
    element_header(ELEMENT_TYPE_SLIDER, ATTITUDE_BAR_BITMAP, {54, 124}, {0, 0}, &attitude_gauge,
                   attitude_bar_next.entries, attitude_failures.records),
    module_var(VAR_NONE),
    0.0,
    attitude_bar_x_cb,
    module_var(VAR_NONE),
    attitude_bar_px_per_step,
    attitude_bar_y_cb,
};

constinit NEXT_LIST<1> attitude_card_next = next_list({&attitude_bar.header});

constinit ELEMENT_SPRITE attitude_card = {
    element_header(ELEMENT_TYPE_SPRITE, ATTITUDE_CARD_BITMAP, {0, 0}, {125, 125}, &attitude_gauge,
                   attitude_card_next.entries, attitude_failures.records),
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_PITCH),
    attitude_card_px_per_deg,
    attitude_card_y_cb,
    module_var(VAR_BANK),
    attitude_rotation_per_deg,
    nullptr, // the card turns with bank as it comes
    1.0f,
    1.0f,
};

constinit NEXT_LIST<1> attitude_ring_next = next_list({&attitude_card.header});

constinit ELEMENT_SPRITE attitude_ring = {
    element_header(ELEMENT_TYPE_SPRITE, ATTITUDE_RING_BITMAP, {0, 0}, {125, 125}, &attitude_gauge,
                   attitude_ring_next.entries, attitude_failures.records),
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_NONE),
    0.0,
    nullptr,
    module_var(VAR_BANK),
    attitude_rotation_per_deg,
    attitude_ring_rotation_cb,
    1.0f,
    1.0f,
};

constinit NEXT_LIST<1> attitude_case_next = next_list({&attitude_ring.header});

constinit ELEMENT_STATIC_IMAGE attitude_case =
    static_image(ATTITUDE_CASE_BITMAP, {0, 0}, &attitude_gauge, attitude_case_next.entries,
                 attitude_failures.records);

constinit ELEMENT_HEADER* attitude_elements[] = {&attitude_case.header};

// The knob area: x 89..124 lowers, x 126..161 raises, both y 163..249; x 125 is neither.
constinit MOUSERECT attitude_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3092),
    mouse_child({89, 163, 36, 87}, CURSOR_DOWNARROW, attitude_knob_down),
    mouse_child({126, 163, 36, 87}, CURSOR_UPARROW, attitude_knob_up),
    mouse_end_parent(),
    mouse_end_of_list(),
};
static_assert(sizeof attitude_mouse / sizeof attitude_mouse[0] == ATTITUDE_MOUSE_RECORDS);

constinit GAUGEHDR attitude_gauge = gauge_header<&attitude_gauge>(
    "Attitude Indicator", attitude_elements, ATTITUDE_FACE_WIDTH_PX, attitude_mouse,
    chain_backlight<attitude_lit_count, attitude_chain_length>());
