// Orvane altimeter: three hands over one dial numbered 0 to 9, and a pressure-setting drum.
//
// Inputs   token 74  altitude          feet, unconverted and unclamped
//          token 76  pressure setting  inches of mercury
//          token 10  panel lights      non-zero is on
// Shows    altimeter_altitude on the hundreds hand 0x1015 (one turn per 1,000 ft), the
//          thousands hand 0x1014 (per 10,000 ft) and the ten-thousands pointer 0x1013 (per
//          100,000 ft) over face 0x1010; altimeter_setting on strip 0x1011 in window 0x1012
// Clicks   knob area x 89 to 160, y 216 to 255: left part sends 65884 (down), right part
//          65883 (up), both with value 1; help 0x3053 there, 0x3051 over the dial
// Failures key 20 zeroes, key 7 freezes the drum and the three hands (the host's doing);
//          the face has no list
// Reads    private variables: altimeter_altitude_var, looked up once a cycle by the
//          ten-thousands pointer, drawn first of the hands, whose reading the other two
//          share; altimeter_setting_var by the drum. The elements' own variables are
//          left to the host.
#include "gauges/flight/altimeter.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"
#include "frame/panels.h"

constexpr UINT32 altimeter_chain_length = 5; // face, drum, ten thousands, thousands, hundreds
constexpr UINT32 altimeter_lit_count = 5;
constexpr UINT32 altimeter_knob_value = 1;

constinit MODULE_VAR altimeter_altitude_var = module_var(VAR_ALTITUDE);
constinit MODULE_VAR altimeter_setting_var = module_var(VAR_KOHLSMAN);
constinit FLOAT64 altimeter_altitude = 0.0;
constinit FLOAT64 altimeter_setting = 0.0;

// Reads the altitude for all three hands; it runs first of them in the chain.
FLOAT64 FSAPI altimeter_ten_thousands_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&altimeter_altitude_var);
    altimeter_altitude = altimeter_altitude_var.var_value.n;
    return altimeter_altitude;
}

// The altitude read this update; the hand's table sets its rate.
FLOAT64 FSAPI altimeter_thousands_cb(ELEMENT_NEEDLE* /*element*/) { return altimeter_altitude; }

// The altitude read this update; the hand's table sets its rate.
FLOAT64 FSAPI altimeter_hundreds_cb(ELEMENT_NEEDLE* /*element*/) { return altimeter_altitude; }

// The strip never moves sideways: its X range is 0 to 0.
FLOAT64 FSAPI altimeter_drum_x_cb(ELEMENT_MOVING_IMAGE* /*element*/) { return 1.0; }

// The pressure setting in inches of mercury; the drum's Y range keeps the strip in view.
FLOAT64 FSAPI altimeter_drum_y_cb(ELEMENT_MOVING_IMAGE* /*element*/) {
    lookup_var(&altimeter_setting_var);
    altimeter_setting = altimeter_setting_var.var_value.n;
    return altimeter_setting;
}

// Knob, right part: pressure setting up one step.
UINT32 FSAPI altimeter_knob_up(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    trigger_key_event(KEY_KOHLSMAN_INC, altimeter_knob_value);
    return 0;
}

// Knob, left part: pressure setting down one step.
UINT32 FSAPI altimeter_knob_down(PIXPOINT* /*point*/, UINT32 /*mouse_flags*/) {
    trigger_key_event(KEY_KOHLSMAN_DEC, altimeter_knob_value);
    return 0;
}

// Half a turn each, 0 straight up and the second value straight down (feet).
constexpr NONLINEARITY altimeter_ten_thousands_rows[] = {
    {{125, 2}, 0.0, 0.0},       // 0, top
    {{125, 241}, 50000.0, 0.0}, // 5 on the dial, bottom
};
constinit const NONLINEARITY (&altimeter_ten_thousands_table)[ALTIMETER_TABLE_SIZE] =
    pinned<ALTIMETER_TABLE_SIZE>(altimeter_ten_thousands_rows);
constexpr NONLINEARITY altimeter_thousands_rows[] = {
    {{125, 2}, 0.0, 0.0},      // 0, top
    {{125, 241}, 5000.0, 0.0}, // 5 on the dial, bottom
};
constinit const NONLINEARITY (&altimeter_thousands_table)[ALTIMETER_TABLE_SIZE] =
    pinned<ALTIMETER_TABLE_SIZE>(altimeter_thousands_rows);
constexpr NONLINEARITY altimeter_hundreds_rows[] = {
    {{125, 2}, 0.0, 0.0},     // 0, top
    {{125, 241}, 500.0, 0.0}, // 5 on the dial, bottom
};
constinit const NONLINEARITY (&altimeter_hundreds_table)[ALTIMETER_TABLE_SIZE] =
    pinned<ALTIMETER_TABLE_SIZE>(altimeter_hundreds_rows);

constexpr FAILURE_LIST<2> altimeter_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
    {FAIL_ALTIMETER, FAIL_ACTION_FREEZE, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, drum, ten-thousands pointer, thousands hand, hundreds hand.
constinit ELEMENT_NEEDLE altimeter_hundreds_needle = needle(
    ALTIMETER_HUNDREDS_BITMAP, {125, 125}, {33, 5}, &altimeter_gauge, nullptr,
    altimeter_failures.records, VAR_ALTITUDE, altimeter_hundreds_rows, altimeter_hundreds_cb);

constinit NEXT_LIST<1> altimeter_thousands_next = next_list({&altimeter_hundreds_needle.header});

constinit ELEMENT_NEEDLE altimeter_thousands_needle =
    needle(ALTIMETER_THOUSANDS_BITMAP, {125, 125}, {33, 8}, &altimeter_gauge,
           altimeter_thousands_next.entries, altimeter_failures.records, VAR_ALTITUDE,
           altimeter_thousands_rows, altimeter_thousands_cb);

constinit NEXT_LIST<1> altimeter_ten_thousands_next =
    next_list({&altimeter_thousands_needle.header});

constinit ELEMENT_NEEDLE altimeter_ten_thousands_needle =
    needle(ALTIMETER_TEN_THOUSANDS_BITMAP, {125, 125}, {0, 1}, &altimeter_gauge,
           altimeter_ten_thousands_next.entries, altimeter_failures.records, VAR_ALTITUDE,
           altimeter_ten_thousands_rows, altimeter_ten_thousands_cb);

constinit NEXT_LIST<1> altimeter_drum_next = next_list({&altimeter_ten_thousands_needle.header});

constinit ELEMENT_MOVING_IMAGE altimeter_drum = {
    element_header(ELEMENT_TYPE_MOVING_IMAGE, ALTIMETER_DRUM_BITMAP,
                   {ALTIMETER_WINDOW_X_PX, ALTIMETER_WINDOW_Y_PX}, {0, 0}, &altimeter_gauge,
                   altimeter_drum_next.entries, altimeter_failures.records),
    module_var(VAR_NONE),
    0.0, // X range: the strip stays put sideways
    0.0,
    altimeter_drum_x_cb,
    module_var(VAR_KOHLSMAN),
    27.99, // inches of mercury at the strip's top end
    32.0,  // inches of mercury at the strip's bottom end
    altimeter_drum_y_cb,
};

constinit NEXT_LIST<1> altimeter_face_next = next_list({&altimeter_drum.header});

constinit ELEMENT_STATIC_IMAGE altimeter_face = static_image(
    ALTIMETER_FACE_BITMAP, {0, 0}, &altimeter_gauge, altimeter_face_next.entries, nullptr);

constinit ELEMENT_HEADER* altimeter_elements[] = {&altimeter_face.header};

constinit MOUSERECT altimeter_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_parent({89, 216, 72, 40}, 0), // knob area
    mouse_help(0x3053),
    mouse_child({0, 0, 31, 40}, CURSOR_DOWNARROW, altimeter_knob_down),
    mouse_child({32, 0, 31, 40}, CURSOR_UPARROW, altimeter_knob_up),
    mouse_end_parent(),
    mouse_parent({0, 0, 250, 215}, 0), // dial
    mouse_help(0x3051),
    mouse_end_parent(),
    mouse_end_parent(),
    mouse_end_of_list(),
};
static_assert(sizeof altimeter_mouse / sizeof altimeter_mouse[0] == ALTIMETER_MOUSE_RECORDS);

constinit GAUGEHDR altimeter_gauge = gauge_header<&altimeter_gauge>(
    "Altimeter", altimeter_elements, ALTIMETER_FACE_WIDTH_PX, altimeter_mouse,
    chain_backlight<altimeter_lit_count, altimeter_chain_length>());
