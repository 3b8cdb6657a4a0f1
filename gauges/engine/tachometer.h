// Orvane tachometer and hour meter: what other units (tests, tools) may name of it.
#ifndef ORVANE_GAUGES_ENGINE_TACHOMETER_H
#define ORVANE_GAUGES_ENGINE_TACHOMETER_H

#include "frame/host_interface.h"

// clang-format off
enum : UINT32 {
    TACH_FACE_BITMAP = 0x1025,             // 250 x 250
    TACH_TENTHS_STRIP_BITMAP = 0x1026,     // 16 x 264, dark digits on white
    TACH_TENTHS_WINDOW_BITMAP = 0x1027,    // 16 x 25
    TACH_HOURS_STRIP_BITMAP = 0x1028,      // 16 x 264, light digits on dark grey
    TACH_HOURS_WINDOW_BITMAP = 0x1029,     // 16 x 25
    TACH_TENS_STRIP_BITMAP = 0x1030,       // as the hours strip
    TACH_TENS_WINDOW_BITMAP = 0x1031,
    TACH_HUNDREDS_STRIP_BITMAP = 0x1032,   // as the hours strip
    TACH_HUNDREDS_WINDOW_BITMAP = 0x1033,
    TACH_THOUSANDS_STRIP_BITMAP = 0x1034,  // as the hours strip
    TACH_THOUSANDS_WINDOW_BITMAP = 0x1035,
    TACH_NEEDLE_BITMAP = 0x1036,           // 121 x 19
    TACH_FACE_WIDTH_PX = 250,
    TACH_STRIP_WIDTH_PX = 16,
    TACH_STRIP_HEIGHT_PX = 264,
    TACH_WINDOW_WIDTH_PX = 16,
    TACH_WINDOW_HEIGHT_PX = 25,
    TACH_NEEDLE_WIDTH_PX = 121,
    TACH_NEEDLE_HEIGHT_PX = 19,
    TACH_TABLE_SIZE = 12,
    TACH_DRUM_COUNT = 5,
};
// clang-format on

extern MODULE_VAR tach_rpm_var;
extern MODULE_VAR tach_engine_time_var;
extern FLOAT64 tach_rpm;
extern FLOAT64 tach_engine_time;
extern FLOAT64 tach_tenths;
extern FLOAT64 tach_hours;
extern FLOAT64 tach_tens;
extern FLOAT64 tach_hundreds;
extern FLOAT64 tach_thousands;

extern ELEMENT_STATIC_IMAGE tach_face;
extern ELEMENT_MOVING_IMAGE tach_tenths_drum;
extern ELEMENT_MOVING_IMAGE tach_hours_drum;
extern ELEMENT_MOVING_IMAGE tach_tens_drum;
extern ELEMENT_MOVING_IMAGE tach_hundreds_drum;
extern ELEMENT_MOVING_IMAGE tach_thousands_drum;
extern ELEMENT_NEEDLE tach_needle;
extern const NONLINEARITY (&tach_needle_table)[TACH_TABLE_SIZE];

// The five drums, right to left: tenths, hours, tens, hundreds, thousands (for tests and
// tools; the module's own records do not use this list).
inline constexpr ELEMENT_MOVING_IMAGE* tach_drums[TACH_DRUM_COUNT] = {
    &tach_tenths_drum, &tach_hours_drum, &tach_tens_drum, &tach_hundreds_drum,
    &tach_thousands_drum};

FLOAT64 FSAPI tach_needle_cb(ELEMENT_NEEDLE* element);
FLOAT64 FSAPI tach_tenths_drum_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI tach_hours_drum_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI tach_tens_drum_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI tach_hundreds_drum_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI tach_thousands_drum_cb(ELEMENT_MOVING_IMAGE* element);
FLOAT64 FSAPI tach_drum_x_cb(ELEMENT_MOVING_IMAGE* element);

#endif // ORVANE_GAUGES_ENGINE_TACHOMETER_H
