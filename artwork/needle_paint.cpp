// Orvane artwork: needle shapes (counterweights, tapered blades, hubs, bars).
#include "artwork/needle_paint.h"

#include <numbers>

#include "artwork/layout_record.h"

namespace orvane::artwork {

// Traces one closed outline: along the top edge to the weight, round its end, back along the
// bottom edge. The end cap is a half circle centred r inside end_x, so the shape's leftmost point
// is exactly end_x.
void paint_counterweight(cairo_t* cr, Point pivot, Counterweight tail) {
    const double r = tail.width / 2;
    // Half height at the pivot, a little under r: width 7 gives 3.15 against 3.5, so the tail is
    // 6.3 tall at the pivot and 7 at the weight.
    const double neck = tail.width * 0.45;
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x, pivot.y - neck);
    cairo_line_to(cr, tail.end_x + r, pivot.y - r);
    // The negative direction takes the arc from the top through the left side to the bottom;
    // cairo_arc would bulge it right, into the tail.
    cairo_arc_negative(cr, tail.end_x + r, pivot.y, r, -std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_line_to(cr, pivot.x, pivot.y + neck);
    cairo_close_path(cr);
    // Stays ahead of cairo_fill, which clears the current path.
    note_fill(cr, LayoutKind::needle, "counterweight");
    set_colour(cr, tail.colour);
    cairo_fill(cr);
}

void paint_tapered_blade(cairo_t* cr, Point pivot, Blade blade) {
    // The outline has two slopes that meet here: tip_x 136 with point_len 12 puts the neck at 124.
    const double neck_x = blade.tip_x - blade.point_len;
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x, pivot.y - blade.root_width / 2);
    cairo_line_to(cr, neck_x, pivot.y - blade.neck_width / 2);
    cairo_line_to(cr, blade.tip_x, pivot.y - blade.tip_width / 2);
    cairo_line_to(cr, blade.tip_x, pivot.y + blade.tip_width / 2);
    cairo_line_to(cr, neck_x, pivot.y + blade.neck_width / 2);
    cairo_line_to(cr, pivot.x, pivot.y + blade.root_width / 2);
    cairo_close_path(cr);
    note_fill(cr, LayoutKind::needle, "blade");
    set_colour(cr, blade.colour);
    cairo_fill(cr);
}

void paint_hub(cairo_t* cr, Point pivot, double radius, Rgb colour, double cap_radius, Rgb cap) {
    paint_disc(cr, pivot, radius, colour);
    // Painted second so that it lies on top of the hub.
    if (cap_radius > 0) paint_disc(cr, pivot, cap_radius, cap);
}

void paint_bar(cairo_t* cr, Point pivot, double x0, double x1, double width, Rgb colour) {
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, pivot.y - width / 2, x1 - x0, width);
    note_fill(cr, LayoutKind::needle, "bar");
    set_colour(cr, colour);
    cairo_fill(cr);
}

} // namespace orvane::artwork
