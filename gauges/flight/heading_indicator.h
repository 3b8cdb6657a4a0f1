// Orvane heading indicator: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_FLIGHT_HEADING_INDICATOR_H
#define ORVANE_GAUGES_FLIGHT_HEADING_INDICATOR_H

#include "frame/host_interface.h"

enum : UINT32 {
    HEADING_FACE_BITMAP = 0x1016, // 250 x 250
    HEADING_CARD_BITMAP = 0x1017, // 250 x 250, the compass card
    HEADING_MASK_BITMAP = 0x1018, // 250 x 250, the card's mask
    HEADING_FACE_WIDTH_PX = 250,
    HEADING_CARD_SIZE_PX = 250,
    HEADING_MOUSE_RECORDS = 11, // the end-of-list record included
};

extern ELEMENT_STATIC_IMAGE heading_face;
extern ELEMENT_SPRITE heading_card;
extern MOUSERECT heading_mouse[];

UINT32 FSAPI heading_knob_up(PIXPOINT* point, UINT32 mouse_flags);
UINT32 FSAPI heading_knob_down(PIXPOINT* point, UINT32 mouse_flags);

#endif // ORVANE_GAUGES_FLIGHT_HEADING_INDICATOR_H
