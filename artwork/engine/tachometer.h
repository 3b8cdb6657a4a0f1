// Orvane artwork: the tachometer's bitmaps (face, needle, hour-meter strips and windows),
// and the geometry tests check them by.
#ifndef ORVANE_ARTWORK_ENGINE_TACHOMETER_H
#define ORVANE_ARTWORK_ENGINE_TACHOMETER_H

#include <cairo.h>

#include <vector>

#include "artwork/face_text.h"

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

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_ENGINE_TACHOMETER_H
