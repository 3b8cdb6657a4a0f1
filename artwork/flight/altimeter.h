// Orvane artwork: the altimeter's bitmaps, and the geometry tests check them by.
//
// USAGE
//   draw_altimeter_face(cr) ... draw_altimeter_hundreds(cr)   one per bitmap
//   altimeter_strip_row(inhg)   strip row (corner coordinates) where a setting is printed
//   altimeter_face::index_y     face row (corner coordinates) of the reading index
#ifndef ORVANE_ARTWORK_FLIGHT_ALTIMETER_H
#define ORVANE_ARTWORK_FLIGHT_ALTIMETER_H

#include <cairo.h>

#include "artwork/bitmap_entry.h"
#include "artwork/image.h"
#include "gauges/flight/altimeter.h"

namespace orvane::artwork {

// Altimeter face 0x1010: radii in pixels from the hands' pivot, and the drum window.
namespace altimeter_face {
inline constexpr double bezel_out = 125.0; // outer edge of the bezel
inline constexpr double dial_edge = 121.0; // edge of the dark grey dial
inline constexpr double tick_out = 119.0;  // outer end of every mark
inline constexpr double major_in = 105.0;  // inner end of the marks at the numerals
inline constexpr double minor_in = 111.0;  // inner end of the four marks between
inline constexpr double numeral_r = 94.5;  // centre of the numerals
inline constexpr double numeral_size = 17.0;
// The window, face pixels (corner coordinates): where the strip shows, and its frame.
inline constexpr double window_x0 = 184.0;
inline constexpr double window_x1 = 223.0;
inline constexpr double window_y0 = 105.0;
inline constexpr double window_y1 = 132.0;
// The reading index: the window's middle row, where the strip shows the setting.
inline constexpr double index_y = static_cast<double>(ALTIMETER_WINDOW_Y_PX) +
                                  static_cast<double>(ALTIMETER_WINDOW_HEIGHT_PX) / 2.0;
} // namespace altimeter_face

// The drum window 0x1012: rows of the window bitmap where the strip shows.
namespace altimeter_window {
inline constexpr int first_row = 11;
inline constexpr int last_row = 35;
static_assert(first_row + last_row + 1 == ALTIMETER_WINDOW_HEIGHT_PX, "centred on the index");
inline constexpr double corner_r = 4.0; // the cut of the left corners
} // namespace altimeter_window

// The dial's grey, which the hands' edges blend towards.
inline constexpr Rgb altimeter_grey{40, 40, 44};

// Strip row, corner coordinates from the strip's top, on which `inhg` stands centred.
double altimeter_strip_row(double inhg);

void draw_altimeter_face(cairo_t* cr);
void draw_altimeter_drum(cairo_t* cr);
void draw_altimeter_window(cairo_t* cr);
void draw_altimeter_pointer(cairo_t* cr);
void draw_altimeter_thousands(cairo_t* cr);
void draw_altimeter_hundreds(cairo_t* cr);

// The altimeter's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending id.
inline constexpr BitmapEntry altimeter_bitmaps[] = {
    {0x1010, 250, 270, 8, own_colour, draw_altimeter_face, "Altimeter: face"},
    {0x1011, 34, 460, 8, own_colour, draw_altimeter_drum, "Altimeter: pressure-setting strip"},
    {0x1012, 41, 47, 8, own_colour, draw_altimeter_window, "Altimeter: drum window"},
    {0x1013, 50, 4, 8, altimeter_grey, draw_altimeter_pointer, "Altimeter: ten-thousands pointer"},
    {0x1014, 108, 18, 8, altimeter_grey, draw_altimeter_thousands, "Altimeter: thousands hand"},
    {0x1015, 146, 12, 8, altimeter_grey, draw_altimeter_hundreds, "Altimeter: hundreds hand"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FLIGHT_ALTIMETER_H
