// Orvane artwork: attitude indicator (case, bank ring, horizon card, miniature aircraft,
// pedestal, bank pointer), the ring and card laid out by the host's sprite rule.
#include "artwork/flight/attitude_indicator.h"

#include <cmath>
#include <numbers>

#include "artwork/dial_paint.h"
#include "artwork/palette.h"
#include "artwork/sprite_layout.h"
#include "gauges/flight/attitude_indicator.h"

namespace orvane::artwork {

namespace {

namespace f = attitude_face;

constexpr Rgb case_black{22, 22, 25};      // the case behind everything
constexpr Rgb case_band = *ring_matte;     // its outer band, a shade lighter
constexpr Rgb pedestal_dark{32, 32, 36};   // the pedestal
constexpr Rgb pedestal_edge{62, 62, 66};   // the pedestal's top edge
constexpr Rgb ring_dark{48, 48, 52};       // the bank ring
constexpr Rgb knob_grey{118, 118, 122};    // the bar knob
constexpr Rgb knob_knurl{62, 62, 66};      // its knurling
constexpr Rgb sky_high{28, 86, 168};       // sky, top of the card
constexpr Rgb sky_low{74, 142, 214};       // sky at the horizon
constexpr Rgb ground_high{136, 84, 42};    // ground at the horizon
constexpr Rgb ground_low{96, 58, 30};      // ground, bottom of the card
constexpr Rgb stand_grey{84, 84, 88};      // the miniature aircraft's stand
constexpr Rgb pointer_grey{214, 214, 210}; // the fixed bank pointer

const Point centre{f::centre_x, f::centre_y};

// A size from the gauge's header, as a length.
constexpr double px(UINT32 pixels) { return static_cast<double>(pixels); }

// Half width of the pedestal at face row `y`, its sides continued above and below.
double pedestal_half(double y) {
    return f::pedestal_top_half + (f::pedestal_bottom_half - f::pedestal_top_half) *
                                      (y - f::pedestal_top) /
                                      (f::pedestal_bottom - f::pedestal_top);
}

void pedestal_path(cairo_t* cr, double top, double bottom) {
    cairo_new_path(cr);
    cairo_move_to(cr, f::centre_x - pedestal_half(top), top);
    cairo_line_to(cr, f::centre_x + pedestal_half(top), top);
    cairo_line_to(cr, f::centre_x + pedestal_half(bottom), bottom);
    cairo_line_to(cr, f::centre_x - pedestal_half(bottom), bottom);
    cairo_close_path(cr);
}

void vertical_gradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, y0, ATTITUDE_FACE_WIDTH_PX, y1 - y0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// The bar knob on the pedestal's foot, knurled round its edge: the click area lies over it.
void paint_knob(cairo_t* cr) {
    const Point k{f::centre_x, f::knob_y};
    paint_disc(cr, k, f::knob_r, knob_grey);
    for (int i = 0; i < 16; ++i) {
        paint_line(cr, polar(k, i * 22.5, f::knob_r - 2.5), polar(k, i * 22.5, f::knob_r), 1.2,
                   knob_knurl);
    }
    paint_disc(cr, k, 2.5, knob_knurl);
}

} // namespace

dial::SpriteMap attitude_ring_map(double bank_deg) {
    return sprite_map_for(attitude_ring, {0.0, 0.0, 0.0, bank_deg}, ATTITUDE_FACE_WIDTH_PX,
                          ATTITUDE_FACE_WIDTH_PX);
}

dial::SpriteMap attitude_card_map(double pitch_deg, double bank_deg) {
    return sprite_map_for(attitude_card, {0.0, 0.0, pitch_deg, bank_deg}, ATTITUDE_FACE_WIDTH_PX,
                          ATTITUDE_CARD_HEIGHT_PX);
}

void draw_attitude_indicator_case(cairo_t* cr) {
    paint_disc(cr, centre, f::case_r, case_band);
    paint_disc(cr, centre, f::band_r, case_black);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, f::case_r, 0, 2 * std::numbers::pi);
    cairo_clip(cr);
    pedestal_path(cr, f::notch_row, f::centre_y + f::case_r);
    set_colour(cr, pedestal_dark);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_attitude_indicator_ring(cairo_t* cr) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, f::ring_out, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, centre.x, centre.y, f::ring_in, 2 * std::numbers::pi, 0);
    cairo_clip(cr);
    paint_grain(cr, centre, f::ring_out, ring_dark, 4, 0x1003);
    cairo_restore(cr);
    // Each mark where the ring's rule brings it under the fixed pointer at its bank.
    auto under_pointer = [](double bank, double r) {
        return dial::sprite_to_texture(attitude_ring_map(bank), {f::centre_x, f::centre_y - r});
    };
    for (double mark : attitude_bank_marks_deg) {
        const double out = mark >= attitude_major_bank_deg ? f::major_out : f::minor_out;
        const double width = mark >= attitude_major_bank_deg ? 2.6 : 2.0;
        for (double bank : {mark, -mark}) {
            paint_line(cr, under_pointer(bank, f::mark_in), under_pointer(bank, out), width,
                       paint::white);
        }
    }
    // Level: a triangle pointing down at the pointer's tip.
    const dial::SpriteMap level = attitude_ring_map(0.0);
    const Point apex = dial::sprite_to_texture(level, {f::centre_x, f::centre_y - f::mark_in});
    const Point left =
        dial::sprite_to_texture(level, {f::centre_x - 6.5, f::centre_y - f::level_out});
    const Point right =
        dial::sprite_to_texture(level, {f::centre_x + 6.5, f::centre_y - f::level_out});
    cairo_new_path(cr);
    cairo_move_to(cr, apex.x, apex.y);
    cairo_line_to(cr, left.x, left.y);
    cairo_line_to(cr, right.x, right.y);
    cairo_close_path(cr);
    set_colour(cr, paint::white);
    cairo_fill(cr);
}

void draw_attitude_indicator_ring_mask(cairo_t* cr) {
    paint_mask_rect(cr, 0, 0, ATTITUDE_FACE_WIDTH_PX, ATTITUDE_FACE_WIDTH_PX);
}

void draw_attitude_indicator_card(cairo_t* cr) {
    constexpr double w = ATTITUDE_FACE_WIDTH_PX, h = ATTITUDE_CARD_HEIGHT_PX;
    const double horizon = f::horizon_row;
    vertical_gradient(cr, 0, horizon, sky_high, sky_low);
    vertical_gradient(cr, horizon, h, ground_high, ground_low);
    // Perspective lines from the centre of the horizon to the lower corners.
    paint_line(cr, {w / 2, horizon}, {0, h}, 2.0, paint::white);
    paint_line(cr, {w / 2, horizon}, {w, h}, 2.0, paint::white);
    // Crossbars at the rows that stand behind the aircraft's centre at each nose-down pitch.
    for (double pitch : attitude_pitch_bars_deg) {
        const double row = dial::sprite_to_texture(attitude_card_map(pitch, 0.0), centre).y;
        const double half = (w / 2) * (row - horizon) / (h - horizon);
        paint_line(cr, {w / 2 - half, row}, {w / 2 + half, row}, 2.0, paint::white);
    }
    // The horizon line, rows 199 to 201.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, horizon - 1, w, 3);
    set_colour(cr, paint::white);
    cairo_fill(cr);
}

void draw_attitude_indicator_card_mask(cairo_t* cr) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, ATTITUDE_FACE_WIDTH_PX, f::card_last_row + 1);
    cairo_clip(cr);
    paint_mask_disc(cr, centre, f::window_r);
    // The notch where the pedestal stands: the case shows there, not the card.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    pedestal_path(cr, f::notch_row, f::card_last_row + 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_attitude_indicator_bar(cairo_t* cr) {
    constexpr double mid = px(ATTITUDE_BAR_WIDTH_PX) / 2.0, bottom = px(ATTITUDE_BAR_HEIGHT_PX);
    const double wing = f::bar_wing_y;
    // The Y-shaped stand: two arms from the wing roots to a stem down to the bottom edge.
    cairo_new_path(cr);
    cairo_move_to(cr, mid - 24, wing);
    cairo_line_to(cr, mid - 16, wing);
    cairo_line_to(cr, mid - 3, 24);
    cairo_line_to(cr, mid - 4, bottom - 22);
    cairo_line_to(cr, mid - 9, bottom);
    cairo_line_to(cr, mid + 9, bottom);
    cairo_line_to(cr, mid + 4, bottom - 22);
    cairo_line_to(cr, mid + 3, 24);
    cairo_line_to(cr, mid + 16, wing);
    cairo_line_to(cr, mid + 24, wing);
    cairo_line_to(cr, mid + 5, 32);
    cairo_line_to(cr, mid - 5, 32);
    cairo_close_path(cr);
    set_colour(cr, stand_grey);
    cairo_fill(cr);
    // Wing bars along the top edge, and the centre dot.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        cairo_move_to(cr, mid + side * 14, wing);
        cairo_line_to(cr, mid + side * (mid - 3.5), wing);
        cairo_set_line_width(cr, 5.0);
        set_colour(cr, paint::white);
        cairo_stroke(cr);
    }
    paint_disc(cr, {mid, wing + 0.5}, 3.2, paint::white);
}

void draw_attitude_indicator_pedestal(cairo_t* cr) {
    pedestal_path(cr, f::pedestal_top, f::pedestal_bottom);
    set_colour(cr, pedestal_dark);
    cairo_fill(cr);
    paint_line(cr, {f::centre_x - pedestal_half(f::pedestal_top + 1), f::pedestal_top + 1},
               {f::centre_x + pedestal_half(f::pedestal_top + 1), f::pedestal_top + 1}, 2.0,
               pedestal_edge);
    paint_knob(cr);
}

void draw_attitude_indicator_pointer(cairo_t* cr) {
    // Its tip on the dial's centre line, x 125 of the face, 5 pixels into the bitmap.
    const double tip_x = f::centre_x - attitude_pointer.header.position.x;
    const double tip_y = f::pointer_apex_y - attitude_pointer.header.position.y;
    cairo_new_path(cr);
    cairo_move_to(cr, tip_x, tip_y + 0.6);
    cairo_line_to(cr, tip_x + 4.3, tip_y + 11.4);
    cairo_line_to(cr, tip_x - 4.3, tip_y + 11.4);
    cairo_close_path(cr);
    cairo_set_line_width(cr, 1.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    set_colour(cr, pointer_grey);
    cairo_stroke(cr);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_CASE_BITMAP).width ==
                  ATTITUDE_FACE_WIDTH_PX &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_CASE_BITMAP).height == 250);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_RING_BITMAP).width == 250 &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_RING_BITMAP).height == 250);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_RING_MASK_BITMAP).width == 250 &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_RING_MASK_BITMAP).height == 250);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_CARD_BITMAP).width == 250 &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_CARD_BITMAP).height ==
                  ATTITUDE_CARD_HEIGHT_PX);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_CARD_MASK_BITMAP).width == 250 &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_CARD_MASK_BITMAP).height == 250);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_BAR_BITMAP).width ==
                  ATTITUDE_BAR_WIDTH_PX &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_BAR_BITMAP).height ==
                  ATTITUDE_BAR_HEIGHT_PX);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_PEDESTAL_BITMAP).width == 250 &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_PEDESTAL_BITMAP).height == 250);
static_assert(bitmap_row(attitude_indicator_bitmaps, ATTITUDE_POINTER_BITMAP).width ==
                  ATTITUDE_POINTER_SIZE_PX &&
              bitmap_row(attitude_indicator_bitmaps, ATTITUDE_POINTER_BITMAP).height ==
                  ATTITUDE_POINTER_SIZE_PX);

} // namespace orvane::artwork
