// Orvane artwork: magnetic compass (housing, card strip, window).
#include "artwork/nav/whiskey_compass.h"

#include <cmath>
#include <numbers>

#include "artwork/dial_paint.h"
#include "artwork/palette.h"
#include "dial/strip_offset.h"
#include "gauges/nav/whiskey_compass.h"

namespace orvane::artwork {

namespace {

constexpr Rgb plate{36, 36, 38};       // the housing
constexpr Rgb recess{11, 11, 12};      // the window's recess
constexpr Rgb recess_rim{62, 62, 66};  // its lit lower edge
constexpr Rgb screw{78, 78, 82};       // the housing's screws
constexpr Rgb screw_slot{22, 22, 24};  // their slots
constexpr Rgb card_ground{22, 22, 20}; // the card strip
// Also colours the pointers on the face, so they change together with the card's marks.
constexpr Rgb cream{236, 226, 196};    // its marks and labels

constexpr int strip_w = COMPASS_CARD_WIDTH_PX;
constexpr int strip_h = COMPASS_CARD_HEIGHT_PX;
constexpr int window_w = COMPASS_WINDOW_WIDTH_PX;
constexpr int window_h = COMPASS_WINDOW_HEIGHT_PX;

// The window's box on the face, from the card's record.
struct Box {
    // Top-left corner and size, in face pixels.
    double x, y, w, h;
};
// Position comes from the gauge's own record, so moving the card there moves the recess and both
// pointers with it.
Box window_box() {
    return {static_cast<double>(compass_card.header.position.x),
            static_cast<double>(compass_card.header.position.y), window_w, window_h};
}

// Strip x at the window's middle for a heading of 0 to 360: the module's X for it, placed
// by the host's moving-image rule.
double middle_for(double heading) {
    // Works on a copy, so trying out a heading leaves the gauge's shared record untouched.
    ELEMENT_MOVING_IMAGE card = compass_card;
    card.source_var_x.var_value.n = heading;
    const double x = compass_card_x_cb(&card);
    // The offset is where the strip's left edge lies relative to the window's, so subtracting it
    // turns a window column into a strip column: an offset of -100 gives window_w / 2 + 100.
    return window_w / 2.0 - dial::strip_offset(strip_w, window_w, x, card.min_x, card.max_x);
}

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Angles run clockwise from the right, since y points down. Cairo joins each arc to the one
    // before with a straight line, which draws the sides. The path is left current for the caller
    // to fill or clip.
    constexpr double quarter = std::numbers::pi / 2;
    cairo_new_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -quarter, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, quarter);
    cairo_arc(cr, x + r, y + h - r, r, quarter, 2 * quarter);
    cairo_arc(cr, x + r, y + r, r, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

void paint_screw(cairo_t* cr, Point at) {
    paint_disc(cr, at, 6.0, screw);
    cairo_new_path(cr);
    cairo_move_to(cr, at.x - 4.2, at.y + 2.0);
    cairo_line_to(cr, at.x + 4.2, at.y - 2.0);
    cairo_set_line_width(cr, 1.6);
    set_colour(cr, screw_slot);
    cairo_stroke(cr);
}

// A small pointer in the recess above or below the window, at the window's middle.
void paint_lubber(cairo_t* cr, double tip_y, double base_y) {
    // The triangle points whichever way tip_y lies from base_y, so one routine serves both sides
    // of the window.
    const double x = window_box().x + window_w / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, x, tip_y);
    cairo_line_to(cr, x - 4.5, base_y);
    cairo_line_to(cr, x + 4.5, base_y);
    cairo_close_path(cr);
    set_colour(cr, cream);
    cairo_fill(cr);
}

} // namespace

double compass_card_x(double heading) {
    // middle_for covers one turn only. Headings past either end continue in a straight line at the
    // turn's average pixels per degree, so 370 lands ten degrees' worth beyond the 360 mark.
    const double start = middle_for(0.0), end = middle_for(360.0);
    const double per_degree = (end - start) / 360.0;
    if (heading > 360.0) return end + (heading - 360.0) * per_degree;
    if (heading < 0.0) return start + heading * per_degree;
    return middle_for(heading);
}

std::string compass_card_label(double heading) {
    // ORDER: every 30 degrees from north, clockwise.
    static const char* const labels[] = {"N", "3",  "6",  "E", "12", "15",
                                         "S", "21", "24", "W", "30", "33"};
    static_assert(std::size(labels) == 12);
    // The second fmod folds what adding 360 pushed past a turn: -30 becomes 330 ("33"), and 390
    // becomes 30 ("3").
    const double turn = std::fmod(std::fmod(heading, 360.0) + 360.0, 360.0);
    const long whole = std::lround(turn);
    if (std::fabs(turn - static_cast<double>(whole)) > 1e-9 || whole % 30 != 0) return "";
    // A heading a hair below 0 folds to just under 360 and rounds to 360, giving index 12; the
    // remainder brings it back to "N".
    return labels[(whole / 30) % 12];
}

void draw_whiskey_compass_face(cairo_t* cr) {
    rounded_rect(cr, 4, 4, 242, 242, 26);
    cairo_save(cr);
    cairo_clip(cr);
    // The plate's corners are at most about 171 px from the centre, so a radius of 180 covers it
    // all and the clip gives the shape.
    paint_grain(cr, {125, 125}, 180, plate, 4, COMPASS_FACE_BITMAP);
    cairo_restore(cr);
    const Box w = window_box();
    // Painted first and 1.5 px taller than the recess, so only a thin strip shows below it once
    // the recess covers the rest.
    rounded_rect(cr, w.x - 8, w.y - 9, w.w + 16, w.h + 18 + 1.5, 12);
    set_colour(cr, recess_rim);
    cairo_fill(cr);
    rounded_rect(cr, w.x - 8, w.y - 9, w.w + 16, w.h + 18, 12);
    set_colour(cr, recess);
    cairo_fill(cr);
    // Each pointer fits the 9 px margin of recess, 1.5 px clear of the window and of the recess
    // edge.
    paint_lubber(cr, w.y - 1.5, w.y - 7.5);
    paint_lubber(cr, w.y + w.h + 1.5, w.y + w.h + 7.5);
    for (Point at : {Point{26, 26}, Point{224, 26}, Point{26, 224}, Point{224, 224}})
        paint_screw(cr, at);
}

void draw_whiskey_compass_card(cairo_t* cr) {
    namespace c = compass_strip;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, strip_w, strip_h);
    set_colour(cr, card_ground);
    cairo_fill(cr);
    set_colour(cr, cream);
    for (double h = c::first; h >= c::last; h -= 5.0) {
        // Multiples of 5 are exact in a double, so comparing with zero is reliable; fabs lets
        // marks below north follow the same rule.
        const bool major = std::fmod(std::fabs(h), 10.0) == 0.0;
        const double x = compass_card_x(h);
        cairo_new_path(cr);
        cairo_move_to(cr, x, major ? c::major_top : c::minor_top);
        cairo_line_to(cr, x, c::mark_end);
        cairo_set_line_width(cr, major ? 2.0 : 1.5);
        set_colour(cr, cream);
        cairo_stroke(cr);
        const std::string label = compass_card_label(h);
        if (!label.empty())
            paint_text(cr, {x, c::label_y}, label, {Weight::bold, c::label_size, cream});
    }
}

// Starts at 0, 0 because the mask is its own bitmap, not placed in face coordinates.
void draw_whiskey_compass_window(cairo_t* cr) { paint_mask_rect(cr, 0, 0, window_w, window_h); }

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(whiskey_compass_bitmaps, COMPASS_FACE_BITMAP).width ==
                  COMPASS_FACE_WIDTH_PX &&
              bitmap_row(whiskey_compass_bitmaps, COMPASS_FACE_BITMAP).height ==
                  COMPASS_FACE_WIDTH_PX);
// Marks are placed using strip_w, so a row of another width would put them out of step with the
// bitmap; this stops the build instead.
static_assert(bitmap_row(whiskey_compass_bitmaps, COMPASS_CARD_BITMAP).width ==
                  COMPASS_CARD_WIDTH_PX &&
              bitmap_row(whiskey_compass_bitmaps, COMPASS_CARD_BITMAP).height ==
                  COMPASS_CARD_HEIGHT_PX);
static_assert(bitmap_row(whiskey_compass_bitmaps, COMPASS_WINDOW_BITMAP).width ==
                  COMPASS_WINDOW_WIDTH_PX &&
              bitmap_row(whiskey_compass_bitmaps, COMPASS_WINDOW_BITMAP).height ==
                  COMPASS_WINDOW_HEIGHT_PX);

} // namespace orvane::artwork
