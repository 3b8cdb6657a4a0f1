// Orvane cylinder head temperature gauge: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_CH_TEMPERATURE_H
#define ORVANE_GAUGES_ENGINE_CH_TEMPERATURE_H

#include "frame/host_interface.h"

enum : UINT32 {
    CHT_FACE_BITMAP = 0x1043,   // 150 x 150
    CHT_NEEDLE_BITMAP = 0x1044, // 95 x 13, the oil pressure needle's picture
    CHT_FACE_WIDTH_PX = 150,
    CHT_TABLE_SIZE = 5,
};

extern MODULE_VAR cht_degrees_var;
extern FLOAT64 cht_degrees;
extern ELEMENT_NEEDLE cht_needle;
extern const NONLINEARITY (&cht_needle_table)[CHT_TABLE_SIZE];

FLOAT64 FSAPI cht_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_CH_TEMPERATURE_H
