// Orvane magnetic (whiskey) compass: a card strip sliding behind a window as the magnetic
// heading changes, the heading under the lubber line in the middle of the window.
//
// Inputs   token 83  magnetic heading   degrees, the card's own X variable
//          token 10  panel lights       non-zero is on
// Shows    strip 0x1058 through window 0x1059 over housing 0x1057; strip X = 360 minus
//          the heading, 0 to 360 (0 shows the strip's left N, 360 its right N)
// Clicks   none; help id 0x31b8 over the whole face
// Failures key 12 freezes the card, its only key (the host's doing); the housing has no
//          list
// Reads    the card's own X variable, which the host has refreshed before the call: the
//          heading needs only turning into a strip position, so there is no private
//          variable and no static. The Y callback returns 1.0 and reads nothing.
#include "gauges/nav/whiskey_compass.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr FLOAT64 compass_full_turn_deg = 360.0;
constexpr FLOAT64 compass_card_min_x = 0.0;
constexpr FLOAT64 compass_card_max_x = 360.0;
constexpr FLOAT64 compass_card_fixed_y = 1.0;
constexpr UINT32 compass_chain_length = 2; // face, card
constexpr UINT32 compass_lit_count = 2;

// Strip X for the heading: 360 minus it. Outside 0 to 360 (and for a value that is not a
// number, which fails the first test) the card shows its left N.
FLOAT64 FSAPI compass_card_x_cb(ELEMENT_MOVING_IMAGE* element) {
    const FLOAT64 t = compass_full_turn_deg - element->source_var_x.var_value.n;
    if (!(t >= compass_card_min_x)) return 0.0;
    if (t > compass_card_max_x) return 0.0;
    return t;
}

// The card does not move up or down.
FLOAT64 FSAPI compass_card_y_cb(ELEMENT_MOVING_IMAGE* /*element*/) { return compass_card_fixed_y; }

// The card's only failure: it freezes. Panel failure 20 does not touch it.
constexpr FAILURE_LIST<1> compass_failures = failure_list({
    {FAIL_COMPASS, FAIL_ACTION_FREEZE, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  housing, card.
constinit ELEMENT_MOVING_IMAGE compass_card = {
    element_header(ELEMENT_TYPE_MOVING_IMAGE, COMPASS_CARD_BITMAP, {43, 104}, {0, 0},
                   &compass_gauge, nullptr, compass_failures.records),
    module_var(VAR_MAGNETIC_HEADING),
    compass_card_min_x,
    compass_card_max_x,
    compass_card_x_cb,
    module_var(VAR_NONE),
    0.0,
    0.0,
    compass_card_y_cb,
};

constinit NEXT_LIST<1> compass_face_next = next_list({&compass_card.header});

constinit ELEMENT_STATIC_IMAGE compass_face =
    static_image(COMPASS_FACE_BITMAP, {0, 0}, &compass_gauge, compass_face_next.entries, nullptr);

constinit ELEMENT_HEADER* compass_elements[] = {&compass_face.header};

constinit MOUSERECT compass_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x31b8),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR compass_gauge = gauge_header<&compass_gauge>(
    "Whiskey Compass", compass_elements, COMPASS_FACE_WIDTH_PX, compass_mouse,
    chain_backlight<compass_lit_count, compass_chain_length>());
