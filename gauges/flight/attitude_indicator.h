// Orvane attitude indicator: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_FLIGHT_ATTITUDE_INDICATOR_H
#define ORVANE_GAUGES_FLIGHT_ATTITUDE_INDICATOR_H

#include "frame/host_interface.h"

enum : UINT32 {
    ATTITUDE_CASE_BITMAP = 0x1002,      // 250 x 250
    ATTITUDE_RING_BITMAP = 0x1003,      // 250 x 250, bank ring texture
    ATTITUDE_RING_MASK_BITMAP = 0x1004, // 250 x 250
    ATTITUDE_CARD_BITMAP = 0x1005,      // 250 x 400, horizon card texture
    ATTITUDE_CARD_MASK_BITMAP = 0x1006, // 250 x 250
    ATTITUDE_BAR_BITMAP = 0x1007,       // 142 x 86, miniature aircraft
    ATTITUDE_PEDESTAL_BITMAP = 0x1008,  // 250 x 250
    ATTITUDE_POINTER_BITMAP = 0x1009,   // 15 x 15, fixed bank pointer
    ATTITUDE_FACE_WIDTH_PX = 250,
    ATTITUDE_CARD_HEIGHT_PX = 400,
    ATTITUDE_BAR_WIDTH_PX = 142,
    ATTITUDE_BAR_HEIGHT_PX = 86,
    ATTITUDE_POINTER_SIZE_PX = 15,
    ATTITUDE_BAR_TOP_STEP = 5, // highest bar position
    ATTITUDE_MOUSE_RECORDS = 6,
};

extern UINT32 attitude_bar_position;
extern ELEMENT_STATIC_IMAGE attitude_case;
extern ELEMENT_SPRITE attitude_ring;
extern ELEMENT_SPRITE attitude_card;
extern ELEMENT_SLIDER attitude_bar;
extern ELEMENT_STATIC_IMAGE attitude_pedestal;
extern ELEMENT_STATIC_IMAGE attitude_pointer;
extern MOUSERECT attitude_mouse[ATTITUDE_MOUSE_RECORDS];

FLOAT64 FSAPI attitude_card_y_cb(ELEMENT_SPRITE* element);
FLOAT64 FSAPI attitude_ring_rotation_cb(ELEMENT_SPRITE* element);
FLOAT64 FSAPI attitude_bar_x_cb(ELEMENT_SLIDER* element);
FLOAT64 FSAPI attitude_bar_y_cb(ELEMENT_SLIDER* element);
UINT32 FSAPI attitude_knob_up(PIXPOINT* point, UINT32 mouse_flags);
UINT32 FSAPI attitude_knob_down(PIXPOINT* point, UINT32 mouse_flags);

#endif // ORVANE_GAUGES_FLIGHT_ATTITUDE_INDICATOR_H
