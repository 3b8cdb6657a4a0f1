// Orvane artwork: the fuel quantity gauges (face, needle and cover plate, shared by the
// left and the right tank).
#include "artwork/engine/fuel_quantity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "gauges/engine/fuel_quantity.h"

namespace orvane::artwork {

namespace {

// Both twins' needles pivot at the same point over the same table.
DialScale fuel_scale() { return {fuel_left_needle.header.position, fuel_needle_table}; }

constexpr double needle_reach = double{FUEL_NEEDLE_WIDTH_PX} - 1.0; // pivot to tip, pixels

constexpr Rgb plate_grey{44, 44, 48};  // the cover plate
constexpr Rgb plate_edge{86, 86, 92};  // its lit edge
constexpr Rgb plate_shade{20, 20, 22}; // its shaded edge, round the cut-out
constexpr Rgb screw_head{120, 120, 126};
constexpr Rgb screw_slot{30, 30, 32};

// One mark of the scale and its label.
struct ScaleMark {
    double gallons;    // the table value the needle's tip points at
    const char* label; // what the pilot reads
};

// ORDER: the needle table's order, full first.
constexpr ScaleMark scale_marks[] = {
    {26.5, "F"}, {19.88, "3/4"}, {13.0, "1/2"}, {6.62, "1/4"}, {0.0, "E"},
};
static_assert(std::size(scale_marks) == FUEL_TABLE_SIZE);

// The farthest right the needle's tip comes while it lies within `half_height` of `y`,
// with a pixel to spare for the tip's own width.
double tip_right_near(double y, double half_height) {
    double right = 0.0;
    for (double g = 0.0; g <= 26.5; g += 0.05) {
        const Point tip = fuel_tip_point(g);
        if (std::fabs(tip.y - y) <= half_height + 2.0) right = std::max(right, tip.x);
    }
    return right;
}

// A text whose ink starts at `x0`, centred on `y`.
FaceText text_from(double x0, double y, const char* text, TextStyle style) {
    const Point size = ink_size(text, style);
    return {text, style, {x0 + size.x / 2, y}};
}

void fuel_marks(cairo_t* cr) {
    namespace f = fuel_face;
    const double half = f::mark_width / 2;
    for (const ScaleMark& m : scale_marks) {
        const Point p = fuel_scale_point(m.gallons);
        cairo_new_path(cr);
        cairo_rectangle(cr, f::scale_x - f::mark_half, p.y - half, 2 * f::mark_half, f::mark_width);
        set_colour(cr, paint::white);
        cairo_fill(cr);
    }
    // The empty mark's red segment.
    const Point e = fuel_scale_point(0.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, f::scale_x, e.y - half, f::mark_half, f::mark_width);
    set_colour(cr, paint::red);
    cairo_fill(cr);
}

void screw(cairo_t* cr, Point c, double slot_deg) {
    paint_disc(cr, c, 4.6, plate_shade);
    paint_disc(cr, c, 3.8, screw_head);
    const Point a = polar(c, slot_deg, 3.4);
    const Point b = polar(c, slot_deg + 180.0, 3.4);
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_set_line_width(cr, 1.3);
    set_colour(cr, screw_slot);
    cairo_stroke(cr);
}

} // namespace

Point fuel_scale_point(double gallons) {
    const DialScale s = fuel_scale();
    const double a = s.angle_deg(gallons) * std::numbers::pi / 180.0;
    const Point c = s.centre();
    const double reach = (fuel_face::scale_x - c.x) / std::sin(a);
    return {fuel_face::scale_x, c.y - reach * std::cos(a)};
}

Point fuel_tip_point(double gallons) { return fuel_scale().at(gallons, needle_reach); }

std::vector<FaceText> fuel_face_texts() {
    namespace f = fuel_face;
    std::vector<FaceText> texts;
    const TextStyle legend{Weight::bold, f::legend_size, paint::white};
    const double middle = (fuel_scale_point(26.5).y + fuel_scale_point(0.0).y) / 2;
    int i = 0;
    for (const char* letter : {"F", "U", "E", "L"}) {
        texts.push_back({letter, legend, {f::legend_x, middle + (i++ - 1.5) * f::legend_pitch}});
    }
    const TextStyle label{Weight::bold, f::label_size, paint::white};
    for (const ScaleMark& m : scale_marks) {
        const Point p = fuel_scale_point(m.gallons);
        const Point size = ink_size(m.label, label);
        const double x0 = std::max(f::scale_x + f::mark_half + 2.5,
                                   tip_right_near(p.y, size.y / 2) + f::label_gap);
        texts.push_back(text_from(x0, p.y, m.label, label));
        if (m.gallons == 0.0) {
            const TextStyle unit{Weight::regular, f::unit_size, paint::white};
            texts.push_back(text_from(x0 + size.x + 3.0, p.y, "gal", unit));
        }
    }
    return texts;
}

void draw_fuel_quantity_face(cairo_t* cr) {
    paint_grain(cr, {75, 75}, 110, paint::dial_black, 4, FUEL_FACE_BITMAP);
    fuel_marks(cr);
    for (const FaceText& t : fuel_face_texts()) paint_face_text(cr, t);
}

void draw_fuel_quantity_needle(cairo_t* cr) {
    const Point pivot{static_cast<double>(fuel_left_needle.header.ofs.x),
                      static_cast<double>(fuel_left_needle.header.ofs.y)};
    paint_tapered_blade(cr, pivot, {83.0, 4.2, 3.2, 5.0, 1.6, paint::white});
    paint_hub(cr, {pivot.x + 3.5, pivot.y}, 4.5, paint::white, 0.0, paint::white);
}

void draw_fuel_quantity_cover(cairo_t* cr) {
    namespace f = fuel_face;
    const double b = f::plate_border;
    const double face = FUEL_FACE_WIDTH_PX;
    const double size = face - 2 * b;
    const double wx = f::window_x0, wy = f::window_y0;
    const double ww = f::window_x1 - f::window_x0, wh = f::window_y1 - f::window_y0;
    // The plate with its cut-out, grained; crisp edges on whole pixels.
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    cairo_rectangle(cr, b, b, size, size);
    cairo_rectangle(cr, wx, wy, ww, wh);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    paint_grain(cr, {75, 75}, 110, plate_grey, 4, FUEL_COVER_BITMAP);
    // Lit outer edge top and left, shaded bottom and right.
    set_colour(cr, plate_edge);
    cairo_rectangle(cr, b, b, size, 1);
    cairo_rectangle(cr, b, b, 1, size);
    cairo_fill(cr);
    set_colour(cr, plate_shade);
    cairo_rectangle(cr, b, b + size - 1, size, 1);
    cairo_rectangle(cr, b + size - 1, b, 1, size);
    // The cut-out's rim: shaded top and left, lit bottom and right (it is cut into the plate).
    cairo_rectangle(cr, wx - 2, wy - 2, ww + 4, 2);
    cairo_rectangle(cr, wx - 2, wy - 2, 2, wh + 4);
    cairo_fill(cr);
    set_colour(cr, plate_edge);
    cairo_rectangle(cr, wx - 2, wy + wh, ww + 4, 1);
    cairo_rectangle(cr, wx + ww, wy - 2, 1, wh + 4);
    cairo_fill(cr);
    cairo_restore(cr);
    // A screw head in each corner.
    const double near = b + 9.0, far = face - b - 9.0;
    screw(cr, {near, near}, 30);
    screw(cr, {far, near}, 75);
    screw(cr, {near, far}, 110);
    screw(cr, {far, far}, 160);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(fuel_quantity_bitmaps, FUEL_FACE_BITMAP).width == FUEL_FACE_WIDTH_PX);
static_assert(bitmap_row(fuel_quantity_bitmaps, FUEL_NEEDLE_BITMAP).width == FUEL_NEEDLE_WIDTH_PX);
static_assert(bitmap_row(fuel_quantity_bitmaps, FUEL_COVER_BITMAP).width == FUEL_FACE_WIDTH_PX);

} // namespace orvane::artwork
