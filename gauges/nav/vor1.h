// Orvane VOR1 indicator: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_NAV_VOR1_H
#define ORVANE_GAUGES_NAV_VOR1_H

#include "frame/host_interface.h"

enum : UINT32 {
    VOR1_FACE_BITMAP = 0x1047,              // 250 x 250
    VOR1_CARD_BITMAP = 0x1048,              // 250 x 250, course card
    VOR1_CARD_MASK_BITMAP = 0x1049,         // 250 x 250, the card's mask
    VOR1_GS_FLAG_BITMAP = 0x1050,           // 22 x 7, images 0x1050 and 0x1051
    VOR1_GS_FLAG_LETTERS_BITMAP = 0x1051,   // 22 x 7, the one 24-bit bitmap
    VOR1_TOFROM_FLAG_BITMAP = 0x1052,       // 22 x 7, images 0x1052 to 0x1054
    VOR1_GLIDESLOPE_NEEDLE_BITMAP = 0x1055, // 110 x 6
    VOR1_COURSE_NEEDLE_BITMAP = 0x1056,     // 100 x 6
    VOR1_FACE_WIDTH_PX = 250,
    VOR1_FLAG_WIDTH_PX = 22,
    VOR1_FLAG_HEIGHT_PX = 7,
    VOR1_GLIDESLOPE_NEEDLE_WIDTH_PX = 110,
    VOR1_COURSE_NEEDLE_WIDTH_PX = 100,
    VOR1_NEEDLE_HEIGHT_PX = 6,
    VOR1_GS_FLAG_IMAGES = 2,
    VOR1_TOFROM_FLAG_IMAGES = 3,
    VOR1_GLIDESLOPE_TABLE_SIZE = 5,
    VOR1_COURSE_TABLE_SIZE = 3,
    VOR1_OBS_TOOLTIP_ARGS = 1,
    VOR1_MOUSE_RECORDS = 10,
};

// TO/FROM indications (token 43) and the TO/FROM icon's images.
enum : UINT32 {
    VOR1_TOFROM_TO = 1,   // receiver reads TO
    VOR1_TOFROM_FROM = 2, // receiver reads FROM
    VOR1_TOFROM_ICON_OFF = 0,
    VOR1_TOFROM_ICON_TO = 1,
    VOR1_TOFROM_ICON_FROM = 2,
};

extern MODULE_VAR vor1_course_var;
extern MODULE_VAR vor1_glideslope_var;
extern MODULE_VAR vor1_tofrom_var;
extern MODULE_VAR vor1_gs_flag_var;
extern MODULE_VAR vor1_obs_var;
extern FLOAT64 vor1_course;
extern FLOAT64 vor1_glideslope;
extern FLOAT64 vor1_gs_flag;
extern FLOAT64 vor1_obs;
extern UINT32 vor1_tofrom;
extern UINT32 vor1_tofrom_icon;

extern ELEMENT_STATIC_IMAGE vor1_face;
extern ELEMENT_SPRITE vor1_card;
extern ELEMENT_ICON vor1_gs_flag_icon;
extern ELEMENT_ICON vor1_tofrom_flag_icon;
extern ELEMENT_NEEDLE vor1_glideslope_needle;
extern ELEMENT_NEEDLE vor1_course_needle;
extern const NONLINEARITY (&vor1_glideslope_needle_table)[VOR1_GLIDESLOPE_TABLE_SIZE];
extern const NONLINEARITY (&vor1_course_needle_table)[VOR1_COURSE_TABLE_SIZE];
extern MOUSE_ARG vor1_obs_tooltip_args[VOR1_OBS_TOOLTIP_ARGS];
extern MOUSERECT vor1_mouse[VOR1_MOUSE_RECORDS];

FLOAT64 FSAPI vor1_course_needle_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI vor1_glideslope_needle_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI vor1_gs_flag_cb(ELEMENT_ICON* element);
FLOAT64 FSAPI vor1_tofrom_flag_cb(ELEMENT_ICON* element);
FLOAT64 FSAPI vor1_obs_tooltip_cb(FLOAT64 number, UINT32 id, const char* string,
                                  MODULE_VAR* source_var, GAUGEHDR* gauge);
UINT32 FSAPI vor1_obs_down(PIXPOINT* point, UINT32 mouse_flags);
UINT32 FSAPI vor1_obs_up(PIXPOINT* point, UINT32 mouse_flags);
void FSAPI vor1_gauge_cb(GAUGEHDR* gauge, SINT32 service_id, UINT32 extra);

#endif // ORVANE_GAUGES_NAV_VOR1_H
