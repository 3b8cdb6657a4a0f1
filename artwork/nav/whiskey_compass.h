// Orvane artwork: the magnetic compass's bitmaps, and the geometry tests check them by.
//
// USAGE
//   compass_card_x(heading)   strip x (pixels from the strip's left end) of the card's mark
//                             for `heading`, degrees unwound along the strip: 360 is the
//                             left N, 0 the right N, 390 the strip's left end and -30 near
//                             its right end. For 0 to 360 it is where the host's moving-image
//                             rule, fed the module's own X for that heading, puts the
//                             window's middle; beyond, the strip goes on at the same rate.
//   compass_card_label(h)     "N", "3", ... "33" at the 30-degree marks, "" elsewhere
#ifndef ORVANE_ARTWORK_NAV_WHISKEY_COMPASS_H
#define ORVANE_ARTWORK_NAV_WHISKEY_COMPASS_H

#include <cairo.h>

#include <string>

#include "artwork/bitmap_entry.h"

namespace orvane::artwork {

// Compass card strip 0x1058: rows in pixels from its top.
namespace compass_strip {
inline constexpr double label_y = 13.0;   // centre of the labels
inline constexpr double label_size = 16;  // their em size
inline constexpr double major_top = 30.0; // top of the 10-degree marks
inline constexpr double minor_top = 37.0; // top of the 5-degree marks
inline constexpr double mark_end = 48.0;  // bottom of every mark
inline constexpr double first = 390.0;    // heading at the strip's left end, unwound
inline constexpr double last = -30.0;     // the last whole mark before its right end
} // namespace compass_strip

double compass_card_x(double heading);
std::string compass_card_label(double heading);

void draw_whiskey_compass_face(cairo_t* cr);
void draw_whiskey_compass_card(cairo_t* cr);
void draw_whiskey_compass_window(cairo_t* cr);

// The magnetic compass's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending
// id.
inline constexpr BitmapEntry whiskey_compass_bitmaps[] = {
    {0x1057, 250, 250, 8, own_colour, draw_whiskey_compass_face, "Whiskey Compass: housing"},
    {0x1058, 1148, 50, 8, own_colour, draw_whiskey_compass_card, "Whiskey Compass: card strip"},
    {0x1059, 166, 50, 8, own_colour, draw_whiskey_compass_window, "Whiskey Compass: card window"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_NAV_WHISKEY_COMPASS_H
