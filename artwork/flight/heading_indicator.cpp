// Orvane artwork: heading indicator face (fixed aircraft and index), compass card, mask.
#include "artwork/flight/heading_indicator.h"

#include <cmath>
#include <numbers>

#include "artwork/dial_paint.h"
#include "artwork/palette.h"
#include "gauges/flight/heading_indicator.h"

namespace orvane::artwork {

namespace {

constexpr Rgb face_grey = heading_face_grey; // the face's disc
constexpr Rgb card_grey{50, 50, 55};         // the card's ring

Point card_centre() {
    constexpr double half = static_cast<double>(HEADING_CARD_SIZE_PX) / 2.0;
    return {half, half};
}

// Where a card heading stands before the card is turned: clockwise from north at the top.
Point card_at(double deg, double radius) { return polar(card_centre(), deg, radius); }

void heading_graduation(cairo_t* cr, double deg, double r_in, double width) {
    namespace f = heading_face;
    const Point a = card_at(deg, r_in);
    const Point b = card_at(deg, f::tick_out);
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, paint::white);
    cairo_stroke(cr);
}

// A label centred at its heading, its top towards the rim, so it reads upright at the top.
void heading_label(cairo_t* cr, double deg, const std::string& text) {
    namespace f = heading_face;
    const Point at = card_at(deg, f::label_r);
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, deg * std::numbers::pi / 180.0);
    paint_text(cr, {0, 0}, text, {Weight::bold, f::label_size, paint::white});
    cairo_restore(cr);
}

// The fixed aircraft, seen from above, nose up, centred on the card's centre.
void heading_aircraft(cairo_t* cr, Point c) {
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - 30); // nose
    cairo_line_to(cr, c.x + 3, c.y - 25);
    cairo_line_to(cr, c.x + 3, c.y - 8);
    cairo_line_to(cr, c.x + 30, c.y + 2); // right wing tip
    cairo_line_to(cr, c.x + 30, c.y + 7);
    cairo_line_to(cr, c.x + 3, c.y + 4);
    cairo_line_to(cr, c.x + 2.5, c.y + 20);
    cairo_line_to(cr, c.x + 11, c.y + 25); // right tailplane
    cairo_line_to(cr, c.x + 11, c.y + 29);
    cairo_line_to(cr, c.x, c.y + 27);
    cairo_line_to(cr, c.x - 11, c.y + 29);
    cairo_line_to(cr, c.x - 11, c.y + 25); // left tailplane
    cairo_line_to(cr, c.x - 2.5, c.y + 20);
    cairo_line_to(cr, c.x - 3, c.y + 4);
    cairo_line_to(cr, c.x - 30, c.y + 7);
    cairo_line_to(cr, c.x - 30, c.y + 2); // left wing tip
    cairo_line_to(cr, c.x - 3, c.y - 8);
    cairo_line_to(cr, c.x - 3, c.y - 25);
    cairo_close_path(cr);
    set_colour(cr, paint::white);
    cairo_fill(cr);
}

// The top index over the nose, pointing up at the card, and the line below the tail.
void heading_index(cairo_t* cr, Point c) {
    namespace f = heading_face;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y - f::index_tip);
    cairo_line_to(cr, c.x + 6, c.y - f::index_base);
    cairo_line_to(cr, c.x - 6, c.y - f::index_base);
    cairo_close_path(cr);
    set_colour(cr, paint::white);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, c.x - 1.25, c.y + f::index_base, 2.5, f::index_tip - f::index_base);
    cairo_fill(cr);
}

} // namespace

std::string heading_card_label(int deg) {
    static const char* const labels[] = {"N", "3",  "6",  "E", "12", "15",
                                         "S", "21", "24", "W", "30", "33"};
    if (deg < 0 || deg >= 360 || deg % 30 != 0) return "";
    return labels[deg / 30];
}

void draw_heading_indicator_face(cairo_t* cr) {
    namespace f = heading_face;
    const Point c = card_centre();
    paint_bezel(cr, c, f::dial_edge, f::bezel_out);
    paint_grain(cr, c, f::dial_edge, face_grey, 4, 0x1016);
    heading_aircraft(cr, c);
    heading_index(cr, c);
}

void draw_heading_indicator_card(cairo_t* cr) {
    namespace f = heading_face;
    paint_ring(cr, card_centre(), f::card_in, f::dial_edge, card_grey);
    for (int deg = 0; deg < 360; deg += 5) {
        if (deg % 10 == 0)
            heading_graduation(cr, deg, f::long_in, 2.2);
        else
            heading_graduation(cr, deg, f::short_in, 1.6);
    }
    for (int deg = 0; deg < 360; deg += 30) heading_label(cr, deg, heading_card_label(deg));
}

void draw_heading_indicator_mask(cairo_t* cr) {
    paint_mask_disc(cr, card_centre(), heading_face::dial_edge);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(heading_indicator_bitmaps, HEADING_FACE_BITMAP).width ==
              HEADING_FACE_WIDTH_PX);
static_assert(bitmap_row(heading_indicator_bitmaps, HEADING_CARD_BITMAP).width ==
                  HEADING_CARD_SIZE_PX &&
              bitmap_row(heading_indicator_bitmaps, HEADING_CARD_BITMAP).height ==
                  HEADING_CARD_SIZE_PX);
static_assert(bitmap_row(heading_indicator_bitmaps, HEADING_MASK_BITMAP).width ==
              HEADING_CARD_SIZE_PX);

} // namespace orvane::artwork
