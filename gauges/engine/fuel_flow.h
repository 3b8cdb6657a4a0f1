// Orvane fuel flow gauge: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_FUEL_FLOW_H
#define ORVANE_GAUGES_ENGINE_FUEL_FLOW_H

#include "frame/host_interface.h"

enum : UINT32 {
    FUEL_FLOW_FACE_BITMAP = 0x1067,   // 250 x 250
    FUEL_FLOW_NEEDLE_BITMAP = 0x1068, // 109 x 12
    FUEL_FLOW_FACE_WIDTH_PX = 250,
    FUEL_FLOW_TABLE_SIZE = 7,
};

extern MODULE_VAR fuel_flow_gph_var;
extern FLOAT64 fuel_flow_gph;
extern ELEMENT_NEEDLE fuel_flow_needle;
extern const NONLINEARITY (&fuel_flow_needle_table)[FUEL_FLOW_TABLE_SIZE];

FLOAT64 FSAPI fuel_flow_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_FUEL_FLOW_H
