// Orvane artwork: the clock's bitmaps, and the geometry tests check them by.
#ifndef ORVANE_ARTWORK_CABIN_CLOCK_H
#define ORVANE_ARTWORK_CABIN_CLOCK_H

#include <cairo.h>

#include <vector>

#include "artwork/bitmap_entry.h"
#include "artwork/face_text.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// Clock face 0x1060: radii in pixels from the hands' pivot (75, 75).
namespace clock_face {
inline constexpr double bezel_out = 75.0;  // outer edge of the rim
inline constexpr double dial_edge = 70.5;  // edge of the black dial, inside the rim
inline constexpr double tick_out = 68.5;   // outer end of every mark
inline constexpr double minute_in = 65.0;  // inner end of the minute marks
inline constexpr double five_in = 62.0;    // inner end of the five-minute marks
inline constexpr double quarter_in = 57.0; // inner end of the marks at 12, 3, 6 and 9
inline constexpr double numeral_r = 46.0;  // centre of the numerals 12, 3, 6 and 9
inline constexpr double numeral_size = 16.0;
} // namespace clock_face

// The numerals 12, 3, 6 and 9, each centred where the hour hand points for it.
std::vector<FaceText> clock_face_texts();

void draw_clock_face(cairo_t* cr);
void draw_clock_hour_hand(cairo_t* cr);
void draw_clock_minute_hand(cairo_t* cr);
void draw_clock_second_hand(cairo_t* cr);

// The clock's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending id.
inline constexpr BitmapEntry clock_bitmaps[] = {
    {0x1060, 150, 150, 8, own_colour, draw_clock_face, "Clock: face"},
    {0x1061, 47, 9, 8, paint::dial_black, draw_clock_hour_hand, "Clock: hour hand"},
    {0x1062, 61, 9, 8, paint::dial_black, draw_clock_minute_hand, "Clock: minute hand"},
    {0x1063, 83, 7, 8, paint::dial_black, draw_clock_second_hand, "Clock: second hand"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_CABIN_CLOCK_H
