// Orvane artwork: the airspeed indicator's bitmaps, and the geometry tests check them by.
#ifndef ORVANE_ARTWORK_FLIGHT_AIRSPEED_H
#define ORVANE_ARTWORK_FLIGHT_AIRSPEED_H

#include <cairo.h>

#include "artwork/bitmap_entry.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// Airspeed face 0x1000: radii in pixels from the needle's pivot.
namespace airspeed_face {
inline constexpr double bezel_out = 125.0;  // outer edge of the bezel
inline constexpr double dial_edge = 116.0;  // edge of the black dial, inside the bezel
inline constexpr double tick_out = 113.0;   // outer end of every mark
inline constexpr double major_in = 99.0;    // inner end of the 10 mph marks
inline constexpr double minor_in = 105.5;   // inner end of the 5 mph marks
inline constexpr double numeral_out = 94.0; // no numeral's ink reaches farther
inline constexpr double colour_in = 108.0;  // green and yellow arcs, inner edge
inline constexpr double white_in = 100.5;   // white arc, inner edge
inline constexpr double white_out = 104.5;  // white arc, outer edge
} // namespace airspeed_face

void draw_airspeed_face(cairo_t* cr);
void draw_airspeed_needle(cairo_t* cr);

// The airspeed indicator's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending
// id.
inline constexpr BitmapEntry airspeed_bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FLIGHT_AIRSPEED_H
