// Orvane suction gauge: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_SUCTION_H
#define ORVANE_GAUGES_ENGINE_SUCTION_H

#include "frame/host_interface.h"

enum : UINT32 {
    SUCTION_FACE_BITMAP = 0x1037,   // 150 x 150
    SUCTION_NEEDLE_BITMAP = 0x1038, // 73 x 11
    SUCTION_FACE_WIDTH_PX = 150,
    SUCTION_TABLE_SIZE = 3,
};

extern MODULE_VAR suction_inhg_var;
extern FLOAT64 suction_inhg;
extern ELEMENT_NEEDLE suction_needle;
extern const NONLINEARITY (&suction_needle_table)[SUCTION_TABLE_SIZE];

FLOAT64 FSAPI suction_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_SUCTION_H
