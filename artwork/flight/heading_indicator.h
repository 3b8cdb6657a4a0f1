// Orvane artwork: the heading indicator's bitmaps, and the geometry tests check them by.
//
// USAGE
//   draw_heading_indicator_face(cr), draw_heading_indicator_card(cr),
//   draw_heading_indicator_mask(cr) heading_card_label(deg)   the label the card carries at `deg`,
//   "" between labels
// The card is drawn with north at the top and headings increasing clockwise; the host
// turns it counter-clockwise by the gyro heading, so the heading stands at the top index.
#ifndef ORVANE_ARTWORK_FLIGHT_HEADING_INDICATOR_H
#define ORVANE_ARTWORK_FLIGHT_HEADING_INDICATOR_H

#include <cairo.h>

#include <string>

#include "artwork/bitmap_entry.h"
#include "artwork/image.h"

namespace orvane::artwork {

// Heading face 0x1016 and card 0x1017: radii in pixels from the card's centre (125, 125).
namespace heading_face {
inline constexpr double bezel_out = 125.0; // outer edge of the face's bezel
inline constexpr double dial_edge = 121.0; // the face's disc, the card's rim and its mask
inline constexpr double card_in = 70.0;    // inner edge of the card's ring
inline constexpr double tick_out = 119.0;  // outer end of every graduation
inline constexpr double long_in = 105.0;   // inner end of the 10-degree graduations
inline constexpr double short_in = 111.0;  // inner end of the 5-degree graduations
inline constexpr double label_r = 90.0;    // centre of the labels
inline constexpr double label_size = 17.0;
inline constexpr double index_tip = 66.0;  // the top index's tip, just inside the ring
inline constexpr double index_base = 54.0; // the top index's base
} // namespace heading_face

// The face's grey, which the card's inner edge blends towards.
inline constexpr Rgb heading_face_grey{36, 36, 40};

std::string heading_card_label(int deg);

void draw_heading_indicator_face(cairo_t* cr);
void draw_heading_indicator_card(cairo_t* cr);
void draw_heading_indicator_mask(cairo_t* cr);

// The heading indicator's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending
// id.
inline constexpr BitmapEntry heading_indicator_bitmaps[] = {
    {0x1016, 250, 250, 8, own_colour, draw_heading_indicator_face, "Heading Indicator: face"},
    {0x1017, 250, 250, 8, heading_face_grey, draw_heading_indicator_card,
     "Heading Indicator: compass card"},
    {0x1018, 250, 250, 8, own_colour, draw_heading_indicator_mask, "Heading Indicator: card mask"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FLIGHT_HEADING_INDICATOR_H
