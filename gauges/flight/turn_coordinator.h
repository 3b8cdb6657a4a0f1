// Orvane turn coordinator: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_FLIGHT_TURN_COORDINATOR_H
#define ORVANE_GAUGES_FLIGHT_TURN_COORDINATOR_H

#include "frame/host_interface.h"

enum : UINT32 {
    TURN_FACE_BITMAP = 0x1019,          // 250 x 250
    TURN_BALL_BITMAP = 0x1020,          // 22 x 27
    TURN_AIRCRAFT_BITMAP = 0x1021,      // 166 x 37, miniature aircraft texture
    TURN_AIRCRAFT_MASK_BITMAP = 0x1022, // 250 x 250
    TURN_FACE_WIDTH_PX = 250,
    TURN_BALL_WIDTH_PX = 22,
    TURN_BALL_HEIGHT_PX = 27,
    TURN_AIRCRAFT_WIDTH_PX = 166,
    TURN_AIRCRAFT_HEIGHT_PX = 37,
    TURN_MASK_TOP_ROW = 73,     // first row of the aircraft's band
    TURN_MASK_BOTTOM_ROW = 167, // last row of the aircraft's band
    TURN_MOUSE_RECORDS = 8,
};

extern MODULE_VAR turn_rate_var;
extern FLOAT64 turn_rate;
extern ELEMENT_STATIC_IMAGE turn_face;
extern ELEMENT_SLIDER turn_ball;
extern ELEMENT_SPRITE turn_aircraft;
extern MOUSERECT turn_mouse[TURN_MOUSE_RECORDS];

FLOAT64 FSAPI turn_aircraft_cb(ELEMENT_SPRITE* element);

#endif // ORVANE_GAUGES_FLIGHT_TURN_COORDINATOR_H
