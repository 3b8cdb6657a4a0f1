// Orvane fuel quantity gauges, left and right tank: what other units (tests, tools) may
// name of them.
#ifndef ORVANE_GAUGES_ENGINE_FUEL_QUANTITY_H
#define ORVANE_GAUGES_ENGINE_FUEL_QUANTITY_H

#include "frame/host_interface.h"

// Shared by both gauges.
enum : UINT32 {
    FUEL_FACE_BITMAP = 0x1064,   // 150 x 150
    FUEL_NEEDLE_BITMAP = 0x1065, // 83 x 10
    FUEL_COVER_BITMAP = 0x1066,  // 150 x 150, drawn over the needle
    FUEL_FACE_WIDTH_PX = 150,
    FUEL_NEEDLE_WIDTH_PX = 83, // pivot 1 px from its left end: the tip reaches 82 px
    FUEL_TABLE_SIZE = 5,       // F, 3/4, 1/2, 1/4, E
    FUEL_CHAIN_LENGTH = 3,     // face, needle, cover plate
};

extern const NONLINEARITY (&fuel_needle_table)[FUEL_TABLE_SIZE];

// Left tank.
extern MODULE_VAR fuel_left_level_var;
extern MODULE_VAR fuel_left_capacity_var;
extern FLOAT64 fuel_left_quantity;
extern FLOAT64 fuel_left_capacity;
extern ELEMENT_STATIC_IMAGE fuel_left_face;
extern ELEMENT_NEEDLE fuel_left_needle;
extern ELEMENT_STATIC_IMAGE fuel_left_cover;
FLOAT64 FSAPI fuel_left_needle_cb(ELEMENT_NEEDLE* element);

// Right tank.
extern MODULE_VAR fuel_right_level_var;
extern MODULE_VAR fuel_right_capacity_var;
extern FLOAT64 fuel_right_quantity;
extern FLOAT64 fuel_right_capacity;
extern ELEMENT_STATIC_IMAGE fuel_right_face;
extern ELEMENT_NEEDLE fuel_right_needle;
extern ELEMENT_STATIC_IMAGE fuel_right_cover;
FLOAT64 FSAPI fuel_right_needle_cb(ELEMENT_NEEDLE* element);

#endif // ORVANE_GAUGES_ENGINE_FUEL_QUANTITY_H
