// Orvane ammeter: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_AMMETER_H
#define ORVANE_GAUGES_ENGINE_AMMETER_H

#include "frame/host_interface.h"

enum : UINT32 {
    AMMETER_FACE_BITMAP = 0x1045,   // 150 x 150
    AMMETER_NEEDLE_BITMAP = 0x1046, // 79 x 11
    AMMETER_FACE_WIDTH_PX = 150,
    AMMETER_TABLE_SIZE = 5,
};

extern MODULE_VAR ammeter_amps_var;
extern FLOAT64 ammeter_amps;
extern ELEMENT_NEEDLE ammeter_needle;
extern const NONLINEARITY (&ammeter_needle_table)[AMMETER_TABLE_SIZE];

FLOAT64 FSAPI ammeter_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_AMMETER_H
