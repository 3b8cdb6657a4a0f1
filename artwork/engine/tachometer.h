// Orvane artwork: the tachometer's bitmaps (face, needle, hour-meter strips and windows),
// and the geometry tests check them by.
#ifndef ORVANE_ARTWORK_ENGINE_TACHOMETER_H
#define ORVANE_ARTWORK_ENGINE_TACHOMETER_H

#include <cairo.h>

#include <vector>

#include "artwork/bitmap_entry.h"
#include "artwork/face_text.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// Tachometer face 0x1025: radii in pixels from the needle's pivot.
namespace tach_face_geometry {
inline constexpr double bezel_out = 125.0; // outer edge of the bezel
inline constexpr double dial_edge = 116.0; // edge of the black dial, inside the bezel
inline constexpr double tick_out = 113.0;  // outer end of every mark
inline constexpr double major_in = 99.0;   // inner end of the 500 RPM marks
inline constexpr double minor_in = 105.5;  // inner end of the 100 RPM marks
inline constexpr double numeral_r = 82.0;  // centre of the numerals
inline constexpr double green_in = 107.5;  // green arc, inner edge (outer edge: tick_out)
inline constexpr double redline_rpm = 2700.0;
inline constexpr double green_from_rpm = 2200.0;
inline constexpr double green_to_rpm = 2500.0;
} // namespace tach_face_geometry

// The drums' digits: B612 bold at this size, centred across the strip.
inline constexpr double tach_digit_size = 19.0;

// The hour meter's frame around the five windows, face pixels.
InkBox tach_drum_frame();

// Where digit `digit` (0 to 10, 10 the second 0) stands on a strip, strip pixels from its
// top: the strip row that the host brings to the window's centre for that value.
double tach_digit_centre_y(int digit);

// The numerals and legends, where the face paints them.
std::vector<FaceText> tach_face_texts();

// Everything of the face but its bezel, dial and texts: marks, arcs, the drum frame.
void draw_tachometer_face_strokes(cairo_t* cr);

void draw_tachometer_face(cairo_t* cr);
void draw_tachometer_needle(cairo_t* cr);
void draw_tachometer_tenths_strip(cairo_t* cr); // dark digits on white
void draw_tachometer_hours_strip(cairo_t* cr);  // light digits on dark grey: hours and up
void draw_tachometer_window(cairo_t* cr);       // the whole window shows the strip

// The tachometer's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending id.
inline constexpr BitmapEntry tachometer_bitmaps[] = {
    {0x1025, 250, 250, 8, own_colour, draw_tachometer_face, "Tachometer: face"},
    {0x1026, 16, 264, 8, own_colour, draw_tachometer_tenths_strip, "Tachometer: tenths drum"},
    {0x1027, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: tenths window"},
    {0x1028, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: hours drum"},
    {0x1029, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: hours window"},
    {0x1030, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: tens drum"},
    {0x1031, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: tens window"},
    {0x1032, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: hundreds drum"},
    {0x1033, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: hundreds window"},
    {0x1034, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: thousands drum"},
    {0x1035, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: thousands window"},
    {0x1036, 121, 19, 8, paint::dial_black, draw_tachometer_needle, "Tachometer: needle"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_ENGINE_TACHOMETER_H
