// Orvane artwork: the attitude indicator's bitmaps, and the geometry tests check them by.
//
// USAGE
//   draw_attitude_indicator_case(cr) ... draw_attitude_indicator_pointer(cr)   one routine per
//   bitmap attitude_ring_map(bank_deg)        the ring's texture-to-face map at that bank
//   attitude_card_map(pitch_deg, bank_deg)  the card's, the same host rule
// The card and the ring are laid out through the host's sprite rule (dial/placement.h):
// each mark is drawn at the texture point that the rule brings under its reading point
// (the fixed pointer for the ring, the miniature aircraft's centre for the card).
#ifndef ORVANE_ARTWORK_FLIGHT_ATTITUDE_INDICATOR_H
#define ORVANE_ARTWORK_FLIGHT_ATTITUDE_INDICATOR_H

#include <cairo.h>

#include "artwork/bitmap_entry.h"
#include "artwork/picture.h"
#include "dial/placement.h"

namespace orvane::artwork {

// Attitude faces: face pixels, corner convention, radii from the dial centre (125, 125).
namespace attitude_face {
inline constexpr double centre_x = 125.0;
inline constexpr double centre_y = 125.0;
inline constexpr double case_r = 121.0;              // the case disc
inline constexpr double band_r = 100.0;              // the case's lighter outer band starts here
inline constexpr double ring_in = 100.0;             // bank ring, inner edge
inline constexpr double ring_out = 121.0;            // bank ring, outer edge
inline constexpr double mark_in = 101.5;             // inner end of the ring's marks
inline constexpr double minor_out = 110.0;           // outer end of the 5 to 20 degree marks
inline constexpr double major_out = 117.0;           // outer end of the 60 and 90 degree marks
inline constexpr double level_out = 116.0;           // base of the level triangle
inline constexpr double window_r = 100.0;            // the card shows inside this disc
inline constexpr int card_last_row = 193;            // last face row the card shows in
inline constexpr int notch_row = 164;                // the pedestal notch starts here
inline constexpr double pedestal_top = 165.0;        // pedestal picture, top edge
inline constexpr double pedestal_bottom = 213.0;     // pedestal picture, bottom edge
inline constexpr double pedestal_top_half = 24.0;    // half width at the top
inline constexpr double pedestal_bottom_half = 35.0; // half width at the bottom
inline constexpr double knob_y = 200.0;              // the bar knob's centre, on the pedestal
inline constexpr double knob_r = 8.0;                // its radius
inline constexpr double pointer_apex_y = 27.0;       // the fixed pointer's tip, on the centre line
inline constexpr double horizon_row = 200.0;         // card texture: centre of the horizon line
inline constexpr double bar_wing_y = 2.5;            // bar picture: centre line of the wing bars
} // namespace attitude_face

// What the ring's edges lie on: the case's outer band.
inline constexpr Matte ring_matte = Rgb{40, 40, 44};

// Bank angles of the ring's marks, each side of level (degrees).
inline constexpr double attitude_bank_marks_deg[] = {5, 10, 15, 20, 60, 90};
inline constexpr double attitude_major_bank_deg = 60.0; // from here the marks are long
// Nose-down pitch of the card's crossbars (degrees, host sign: nose up positive).
inline constexpr double attitude_pitch_bars_deg[] = {-10, -20, -30, -40};

// The host's sprite rule for the ring and the card at a host bank and pitch (values as
// the module returns them: the ring's bank is held to -90..90, the card's pitch to -40..40).
dial::SpriteMap attitude_ring_map(double bank_deg);
dial::SpriteMap attitude_card_map(double pitch_deg, double bank_deg);

void draw_attitude_indicator_case(cairo_t* cr);
void draw_attitude_indicator_ring(cairo_t* cr);
void draw_attitude_indicator_ring_mask(cairo_t* cr);
void draw_attitude_indicator_card(cairo_t* cr);
void draw_attitude_indicator_card_mask(cairo_t* cr);
void draw_attitude_indicator_bar(cairo_t* cr);
void draw_attitude_indicator_pedestal(cairo_t* cr);
void draw_attitude_indicator_pointer(cairo_t* cr);

// The attitude indicator's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending
// id.
inline constexpr BitmapEntry attitude_indicator_bitmaps[] = {
    {0x1002, 250, 250, 8, own_colour, draw_attitude_indicator_case, "Attitude Indicator: case"},
    {0x1003, 250, 250, 8, ring_matte, draw_attitude_indicator_ring,
     "Attitude Indicator: bank ring"},
    {0x1004, 250, 250, 8, own_colour, draw_attitude_indicator_ring_mask,
     "Attitude Indicator: ring mask"},
    {0x1005, 250, 400, 8, own_colour, draw_attitude_indicator_card,
     "Attitude Indicator: horizon card"},
    {0x1006, 250, 250, 8, own_colour, draw_attitude_indicator_card_mask,
     "Attitude Indicator: card mask"},
    {0x1007, 142, 86, 8, own_colour, draw_attitude_indicator_bar,
     "Attitude Indicator: aircraft bar"},
    {0x1008, 250, 250, 8, own_colour, draw_attitude_indicator_pedestal,
     "Attitude Indicator: pedestal"},
    {0x1009, 15, 15, 8, own_colour, draw_attitude_indicator_pointer,
     "Attitude Indicator: bank pointer"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FLIGHT_ATTITUDE_INDICATOR_H
