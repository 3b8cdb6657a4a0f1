// Orvane altimeter: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_FLIGHT_ALTIMETER_H
#define ORVANE_GAUGES_FLIGHT_ALTIMETER_H

#include "frame/host_interface.h"

// Gives other units the altimeter's bitmap ids and sizes, its latest readings, drawn elements,
// scale tables and click areas. One altitude reading feeds all three hands: the ten-thousands
// callback refreshes it and the other two return what it stored. The drum callback refreshes the
// pressure setting separately, and the knob callbacks only send key events.
enum : UINT32 {
    ALTIMETER_FACE_BITMAP = 0x1010,          // 250 x 270
    ALTIMETER_DRUM_BITMAP = 0x1011,          // 34 x 460, the pressure-setting strip
    ALTIMETER_WINDOW_BITMAP = 0x1012,        // 41 x 47, the drum's window
    ALTIMETER_TEN_THOUSANDS_BITMAP = 0x1013, // 50 x 4
    ALTIMETER_THOUSANDS_BITMAP = 0x1014,     // 108 x 18
    ALTIMETER_HUNDREDS_BITMAP = 0x1015,      // 146 x 12
    ALTIMETER_FACE_WIDTH_PX = 250,
    ALTIMETER_FACE_HEIGHT_PX = 270,
    ALTIMETER_DRUM_WIDTH_PX = 34,
    ALTIMETER_DRUM_HEIGHT_PX = 460,
    ALTIMETER_WINDOW_WIDTH_PX = 41,
    ALTIMETER_WINDOW_HEIGHT_PX = 47,
    ALTIMETER_WINDOW_X_PX = 186, // the drum's position: the window's top-left corner
    ALTIMETER_WINDOW_Y_PX = 95,
    ALTIMETER_TABLE_SIZE = 2,
    // altimeter_mouse is declared below without a bound, so users need this count; a static_assert
    // ties it to the initializer.
    ALTIMETER_MOUSE_RECORDS = 11, // the end-of-list record included
};

extern MODULE_VAR altimeter_altitude_var;
extern MODULE_VAR altimeter_setting_var;
extern FLOAT64 altimeter_altitude;
extern FLOAT64 altimeter_setting;

extern ELEMENT_STATIC_IMAGE altimeter_face;
extern ELEMENT_MOVING_IMAGE altimeter_drum;
extern ELEMENT_NEEDLE altimeter_ten_thousands_needle;
extern ELEMENT_NEEDLE altimeter_thousands_needle;
extern ELEMENT_NEEDLE altimeter_hundreds_needle;
extern const NONLINEARITY (&altimeter_ten_thousands_table)[ALTIMETER_TABLE_SIZE];
// At 2,500 ft this hand stands a quarter turn on, halfway to the 5,000 ft row.
extern const NONLINEARITY (&altimeter_thousands_table)[ALTIMETER_TABLE_SIZE];
extern const NONLINEARITY (&altimeter_hundreds_table)[ALTIMETER_TABLE_SIZE];
extern MOUSERECT altimeter_mouse[];

FLOAT64 FSAPI altimeter_ten_thousands_cb(ELEMENT_NEEDLE* element);
// Called before altimeter_ten_thousands_cb, this returns the previous altitude, or 0.0 at start.
FLOAT64 FSAPI altimeter_thousands_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI altimeter_hundreds_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI altimeter_drum_x_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI altimeter_drum_y_cb(ELEMENT_MOVING_IMAGE* element);
// Both knob callbacks ignore their arguments, so a null point is acceptable.
UINT32 FSAPI altimeter_knob_up(PIXPOINT* point, UINT32 mouse_flags);
UINT32 FSAPI altimeter_knob_down(PIXPOINT* point, UINT32 mouse_flags);

#endif // ORVANE_GAUGES_FLIGHT_ALTIMETER_H
