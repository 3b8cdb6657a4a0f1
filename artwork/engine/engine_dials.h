// Orvane artwork: the six single-needle engine instruments' bitmaps (suction, oil
// temperature, oil pressure, cylinder head temperature, ammeter, fuel flow), and the
// geometry tests check them by.
//
// USAGE
//   draw_suction_face(cr);                 // a bitmap-table draw routine, as every draw_*
//   for (const EngineFace& f : engine_faces()) { f.draw_dial(cr); f.labels(); }
//
// Every face is its dial (bezel, bands, scale lines and marks) with its text painted over
// it; the two layers are named apart so that the text's clearance from every stroke can be
// measured. Radii are pixels from the needle's pivot.
#ifndef ORVANE_ARTWORK_ENGINE_ENGINE_DIALS_H
#define ORVANE_ARTWORK_ENGINE_ENGINE_DIALS_H

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

#include "artwork/bitmap_entry.h"
#include "artwork/face_text.h"
#include "artwork/palette.h"

namespace orvane::artwork {

// The round dial of a 150 x 150 face, about the face's centre (75, 75).
namespace small_dial {
inline constexpr double bezel_out = 75.0; // outer edge of the bezel
inline constexpr double dial_edge = 69.0; // edge of the black dial, inside the bezel
} // namespace small_dial

// Suction face 0x1037: a half circle, pivot at the face's centre.
namespace suction_face {
inline constexpr double tick_out = 65.0;  // outer end of every mark
inline constexpr double major_in = 54.0;  // inner end of the numbered marks
inline constexpr double minor_in = 59.5;  // inner end of the whole-inch marks
inline constexpr double numeral_r = 41.0; // centre of the numerals
} // namespace suction_face

// Oil temperature face 0x1039: pivot at the face's centre.
namespace oil_temp_face {
inline constexpr double tick_out = 64.0;  // outer end of every mark
inline constexpr double major_in = 54.0;  // inner end of the numbered marks
inline constexpr double minor_in = 59.0;  // inner end of the 10 F marks
inline constexpr double numeral_r = 38.5; // centre of the numerals
} // namespace oil_temp_face

// Oil pressure face 0x1041: a short arc about the pivot near the bottom (75, 140).
namespace oil_press_face {
inline constexpr double line_in = 83.5;   // the scale line, inner edge
inline constexpr double line_out = 85.0;  // the scale line, outer edge
inline constexpr double major_out = 95.0; // outer end of the numbered marks
inline constexpr double minor_out = 90.5; // outer end of the marks between
inline constexpr double numeral_r = 72.0; // centre of the numerals, inside the line
} // namespace oil_press_face

// Cylinder head temperature face 0x1043: a short arc about the pivot (75, 140).
namespace cht_face {
inline constexpr double line_in = 81.5;   // the scale line, inner edge
inline constexpr double line_out = 83.0;  // the scale line, outer edge
inline constexpr double major_out = 95.0; // outer end of the numbered marks
inline constexpr double minor_out = 91.0; // outer end of the 50 F marks
inline constexpr double band_in = 84.5;   // green band, inner edge
inline constexpr double band_out = 90.0;  // green band, outer edge
inline constexpr double red_in = 80.0;    // red mark at 400, inner end
inline constexpr double red_out = 97.0;   // red mark, outer end
inline constexpr double numeral_r = 70.0; // centre of the numerals, inside the line
} // namespace cht_face

// Ammeter face 0x1045: a curved ladder about the pivot (75, 140).
namespace ammeter_face {
inline constexpr double rail_in = 61.0;   // inner rail of the ladder (its centre line)
inline constexpr double rail_out = 68.0;  // outer rail
inline constexpr double long_out = 75.0;  // outer end of the long marks at 5, 10, 15
inline constexpr double numeral_r = 84.0; // centre of the numerals, outside the ladder
} // namespace ammeter_face

// Fuel flow face 0x1067: 250 x 250, pivot at the centre (125, 125).
namespace fuel_flow_face {
inline constexpr double bezel_out = 125.0; // outer edge of the bezel
inline constexpr double dial_edge = 116.0; // edge of the black dial
inline constexpr double tick_out = 109.0;  // outer end of every mark
inline constexpr double major_in = 94.0;   // inner end of the numbered marks
inline constexpr double minor_in = 101.5;  // inner end of the 1 gph marks
inline constexpr double band_in = 103.0;   // green band, inner edge
inline constexpr double numeral_r = 79.0;  // centre of the numerals
} // namespace fuel_flow_face

void draw_suction_face(cairo_t* cr);
void draw_suction_needle(cairo_t* cr);
void draw_oil_temperature_face(cairo_t* cr);
void draw_oil_temperature_needle(cairo_t* cr);
void draw_oil_pressure_face(cairo_t* cr);
void draw_oil_pressure_needle(cairo_t* cr); // also the cylinder head temperature needle
void draw_ch_temperature_face(cairo_t* cr);
void draw_ammeter_face(cairo_t* cr);
void draw_ammeter_needle(cairo_t* cr);
void draw_fuel_flow_face(cairo_t* cr);
void draw_fuel_flow_needle(cairo_t* cr);

// One engine face in its two layers.
struct EngineFace {
    std::uint32_t id;                  // bitmap id
    int size;                          // width and height, pixels
    void (*draw_dial)(cairo_t* cr);    // everything but the text
    std::vector<FaceText> (*labels)(); // every numeral and legend, where it is painted
};

std::span<const EngineFace> engine_faces();

// The six engine dials' bitmaps, one row each (gathered into the bitmap table). ORDER: ascending
// id.
inline constexpr BitmapEntry engine_dials_bitmaps[] = {
    {0x1037, 150, 150, 8, own_colour, draw_suction_face, "Suction: face"},
    {0x1038, 73, 11, 8, paint::dial_black, draw_suction_needle, "Suction: needle"},
    {0x1039, 150, 150, 8, own_colour, draw_oil_temperature_face, "Oil Temperature: face"},
    {0x1040, 96, 14, 8, paint::dial_black, draw_oil_temperature_needle, "Oil Temperature: needle"},
    {0x1041, 150, 150, 8, own_colour, draw_oil_pressure_face, "Oil Pressure: face"},
    {0x1042, 95, 13, 8, paint::dial_black, draw_oil_pressure_needle, "Oil Pressure: needle"},
    {0x1043, 150, 150, 8, own_colour, draw_ch_temperature_face, "CH Temperature: face"},
    {0x1044, 95, 13, 8, paint::dial_black, draw_oil_pressure_needle, "CH Temperature: needle"},
    {0x1045, 150, 150, 8, own_colour, draw_ammeter_face, "Ammeter: face"},
    {0x1046, 79, 11, 8, paint::dial_black, draw_ammeter_needle, "Ammeter: needle"},
    {0x1067, 250, 250, 8, own_colour, draw_fuel_flow_face, "Fuel Flow: face"},
    {0x1068, 109, 12, 8, paint::dial_black, draw_fuel_flow_needle, "Fuel Flow: needle"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_ENGINE_ENGINE_DIALS_H
