// Orvane oil pressure gauge: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_OIL_PRESSURE_H
#define ORVANE_GAUGES_ENGINE_OIL_PRESSURE_H

#include "frame/host_interface.h"

enum : UINT32 {
    OIL_PRESS_FACE_BITMAP = 0x1041,   // 150 x 150
    OIL_PRESS_NEEDLE_BITMAP = 0x1042, // 95 x 13
    OIL_PRESS_FACE_WIDTH_PX = 150,
    OIL_PRESS_TABLE_SIZE = 5,
};

extern MODULE_VAR oil_press_raw_var;
extern FLOAT64 oil_press_reading;
extern ELEMENT_NEEDLE oil_press_needle;
extern const NONLINEARITY (&oil_press_needle_table)[OIL_PRESS_TABLE_SIZE];

FLOAT64 FSAPI oil_press_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_OIL_PRESSURE_H
