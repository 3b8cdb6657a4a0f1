// Orvane clock: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_CABIN_CLOCK_H
#define ORVANE_GAUGES_CABIN_CLOCK_H

#include "frame/host_interface.h"

enum : UINT32 {
    CLOCK_FACE_BITMAP = 0x1060,        // 150 x 150
    CLOCK_HOUR_HAND_BITMAP = 0x1061,   // 47 x 9
    CLOCK_MINUTE_HAND_BITMAP = 0x1062, // 61 x 9
    CLOCK_SECOND_HAND_BITMAP = 0x1063, // 83 x 7
    CLOCK_FACE_WIDTH_PX = 150,
    CLOCK_TABLE_SIZE = 5,   // each hand's table: top, 3, 6, 9 o'clock, top again
    CLOCK_CHAIN_LENGTH = 4, // face and three hands
};

extern MODULE_VAR clock_hour_var;
extern MODULE_VAR clock_minute_var;
extern MODULE_VAR clock_second_var;
extern FLOAT64 clock_hour;
extern FLOAT64 clock_minute;
extern FLOAT64 clock_second;
extern ELEMENT_STATIC_IMAGE clock_face;
extern ELEMENT_NEEDLE clock_hour_hand;
extern ELEMENT_NEEDLE clock_minute_hand;
extern ELEMENT_NEEDLE clock_second_hand;
extern const NONLINEARITY (&clock_hour_table)[CLOCK_TABLE_SIZE];
extern const NONLINEARITY (&clock_minute_table)[CLOCK_TABLE_SIZE];
extern const NONLINEARITY (&clock_second_table)[CLOCK_TABLE_SIZE];

FLOAT64 FSAPI clock_hour_hand_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI clock_minute_hand_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI clock_second_hand_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_CABIN_CLOCK_H
