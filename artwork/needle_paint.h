// Orvane artwork: needle shapes, drawn lying horizontally with the tip to the right.
//
// USAGE
//   const Point pivot{33, 6};
//   paint_counterweight(cr, pivot, {2, 7.0, dark_grey});        // tail from x 2 to the pivot
//   paint_tapered_blade(cr, pivot, {136, 5.0, 3.0, 12, 1.6, white}); // blade to x 136
//   paint_hub(cr, pivot, 5.5, dark_grey, 2.0, cap_grey);
//
// The pivot is a Cairo point; for a needle whose host offset is (33, 6) it is (33, 6), the
// same corner convention the dial helpers use for the face's pivot.
#ifndef ORVANE_ARTWORK_NEEDLE_PAINT_H
#define ORVANE_ARTWORK_NEEDLE_PAINT_H

#include <cairo.h>

#include "artwork/dial_paint.h"
#include "artwork/image.h"

namespace orvane::artwork {

// The tail behind the pivot: a bar widening to a rounded counterweight at its end.
struct Counterweight {
    double end_x; // left end of the tail
    double width; // width of the weight at the end
    Rgb colour;   // colour
};

// The blade in front of the pivot: tapering from the pivot to a narrow, square-cut tip
// (wide enough to survive the coverage rule, which drops pixels less than half covered).
struct Blade {
    double tip_x;      // x of the tip
    double root_width; // width at the pivot
    double neck_width; // width where the final taper begins
    double point_len;  // length of the final taper
    double tip_width;  // width at the tip
    Rgb colour;        // colour
};

void paint_counterweight(cairo_t* cr, Point pivot, Counterweight tail);
void paint_tapered_blade(cairo_t* cr, Point pivot, Blade blade);

// A round hub over the pivot, with a smaller cap of another colour (cap_radius 0: none).
void paint_hub(cairo_t* cr, Point pivot, double radius, Rgb colour, double cap_radius, Rgb cap);

// A plain bar from x0 to x1, centred on the pivot's height.
void paint_bar(cairo_t* cr, Point pivot, double x0, double x1, double width, Rgb colour);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_NEEDLE_PAINT_H
