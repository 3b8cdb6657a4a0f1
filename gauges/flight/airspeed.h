// Orvane airspeed indicator: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_FLIGHT_AIRSPEED_H
#define ORVANE_GAUGES_FLIGHT_AIRSPEED_H

#include "frame/host_interface.h"

enum : UINT32 {
    AIRSPEED_FACE_BITMAP = 0x1000,   // 250 x 250
    AIRSPEED_NEEDLE_BITMAP = 0x1001, // 136 x 12
    AIRSPEED_FACE_WIDTH_PX = 250,
    AIRSPEED_TABLE_SIZE = 9,
};

extern MODULE_VAR airspeed_knots_var;
extern FLOAT64 airspeed_mph;
extern ELEMENT_NEEDLE airspeed_needle;
extern const NONLINEARITY (&airspeed_needle_table)[AIRSPEED_TABLE_SIZE];

FLOAT64 FSAPI airspeed_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_FLIGHT_AIRSPEED_H
