// Orvane artwork: drawing helpers for round dials, placed by a needle's own table.
//
// USAGE
//   const DialScale scale{airspeed_needle.header.position, airspeed_needle_table};
//   paint_disc(cr, scale.centre(), 118, dial_black);
//   paint_ticks(cr, scale, {40, 160, 5}, {106, 113, 1.4, white});
//   paint_numerals(cr, scale, {40, 160, 20}, 84, {Weight::bold, 19, white});
//   paint_numerals_within(cr, scale, {40, 160, 20}, 94, {Weight::bold, 19, white});
//   paint_arc(cr, scale, 60, 140, 107, 113, green);
//
// Every mark at a value stands where orvane::dial::needle_angle_deg points the needle for
// that value, so face and needle agree by construction. Coordinates are Cairo's: a pixel
// point (x, y) of the host is the corner point (x, y), so the pivot (125, 125) is the
// centre of a 250 x 250 face. Angles are degrees clockwise from straight up.
//
// paint_numerals centres every numeral at one radius; paint_numerals_within instead keeps
// every numeral's ink inside one radius, so wide numerals clear the marks as narrow ones do.
//
// Every helper reports what it lays down to an active layout recorder (layout_record.h);
// the tests measure the clear face round numerals and legends on that record. Recording
// never changes a picture.
#ifndef ORVANE_ARTWORK_DIAL_PAINT_H
#define ORVANE_ARTWORK_DIAL_PAINT_H

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>

#include "artwork/canvas.h"
#include "artwork/image.h"
#include "frame/host_interface.h"

namespace orvane::artwork {

// The point `radius` from `centre` in the direction `angle_deg` (clockwise from up).
Point polar(Point centre, double angle_deg, double radius);

// A needle's scale: its pivot on the face and its nonlinearity table.
struct DialScale {
    PIXPOINT pivot;                       // needle pivot, face pixels
    std::span<const NONLINEARITY> table;  // the needle's table
    Point centre() const;                 // the pivot as a Cairo point
    double angle_deg(double value) const; // where the needle points for `value`
    Point at(double value, double radius) const;
};

// Values first, first + step, ... up to last (inclusive, within rounding).
struct ValueRange {
    double first; // first value
    double last;  // last value
    double step;  // distance between values, > 0
};

// Number of values in the range.
int value_count(ValueRange range);
double value_at(ValueRange range, int i);

// A radial mark.
struct TickStyle {
    double r_in;  // inner end, pixels from the pivot
    double r_out; // outer end
    double width; // line width
    Rgb colour;   // colour
};

// Upright text.
struct TextStyle {
    Weight weight; // B612 weight
    double size;   // em size, pixels
    Rgb colour;    // colour
};

void paint_disc(cairo_t* cr, Point centre, double radius, Rgb colour);

// Masks and windows: exactly 1, 1, 1 where the part below shows, drawn without
// antialiasing so no edge pixel takes another shade.
void paint_mask_disc(cairo_t* cr, Point centre, double radius);
void paint_mask_rect(cairo_t* cr, double x, double y, double width, double height);
void paint_ring(cairo_t* cr, Point centre, double r_in, double r_out, Rgb colour);

// A fine, even grain over the disc: `base` varied by up to `amplitude` per channel.
void paint_grain(cairo_t* cr, Point centre, double radius, Rgb base, int amplitude,
                 std::uint32_t seed);

// A metal bezel between r_in and r_out, lit from the top left, with a dark inner lip.
void paint_bezel(cairo_t* cr, Point centre, double r_in, double r_out);

void paint_tick(cairo_t* cr, const DialScale& scale, double value, TickStyle style);
void paint_ticks(cairo_t* cr, const DialScale& scale, ValueRange values, TickStyle style);

// Text whose ink box is centred on `at`.
void paint_text(cairo_t* cr, Point at, const std::string& text, TextStyle style);

// Numerals value / divisor, each centred at `radius` in the direction of its value.
void paint_numerals(cairo_t* cr, const DialScale& scale, ValueRange values, double radius,
                    TextStyle style, double divisor = 1.0);

// A band between r_in and r_out from value v0 to v1, following the scale's angles.
void paint_arc(cairo_t* cr, const DialScale& scale, double v0, double v1, double r_in, double r_out,
               Rgb colour);

// The distance from the pivot at which a width x height box, centred on the ray at
// `angle_deg`, has its farthest corner `limit` from the pivot. Throws std::invalid_argument
// if the box cannot lie within `limit` at all.
double radius_within(double angle_deg, double width, double height, double limit);

// Numerals value / divisor, each centred on the ray of its value and as far out as its own
// ink box allows with every corner within `limit` of the pivot: wide and narrow numerals,
// wherever they stand, keep the same clear face from marks outside `limit`.
void paint_numerals_within(cairo_t* cr, const DialScale& scale, ValueRange values, double limit,
                           TextStyle style, double divisor = 1.0);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_DIAL_PAINT_H
