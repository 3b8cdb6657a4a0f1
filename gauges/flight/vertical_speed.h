// Orvane vertical speed indicator: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_FLIGHT_VERTICAL_SPEED_H
#define ORVANE_GAUGES_FLIGHT_VERTICAL_SPEED_H

#include "frame/host_interface.h"

enum : UINT32 {
    VSI_FACE_BITMAP = 0x1023,   // 250 x 250
    VSI_NEEDLE_BITMAP = 0x1024, // 144 x 12
    VSI_FACE_WIDTH_PX = 250,
    VSI_NEEDLE_WIDTH_PX = 144,
    VSI_NEEDLE_HEIGHT_PX = 12,
    VSI_TABLE_SIZE = 9,
};

extern MODULE_VAR vsi_vertical_speed_var;
extern FLOAT64 vsi_vertical_speed;
extern ELEMENT_STATIC_IMAGE vsi_face;
extern ELEMENT_NEEDLE vsi_needle;
extern const NONLINEARITY (&vsi_needle_table)[VSI_TABLE_SIZE];

FLOAT64 FSAPI vsi_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_FLIGHT_VERTICAL_SPEED_H
