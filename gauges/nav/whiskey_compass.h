// Orvane magnetic (whiskey) compass: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_NAV_WHISKEY_COMPASS_H
#define ORVANE_GAUGES_NAV_WHISKEY_COMPASS_H

#include "frame/host_interface.h"

enum : UINT32 {
    COMPASS_FACE_BITMAP = 0x1057,   // 250 x 250, the housing
    COMPASS_CARD_BITMAP = 0x1058,   // 1148 x 50, the card strip
    COMPASS_WINDOW_BITMAP = 0x1059, // 166 x 50, the card's window
    COMPASS_FACE_WIDTH_PX = 250,
    COMPASS_CARD_WIDTH_PX = 1148,
    COMPASS_CARD_HEIGHT_PX = 50,
    COMPASS_WINDOW_WIDTH_PX = 166,
    COMPASS_WINDOW_HEIGHT_PX = 50,
};

extern ELEMENT_STATIC_IMAGE compass_face;
extern ELEMENT_MOVING_IMAGE compass_card;

FLOAT64 FSAPI compass_card_x_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI compass_card_y_cb(ELEMENT_MOVING_IMAGE* element);

#endif // ORVANE_GAUGES_NAV_WHISKEY_COMPASS_H
