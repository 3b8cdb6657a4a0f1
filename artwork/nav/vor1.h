// Orvane artwork: the VOR1 indicator's bitmaps, and the geometry tests check them by.
//
// USAGE
//   vor1_card_angle_deg(course)      where the card's mark for `course` is painted, degrees
//                                    clockwise from up on the card: the sprite turns the card
//                                    back by the same angle, so that mark stands at the index
//   vor1_course_dot(k), k = -5..5    centre of dot k of the horizontal (course) row
//   vor1_glideslope_dot(k), -2..2    centre of dot k of the vertical (glide-slope) row
#ifndef ORVANE_ARTWORK_NAV_VOR1_H
#define ORVANE_ARTWORK_NAV_VOR1_H

#include <cairo.h>

#include <string>

#include "artwork/bitmap_entry.h"
#include "artwork/dial_paint.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// VOR1 face 0x1047 and card 0x1048: radii in pixels from the centre (125, 125).
namespace vor1_face {
inline constexpr double dial_edge = 125.0;   // the textured black dial
inline constexpr double card_in = 95.0;      // the card ring's inner edge
inline constexpr double card_out = 124.0;    // the card ring's outer edge, the mask's radius
inline constexpr double tick_out = 123.0;    // outer end of every graduation
inline constexpr double major_in = 111.0;    // inner end of the 10-degree graduations
inline constexpr double minor_in = 116.0;    // inner end of the 5-degree graduations
inline constexpr double label_r = 102.5;     // centre of the card's labels
inline constexpr double index_tip = 93.0;    // the index triangles' points
inline constexpr double index_base = 81.0;   // their bases
inline constexpr double dot_radius = 1.8;    // deviation dots
inline constexpr int course_dots = 5;        // dots each side of the centre, course row
inline constexpr int glideslope_dots = 2;    // dots each side, glide-slope row
inline constexpr double gs_tick_in = 100.0;  // slanted glide-slope ticks from the needle pivot,
inline constexpr double gs_tick_out = 108.0; // inner and outer end
} // namespace vor1_face

// The flag windows on the face: the icon's 22 x 7 box with a dark rim around it.
inline constexpr int vor1_window_rim = 2;

double vor1_card_angle_deg(double course);
std::string vor1_card_label(int course); // "N", "3", ... "33"; "" off the 30-degree marks
Point vor1_course_dot(int k);
Point vor1_glideslope_dot(int k);

void draw_vor1_face(cairo_t* cr);
void draw_vor1_card(cairo_t* cr);
void draw_vor1_card_mask(cairo_t* cr);
void draw_vor1_gs_flag_off(cairo_t* cr);
void draw_vor1_gs_flag_letters(cairo_t* cr);
void draw_vor1_tofrom_flag_off(cairo_t* cr);
void draw_vor1_tofrom_flag_to(cairo_t* cr);
void draw_vor1_tofrom_flag_from(cairo_t* cr);
void draw_vor1_glideslope_needle(cairo_t* cr);
void draw_vor1_course_needle(cairo_t* cr);

// VOR1's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending id.
inline constexpr BitmapEntry vor1_bitmaps[] = {
    {0x1047, 250, 250, 8, own_colour, draw_vor1_face, "VOR1: face"},
    {0x1048, 250, 250, 8, paint::dial_black, draw_vor1_card, "VOR1: course card"},
    {0x1049, 250, 250, 8, own_colour, draw_vor1_card_mask, "VOR1: course card mask"},
    {0x1050, 22, 7, 8, own_colour, draw_vor1_gs_flag_off, "VOR1: glide-slope flag, off"},
    {0x1051, 22, 7, 24, own_colour, draw_vor1_gs_flag_letters, "VOR1: glide-slope flag, GS"},
    {0x1052, 22, 7, 8, own_colour, draw_vor1_tofrom_flag_off, "VOR1: TO/FROM flag, off"},
    {0x1053, 22, 7, 8, own_colour, draw_vor1_tofrom_flag_to, "VOR1: TO/FROM flag, TO"},
    {0x1054, 22, 7, 8, own_colour, draw_vor1_tofrom_flag_from, "VOR1: TO/FROM flag, FROM"},
    {0x1055, 110, 6, 8, paint::dial_black, draw_vor1_glideslope_needle, "VOR1: glide-slope needle"},
    {0x1056, 100, 6, 8, paint::dial_black, draw_vor1_course_needle, "VOR1: course needle"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_NAV_VOR1_H
