// Orvane artwork: the vertical speed indicator's bitmaps, and the geometry tests check
// them by.
#ifndef ORVANE_ARTWORK_FLIGHT_VERTICAL_SPEED_H
#define ORVANE_ARTWORK_FLIGHT_VERTICAL_SPEED_H

#include <cairo.h>

#include <vector>

#include "artwork/bitmap_entry.h"
#include "artwork/face_text.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// Vertical speed face 0x1023: radii in pixels from the needle's pivot.
namespace vsi_face_geometry {
inline constexpr double bezel_out = 125.0; // outer edge of the bezel
inline constexpr double dial_edge = 116.0; // edge of the black dial, inside the bezel
inline constexpr double tick_out = 113.0;  // outer end of every mark
inline constexpr double major_in = 99.0;   // inner end of the 500 ft/min marks
inline constexpr double minor_in = 105.5;  // inner end of the marks between them
inline constexpr double numeral_r = 82.0;  // centre of the numerals
} // namespace vsi_face_geometry

// The values of the face's long and short marks, ft/min.
std::vector<double> vsi_major_values();
std::vector<double> vsi_minor_values();

// The numerals and legends, where the face paints them.
std::vector<FaceText> vsi_face_texts();

// Everything of the face but its bezel, dial and texts: the marks.
void draw_vertical_speed_face_strokes(cairo_t* cr);

void draw_vertical_speed_face(cairo_t* cr);
void draw_vertical_speed_needle(cairo_t* cr);

// The vertical speed indicator's bitmaps, one row each (gathered into the bitmap table). ORDER:
// ascending id.
inline constexpr BitmapEntry vertical_speed_bitmaps[] = {
    {0x1023, 250, 250, 8, own_colour, draw_vertical_speed_face, "Vertical Speed: face"},
    {0x1024, 144, 12, 8, paint::dial_black, draw_vertical_speed_needle, "Vertical Speed: needle"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FLIGHT_VERTICAL_SPEED_H
