// Orvane oil temperature gauge: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_OIL_TEMPERATURE_H
#define ORVANE_GAUGES_ENGINE_OIL_TEMPERATURE_H

#include "frame/host_interface.h"

enum : UINT32 {
    OIL_TEMP_FACE_BITMAP = 0x1039,   // 150 x 150
    OIL_TEMP_NEEDLE_BITMAP = 0x1040, // 96 x 14
    OIL_TEMP_FACE_WIDTH_PX = 150,
    OIL_TEMP_TABLE_SIZE = 7,
};

extern MODULE_VAR oil_temp_raw_var;
extern FLOAT64 oil_temp_degrees;
extern ELEMENT_NEEDLE oil_temp_needle;
extern const NONLINEARITY (&oil_temp_needle_table)[OIL_TEMP_TABLE_SIZE];

FLOAT64 FSAPI oil_temp_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_OIL_TEMPERATURE_H
