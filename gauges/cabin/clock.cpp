// Orvane clock: hour, minute and second hands over a 12-hour dial.
//
// Inputs   token 3   clock hour        hours, as the host counts them (0 to 23)
//          token 4   clock minute      minutes
//          token 5   clock second      seconds
//          token 10  panel lights      non-zero is on
// Shows    clock_hour, clock_minute, clock_second, each the host's value unchanged:
//          hands 0x1061, 0x1062, 0x1063 over face 0x1060, all pivoting at (75, 75).
//          Nothing is converted, clamped or reduced: the tables turn the values into
//          angles, and hours 13 to 23 continue the hour table past 12 at its last rate.
// Clicks   none; help id 0x3018 over the whole face
// Failures key 20 zeroes the three hands (the host's doing); the face has no list
// Reads    private variables, one per hand (clock_hour_var, clock_minute_var,
//          clock_second_var): the hands' own variables are token 0, so each callback
//          looks its value up itself and keeps it in its static
#include "gauges/cabin/clock.h"
#include "frame/gauge_model.h"
#include "frame/gauge_table.h"

constexpr UINT32 clock_lit_count = 4;

constinit MODULE_VAR clock_hour_var = module_var(VAR_CLOCK_HOUR);
constinit MODULE_VAR clock_minute_var = module_var(VAR_CLOCK_MINUTE);
constinit MODULE_VAR clock_second_var = module_var(VAR_CLOCK_SECOND);
constinit FLOAT64 clock_hour = 0.0;
constinit FLOAT64 clock_minute = 0.0;
constinit FLOAT64 clock_second = 0.0;

// The host's hour, as it comes.
FLOAT64 FSAPI clock_hour_hand_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&clock_hour_var);
    clock_hour = clock_hour_var.var_value.n;
    return clock_hour;
}

// The host's minute, as it comes.
FLOAT64 FSAPI clock_minute_hand_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&clock_minute_var);
    clock_minute = clock_minute_var.var_value.n;
    return clock_minute;
}

// The host's second, as it comes.
FLOAT64 FSAPI clock_second_hand_cb(ELEMENT_NEEDLE* /*element*/) {
    lookup_var(&clock_second_var);
    clock_second = clock_second_var.var_value.n;
    return clock_second;
}

// Dial points for the hour hand, in stored order (hours): one full turn.
constexpr NONLINEARITY clock_hour_rows[] = {
    {{75, 22}, 0.0, 0.0},  // 12 o'clock
    {{127, 74}, 3.0, 0.0}, // 3
    {{75, 127}, 6.0, 0.0}, // 6
    {{22, 74}, 9.0, 0.0},  // 9
    {{75, 22}, 12.0, 0.0}, // 12 o'clock again
};
constinit const NONLINEARITY (&clock_hour_table)[CLOCK_TABLE_SIZE] =
    pinned<CLOCK_TABLE_SIZE>(clock_hour_rows);

// Dial points for the minute hand, in stored order (minutes): one full turn.
constexpr NONLINEARITY clock_minute_rows[] = {
    {{75, 22}, 0.0, 0.0},   // on the hour
    {{127, 74}, 15.0, 0.0}, // quarter past
    {{75, 127}, 30.0, 0.0}, // half past
    {{22, 74}, 45.0, 0.0},  // quarter to
    {{75, 22}, 60.0, 0.0},  // on the hour again
};
constinit const NONLINEARITY (&clock_minute_table)[CLOCK_TABLE_SIZE] =
    pinned<CLOCK_TABLE_SIZE>(clock_minute_rows);

// Dial points for the second hand (seconds), equal to the minute hand's.
constexpr NONLINEARITY clock_second_rows[] = {
    {{75, 22}, 0.0, 0.0},   // 0
    {{127, 74}, 15.0, 0.0}, // 15
    {{75, 127}, 30.0, 0.0}, // 30
    {{22, 74}, 45.0, 0.0},  // 45
    {{75, 22}, 60.0, 0.0},  // 60
};
constinit const NONLINEARITY (&clock_second_table)[CLOCK_TABLE_SIZE] =
    pinned<CLOCK_TABLE_SIZE>(clock_second_rows);

constexpr FAILURE_LIST<1> clock_failures = failure_list({
    {FAIL_PANEL, FAIL_ACTION_ZERO, 0},
});

// Elements, written from the last drawn back to the face: each names the one drawn
// over it as the only entry of its next list, so that one is written first.
// Drawn:  face, hour hand, minute hand, second hand.
constinit ELEMENT_NEEDLE clock_second_hand =
    needle(CLOCK_SECOND_HAND_BITMAP, {75, 75}, {16, 3}, &clock_gauge, nullptr,
           clock_failures.records, VAR_NONE, clock_second_rows, clock_second_hand_cb);

constinit NEXT_LIST<1> clock_minute_hand_next = next_list({&clock_second_hand.header});

constinit ELEMENT_NEEDLE clock_minute_hand =
    needle(CLOCK_MINUTE_HAND_BITMAP, {75, 75}, {4, 4}, &clock_gauge, clock_minute_hand_next.entries,
           clock_failures.records, VAR_NONE, clock_minute_rows, clock_minute_hand_cb);

constinit NEXT_LIST<1> clock_hour_hand_next = next_list({&clock_minute_hand.header});

constinit ELEMENT_NEEDLE clock_hour_hand =
    needle(CLOCK_HOUR_HAND_BITMAP, {75, 75}, {4, 4}, &clock_gauge, clock_hour_hand_next.entries,
           clock_failures.records, VAR_NONE, clock_hour_rows, clock_hour_hand_cb);

constinit NEXT_LIST<1> clock_face_next = next_list({&clock_hour_hand.header});

constinit ELEMENT_STATIC_IMAGE clock_face =
    static_image(CLOCK_FACE_BITMAP, {0, 0}, &clock_gauge, clock_face_next.entries, nullptr);

constinit ELEMENT_HEADER* clock_elements[] = {&clock_face.header};

constinit MOUSERECT clock_mouse[] = {
    mouse_parent({0, 0, 0, 0}, 0),
    mouse_help(0x3018),
    mouse_end_parent(),
    mouse_end_of_list(),
};

constinit GAUGEHDR clock_gauge =
    gauge_header<&clock_gauge>("Clock", clock_elements, CLOCK_FACE_WIDTH_PX, clock_mouse,
                               chain_backlight<clock_lit_count, CLOCK_CHAIN_LENGTH>());
