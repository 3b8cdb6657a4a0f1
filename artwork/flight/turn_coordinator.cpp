// Orvane artwork: turn coordinator (face, ball, miniature aircraft and its mask), the rate
// marks laid out by the host's sprite rule and the tube by its slider rule.
#include "artwork/flight/turn_coordinator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "artwork/palette.h"
#include "artwork/sprite_layout.h"
#include "gauges/flight/turn_coordinator.h"

namespace orvane::artwork {

namespace {

namespace f = turn_face;

// Read from the aircraft's matte rather than written out again, so a change to the matte changes
// the dial under the aircraft with it.
constexpr Rgb dial_grey = *aircraft_matte; // the face
// Tied to the ball's matte in the same way, because the ball lies over the tube.
constexpr Rgb glass = *ball_matte;         // the tube
constexpr Rgb glass_wall{118, 122, 116};   // its wall
constexpr Rgb reference_dark{28, 28, 30};  // the reference lines
constexpr Rgb ball_dark{26, 26, 30};       // the ball
constexpr Rgb ball_light{128, 128, 134};   // its shading
constexpr Rgb aircraft_outline{118, 118, 124};

const Point centre{f::centre_x, f::centre_y};

// A size from the gauge's header, as a length.
constexpr double px(UINT32 pixels) { return static_cast<double>(pixels); }

// Centre of the ball at rest: the middle of its box.
Point ball_centre(double ball) {
    // Works at any deflection; the tube and the reference lines pass 0 to get the rest position
    // they are built around.
    const FaceBox b = turn_ball_box(ball);
    return {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
}

// Centre line of the tube: lowest in the middle, its ends tube_sag higher.
double tube_mid_line(double x) {
    const double middle = ball_centre(0).x;
    const double half = (turn_tube_right() - turn_tube_left()) / 2;
    // Runs from -1 at the tube's left end to 1 at its right. The clamp holds the end height beyond
    // them, where the parabola would go on rising.
    const double t = std::clamp((x - middle) / half, -1.0, 1.0);
    // The sag is split evenly about the resting ball's centre: the middle lies tube_sag / 2 below
    // it and the ends tube_sag / 2 above. Halfway along, t is 0.5, so the line is 0.75 - 0.5 =
    // 0.25 of the sag below.
    return ball_centre(0).y - f::tube_sag / 2 + f::tube_sag * (1 - t * t);
}

// The inside of the tube: a curved band with round ends.
void tube_path(cairo_t* cr, double grow) {
    // Growth goes into the radius alone. The end centres below stay put, so a larger outline keeps
    // the same curve and stands out by `grow` at the ends too.
    const double r = f::tube_half + grow;
    // Inset by tube_half so that, with no growth, the round ends just reach turn_tube_left() and
    // turn_tube_right().
    const double x0 = turn_tube_left() + f::tube_half, x1 = turn_tube_right() - f::tube_half;
    cairo_new_path(cr);
    constexpr int steps = 48;
    // The upper edge, left to right. With the path just cleared, the first cairo_line_to acts as a
    // move, so no stray line leads in.
    for (int i = 0; i <= steps; ++i) {
        const double x = x0 + (x1 - x0) * i / steps;
        cairo_line_to(cr, x, tube_mid_line(x) - r);
    }
    // Face y grows downwards, so this arc runs from the top edge round the right to the bottom,
    // where the lower edge starts back leftwards.
    cairo_arc(cr, x1, tube_mid_line(x1), r, -std::numbers::pi / 2, std::numbers::pi / 2);
    for (int i = steps; i >= 0; --i) {
        const double x = x0 + (x1 - x0) * i / steps;
        cairo_line_to(cr, x, tube_mid_line(x) + r);
    }
    cairo_arc(cr, x0, tube_mid_line(x0), r, std::numbers::pi / 2, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

// The wall is a filled shape 1.6 larger, and the glass painted over it leaves a rim of that width.
// The reference lines come last or the glass would hide them; their ends follow the curve at their
// own x.
void paint_tube(cairo_t* cr) {
    tube_path(cr, 1.6);
    set_colour(cr, glass_wall);
    cairo_fill(cr);
    tube_path(cr, 0.0);
    set_colour(cr, glass);
    cairo_fill(cr);
    for (WingSide side : {WingSide::left, WingSide::right}) {
        const double x = turn_reference_line(side);
        paint_line(cr, {x, turn_tube_top(x)}, {x, turn_tube_bottom(x)}, 2.0, reference_dark);
    }
}

// Each side gets a level mark and one for the standard-rate turn towards that side, negative on
// the left. turn_face_labels() picks the same sign, which keeps L and R beside the tilted marks.
void paint_rate_marks(cairo_t* cr) {
    for (WingSide side : {WingSide::left, WingSide::right}) {
        const double turn = side == WingSide::left ? -standard_rate_turn : standard_rate_turn;
        for (double rate : {0.0, turn}) {
            const FaceMark m = turn_rate_mark(rate, side);
            paint_line(cr, m.inner, m.outer, f::mark_width, paint::white);
        }
    }
}

} // namespace

std::vector<FaceLabel> turn_face_labels() {
    std::vector<FaceLabel> labels = {
        {"DC ELEC", {f::centre_x, 46}, {Weight::bold, 9, paint::white}},
        {"TURN COORDINATOR", {f::centre_x, 84}, {Weight::bold, 8, paint::white}},
        {"2 MIN", {f::centre_x, 207}, {Weight::bold, 9, paint::white}},
        {"NO PITCH INFORMATION", {f::centre_x, 224}, {Weight::regular, 6.5, paint::white}},
    };
    // L and R under each pair of marks, below the tilted one.
    for (WingSide side : {WingSide::left, WingSide::right}) {
        const double turn = side == WingSide::left ? -standard_rate_turn : standard_rate_turn;
        const FaceMark tilted = turn_rate_mark(turn, side);
        // The larger y is the lower end of the mark, so the label clears it whichever way the mark
        // slopes.
        const Point under{(tilted.inner.x + tilted.outer.x) / 2,
                          std::max(tilted.inner.y, tilted.outer.y) + 15};
        labels.push_back(
            {side == WingSide::left ? "L" : "R", under, {Weight::bold, 13, paint::white}});
    }
    return labels;
}

namespace {

// Painting from the list that turn_face_labels() returns keeps one source for the text and its
// positions.
void paint_legends(cairo_t* cr) {
    for (const FaceLabel& l : turn_face_labels()) paint_text(cr, l.at, l.text, l.style);
}

} // namespace

// The turn rate goes in the same last slot as the bank of the attitude ring; the other three
// inputs stay zero.
dial::SpriteMap turn_aircraft_map(double turn_rate) {
    return sprite_map_for(turn_aircraft, {0.0, 0.0, 0.0, turn_rate}, TURN_AIRCRAFT_WIDTH_PX,
                          TURN_AIRCRAFT_HEIGHT_PX);
}

// The tips are the bitmap's left and right edges on the wing row, carried to the face by the map
// for that rate.
Point turn_wing_tip(double turn_rate, WingSide side) {
    const double x = side == WingSide::left ? 0.0 : px(TURN_AIRCRAFT_WIDTH_PX);
    return dial::sprite_to_face(turn_aircraft_map(turn_rate), {x, f::wing_row});
}

// Extends the line through both wing tips, so the mark points along the wing at any tilt. With
// tips at (60, 125) and (190, 125), the right side's direction is (1, 0) and its mark starts at x
// 190 + mark_gap.
FaceMark turn_rate_mark(double turn_rate, WingSide side) {
    const Point tip = turn_wing_tip(turn_rate, side);
    const WingSide other = side == WingSide::left ? WingSide::right : WingSide::left;
    const Point root = turn_wing_tip(turn_rate, other);
    const double dx = tip.x - root.x, dy = tip.y - root.y, len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len; // outward along the wing
    return {
        {tip.x + ux * f::mark_gap, tip.y + uy * f::mark_gap},
        {tip.x + ux * (f::mark_gap + f::mark_length), tip.y + uy * (f::mark_gap + f::mark_length)}};
}

FaceBox turn_ball_box(double ball) {
    const dial::Placement p = placement_for(turn_ball.header, {0.0, ball, 0.0, 0.0});
    const double x = p.position.x + p.shift.x, y = p.position.y + p.shift.y;
    return {x, y, x + px(TURN_BALL_WIDTH_PX), y + px(TURN_BALL_HEIGHT_PX)};
}

// The tube's length follows from the ball's box at both ends of its range, so a change to the
// slider rule or the range resizes the tube.
double turn_tube_left() { return turn_ball_box(-turn_ball_range).x0 - f::tube_clearance; }
double turn_tube_right() { return turn_ball_box(turn_ball_range).x1 + f::tube_clearance; }
double turn_tube_top(double x) { return tube_mid_line(x) - f::tube_half; }
double turn_tube_bottom(double x) { return tube_mid_line(x) + f::tube_half; }

double turn_reference_line(WingSide side) {
    // The 1.0 is half the line width used in paint_tube(), which leaves reference_gap between the
    // ball's box and the line's near edge. Change the two together.
    const double half = px(TURN_BALL_WIDTH_PX) / 2.0 + f::reference_gap + 1.0; // line width 2
    return ball_centre(0).x + (side == WingSide::left ? -half : half);
}

// Back to front: the tube, marks and legends must follow the grain, which fills the whole dial.
void draw_turn_coordinator_face(cairo_t* cr) {
    paint_bezel(cr, centre, f::dial_edge, f::bezel_out);
    paint_grain(cr, centre, f::dial_edge, dial_grey, 3, 0x1019);
    paint_tube(cr);
    paint_rate_marks(cr);
    paint_legends(cr);
}

void draw_turn_coordinator_ball(cairo_t* cr) {
    const double cx = px(TURN_BALL_WIDTH_PX) / 2.0, cy = px(TURN_BALL_HEIGHT_PX) / 2.0, r = 10.5;
    // The light spot sits 3.5 up and left of the centre, fully inside the disc, so the shading
    // reaches the rim on every side.
    cairo_pattern_t* shade = cairo_pattern_create_radial(cx - 3.5, cy - 3.5, 1.0, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(shade, 0, ball_light.r / 255.0, ball_light.g / 255.0,
                                     ball_light.b / 255.0);
    cairo_pattern_add_color_stop_rgb(shade, 1, ball_dark.r / 255.0, ball_dark.g / 255.0,
                                     ball_dark.b / 255.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this releases the one from its creation.
    cairo_pattern_destroy(shade);
}

void draw_turn_coordinator_aircraft(cairo_t* cr) {
    constexpr double w = px(TURN_AIRCRAFT_WIDTH_PX), mid = w / 2;
    const double wing = f::wing_row;
    auto shape = [cr](std::initializer_list<Point> points) {
        cairo_new_path(cr);
        for (const Point& p : points) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
        set_colour(cr, paint::white);
        // Keeps the path after filling, so the stroke outlines the same shape.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 1.2);
        set_colour(cr, aircraft_outline);
        cairo_stroke(cr);
    };
    // Drawn back to front: tailplane, body, fin, wings, hub.
    shape(
        {{mid - 32, wing + 5}, {mid + 32, wing + 5}, {mid + 29, wing + 11}, {mid - 29, wing + 11}});
    shape({{mid - 10, wing + 2}, {mid + 10, wing + 2}, {mid + 5, 35.5}, {mid - 5, 35.5}});
    shape({{mid - 5, wing - 3}, {mid - 2, 0.8}, {mid + 2, 0.8}, {mid + 5, wing - 3}});
    // The stroke reaches 0.6 beyond the path, so starting 0.8 in leaves the outline 0.2 inside the
    // bitmap's edge.
    shape({{0.8, wing - 3.2},
           {mid, wing - 5.5},
           {w - 0.8, wing - 3.2},
           {w - 0.8, wing + 3.2},
           {mid, wing + 5.5},
           {0.8, wing + 3.2}});
    // The white disc over this larger one leaves a 1.3 rim, and both cover the crossing of wings
    // and body.
    paint_disc(cr, {mid, wing}, 7.5, aircraft_outline);
    paint_disc(cr, {mid, wing}, 6.2, paint::white);
}

void draw_turn_coordinator_aircraft_mask(cairo_t* cr) {
    // Both named rows are included, hence the + 1: rows 10 to 12 would be 3 high.
    paint_mask_rect(cr, 0, TURN_MASK_TOP_ROW, TURN_FACE_WIDTH_PX,
                    TURN_MASK_BOTTOM_ROW - TURN_MASK_TOP_ROW + 1);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(turn_coordinator_bitmaps, TURN_FACE_BITMAP).width == TURN_FACE_WIDTH_PX &&
              bitmap_row(turn_coordinator_bitmaps, TURN_FACE_BITMAP).height == 250);
// The drawing and the ball's box both take these sizes from the gauge's header, so the row must
// agree with them.
static_assert(bitmap_row(turn_coordinator_bitmaps, TURN_BALL_BITMAP).width == TURN_BALL_WIDTH_PX &&
              bitmap_row(turn_coordinator_bitmaps, TURN_BALL_BITMAP).height == TURN_BALL_HEIGHT_PX);
static_assert(bitmap_row(turn_coordinator_bitmaps, TURN_AIRCRAFT_BITMAP).width ==
                  TURN_AIRCRAFT_WIDTH_PX &&
              bitmap_row(turn_coordinator_bitmaps, TURN_AIRCRAFT_BITMAP).height ==
                  TURN_AIRCRAFT_HEIGHT_PX);
// The same size as the face, whose width the mask's rectangle spans.
static_assert(bitmap_row(turn_coordinator_bitmaps, TURN_AIRCRAFT_MASK_BITMAP).width == 250 &&
              bitmap_row(turn_coordinator_bitmaps, TURN_AIRCRAFT_MASK_BITMAP).height == 250);

} // namespace orvane::artwork
