// Orvane artwork: the turn coordinator's bitmaps, and the geometry tests check them by.
//
// USAGE
//   draw_turn_coordinator_face(cr), draw_turn_coordinator_ball(cr),
//   draw_turn_coordinator_aircraft(cr), draw_turn_coordinator_aircraft_mask(cr)
//   turn_aircraft_map(rate)      the aircraft's texture-to-face map at a host turn rate
//   turn_wing_tip(rate, side)    where that map puts a wing tip on the face
//   turn_rate_mark(rate, side)   the face mark beyond that wing tip
//   turn_ball_box(ball)          the ball's box on the face at a host ball value
// The face's marks stand where the host's sprite rule puts the aircraft's wing tips (level,
// and at the standard-rate turn), and the tube where the host's slider rule moves the ball.
#ifndef ORVANE_ARTWORK_FLIGHT_TURN_COORDINATOR_H
#define ORVANE_ARTWORK_FLIGHT_TURN_COORDINATOR_H

#include <cairo.h>

#include <vector>

#include "artwork/bitmap_entry.h"
#include "artwork/dial_paint.h"
#include "artwork/picture.h"
#include "dial/placement.h"

namespace orvane::artwork {

// Host turn rate of a standard-rate turn, a full turn in two minutes (3 degrees a second):
// the host's turn rate is in units of 1/200 degree a second, positive to the right.
inline constexpr double standard_rate_turn = 600.0;
// The ball's host range: -127 (far left) to 127 (far right).
inline constexpr double turn_ball_range = 127.0;

// Turn coordinator face: face pixels, corner convention.
namespace turn_face {
inline constexpr double centre_x = 125.0; // dial centre
inline constexpr double centre_y = 125.0;
inline constexpr double bezel_out = 125.0;    // outer edge of the bezel
inline constexpr double dial_edge = 116.0;    // edge of the grey dial
inline constexpr double wing_row = 16.0;      // aircraft texture: centre line of the wings
inline constexpr double mark_gap = 4.0;       // from a wing tip to its mark
inline constexpr double mark_length = 17.0;   // length of a rate mark
inline constexpr double mark_width = 4.0;     // width of a rate mark
inline constexpr double tube_clearance = 2.0; // glass beyond the ball at either end of its travel
inline constexpr double tube_half = 15.0;     // half the tube's inside height
inline constexpr double tube_sag = 3.0;       // how much lower its middle lies than its ends
inline constexpr double reference_gap = 2.0;  // between the centred ball and each line
} // namespace turn_face

// What the ball's and the aircraft's edges lie on: the tube's glass, the grey dial.
inline constexpr Matte ball_matte = Rgb{204, 208, 198};
inline constexpr Matte aircraft_matte = Rgb{46, 46, 50};

enum class WingSide { left, right };

// A mark on the face: from `inner` (near the wing tip) to `outer`.
struct FaceMark {
    Point inner;
    Point outer;
};

// A box on the face.
struct FaceBox {
    double x0, y0, x1, y1;
};

// A legend of the face: its text, the centre of its ink box and its type.
struct FaceLabel {
    const char* text;
    Point at;
    TextStyle style;
};

// Every legend of the face, as the face paints them.
std::vector<FaceLabel> turn_face_labels();

dial::SpriteMap turn_aircraft_map(double turn_rate);
Point turn_wing_tip(double turn_rate, WingSide side);
FaceMark turn_rate_mark(double turn_rate, WingSide side);
FaceBox turn_ball_box(double ball);
// The tube's inside at face column x: its top and bottom rows (inner glass edge).
double turn_tube_top(double x);
double turn_tube_bottom(double x);
// The tube's inside ends, and its two reference lines (centre x of each).
double turn_tube_left();
double turn_tube_right();
double turn_reference_line(WingSide side);

void draw_turn_coordinator_face(cairo_t* cr);
void draw_turn_coordinator_ball(cairo_t* cr);
void draw_turn_coordinator_aircraft(cairo_t* cr);
void draw_turn_coordinator_aircraft_mask(cairo_t* cr);

// The turn coordinator's bitmaps, one row each (gathered into the bitmap table). ORDER: ascending
// id.
inline constexpr BitmapEntry turn_coordinator_bitmaps[] = {
    {0x1019, 250, 250, 8, own_colour, draw_turn_coordinator_face, "Turn Coordinator: face"},
    {0x1020, 22, 27, 8, ball_matte, draw_turn_coordinator_ball, "Turn Coordinator: ball"},
    {0x1021, 166, 37, 8, aircraft_matte, draw_turn_coordinator_aircraft,
     "Turn Coordinator: aircraft"},
    {0x1022, 250, 250, 8, own_colour, draw_turn_coordinator_aircraft_mask,
     "Turn Coordinator: aircraft mask"},
};

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FLIGHT_TURN_COORDINATOR_H
