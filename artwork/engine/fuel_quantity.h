// Orvane artwork: the fuel quantity gauges' bitmaps (shared by both tanks), and the
// geometry tests check them by.
#ifndef ORVANE_ARTWORK_ENGINE_FUEL_QUANTITY_H
#define ORVANE_ARTWORK_ENGINE_FUEL_QUANTITY_H

#include <cairo.h>

#include <vector>

#include "artwork/bitmap_entry.h"
#include "artwork/dial_paint.h"
#include "artwork/face_text.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// Fuel face 0x1064 and cover plate 0x1066, face pixels.
namespace fuel_face {
inline constexpr double scale_x = 88.0;     // the scale's line: every table point lies on it
inline constexpr double mark_half = 4.0;    // marks run scale_x -/+ this
inline constexpr double mark_width = 2.2;   // mark thickness
inline constexpr double label_gap = 3.0;    // from the farthest reach of the needle's tip
inline constexpr double label_size = 8.0;   // F, 3/4, 1/2, 1/4, E
inline constexpr double legend_x = 77.5;    // centre of the stacked FUEL
inline constexpr double legend_size = 10.0; // FUEL
inline constexpr double legend_pitch = 12.0;
inline constexpr double unit_size = 8.0; // gal
inline constexpr int plate_border = 5;   // transparent border round the cover plate
inline constexpr int window_x0 = 72;     // the cover plate's cut-out, left edge
inline constexpr int window_x1 = 121;    // right edge (exclusive)
inline constexpr int window_y0 = 38;     // top edge
inline constexpr int window_y1 = 139;    // bottom edge (exclusive)
} // namespace fuel_face

// Where the needle's line for `gallons` crosses the scale's line, by the shared rule.
Point fuel_scale_point(double gallons);

// Where the needle's tip stands for `gallons`: the far end of its bitmap.
Point fuel_tip_point(double gallons);

// FUEL, the five labels and the unit: each label right of its mark, clear of the
// farthest the needle's tip reaches beside it.
std::vector<FaceText> fuel_face_texts();

void draw_fuel_quantity_face(cairo_t* cr);
void draw_fuel_quantity_needle(cairo_t* cr);
void draw_fuel_quantity_cover(cairo_t* cr);

// The fuel quantity twins' bitmaps, shared by both, one row each (gathered into the bitmap table).
// ORDER: ascending id.
inline constexpr BitmapEntry fuel_quantity_bitmaps[] = {
    {0x1064, 150, 150, 8, own_colour, draw_fuel_quantity_face, "Fuel Quantity: face"},
    {0x1065, 83, 10, 8, paint::dial_black, draw_fuel_quantity_needle, "Fuel Quantity: needle"},
    {0x1066, 150, 150, 8, own_colour, draw_fuel_quantity_cover, "Fuel Quantity: cover plate"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_ENGINE_FUEL_QUANTITY_H
