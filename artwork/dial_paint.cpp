// Orvane artwork: dial drawing helpers (discs, bezels, grain, ticks, numerals, arcs).
#include "artwork/dial_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "artwork/layout_record.h"
#include "artwork/palette.h"
#include "dial/needle_angle.h"

namespace orvane::artwork {

// Angles run clockwise from straight up and y grows downwards, hence sine for x and a subtracted
// cosine for y. From (75, 75), 90 degrees at radius 46 gives (121, 75).
Point polar(Point centre, double angle_deg, double radius) {
    const double a = angle_deg * std::numbers::pi / 180.0;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

Point DialScale::centre() const {
    return {static_cast<double>(pivot.x), static_cast<double>(pivot.y)};
}

// Gets the angle from the scale's own pivot and table, so evenly spaced values need not lie at
// evenly spaced angles.
double DialScale::angle_deg(double value) const {
    return dial::needle_angle_deg(pivot, table, value);
}

Point DialScale::at(double value, double radius) const {
    return polar(centre(), angle_deg(value), radius);
}

// Counts both ends: 0 to 55 by 5 gives 11 + 1 = 12 values. The small addend keeps the last value
// when division falls just short, as 0.3 / 0.1 does in floating point, giving slightly under 3.
// The step must not be zero.
int value_count(ValueRange range) {
    return static_cast<int>(std::floor((range.last - range.first) / range.step + 1e-9)) + 1;
}

// Multiplies from the start value and keeps no running sum, so rounding errors do not build up
// along the scale.
double value_at(ValueRange range, int i) { return range.first + i * range.step; }

namespace {

// Shared by plain and mask discs, which differ in the kind they record. The note is made before
// the fill because cairo_fill clears the path.
void fill_disc(cairo_t* cr, Point centre, double radius, Rgb colour, LayoutKind kind) {
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    if (layout_recording()) {
        char what[80];
        std::snprintf(what, sizeof what, "%s r %g at (%g, %g)",
                      kind == LayoutKind::mask ? "mask disc" : "disc", radius, centre.x, centre.y);
        note_fill(cr, kind, what);
    }
    set_colour(cr, colour);
    cairo_fill(cr);
}

} // namespace

void paint_disc(cairo_t* cr, Point centre, double radius, Rgb colour) {
    fill_disc(cr, centre, radius, colour, LayoutKind::disc);
}

// With antialiasing off, a pixel is either fully mask colour or untouched; a blended rim would
// leave shades that are not the mask colour. The save and restore keep this setting away from
// later drawing.
void paint_mask_disc(cairo_t* cr, Point centre, double radius) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    fill_disc(cr, centre, radius, paint::mask, LayoutKind::mask);
    cairo_restore(cr);
}

// Uses the same hard edges as the mask disc, so a side at a fractional coordinate snaps to whole
// pixels.
void paint_mask_rect(cairo_t* cr, double x, double y, double width, double height) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, width, height);
    if (layout_recording()) {
        char what[80];
        std::snprintf(what, sizeof what, "mask rect %g x %g at (%g, %g)", width, height, x, y);
        note_fill(cr, LayoutKind::mask, what);
    }
    set_colour(cr, paint::mask);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// The path of the ring between radii `r_in` and `r_out`, ready to fill.
void ring_path(cairo_t* cr, Point centre, double r_in, double r_out) {
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, r_out, 0, 2 * std::numbers::pi);
    // Without a new sub-path Cairo would join the two circles with a straight line.
    cairo_new_sub_path(cr);
    // The inner circle runs the opposite way, so under Cairo's default winding rule the two cancel
    // inside it and leave the hole.
    cairo_arc_negative(cr, centre.x, centre.y, r_in, 2 * std::numbers::pi, 0);
}

} // namespace

void paint_ring(cairo_t* cr, Point centre, double r_in, double r_out, Rgb colour) {
    ring_path(cr, centre, r_in, r_out);
    if (layout_recording()) {
        char what[80];
        std::snprintf(what, sizeof what, "ring r %g to %g at (%g, %g)", r_in, r_out, centre.x,
                      centre.y);
        note_fill(cr, LayoutKind::ring, what);
    }
    set_colour(cr, colour);
    cairo_fill(cr);
}

namespace {

// A well-mixed 32-bit hash of a pixel and a seed (deterministic grain).
std::uint32_t grain_hash(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the hash depends on nothing but x, y and the
    // seed, and the grain can be reproduced.
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(x) * 0x9e3779b1u) ^
                      (static_cast<std::uint32_t>(y) * 0x85ebca77u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    return h ^ (h >> 15);
}

// The floor is 1 and not 0, so a dark base never becomes pure black, which is the transparent_key
// colour and would leave holes in the dial.
std::uint8_t vary(std::uint8_t base, int delta) {
    return static_cast<std::uint8_t>(std::clamp(base + delta, 1, 255));
}

// An opaque surface of grain, one shade per pixel.
Surface grain_surface(int width, int height, Rgb base, int amplitude, std::uint32_t seed) {
    Surface s = make_surface(width, height);
    // Cairo requires a flush before its pixels are touched directly, and the matching
    // cairo_surface_mark_dirty afterwards, or it may work from stale contents.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // An amplitude of 3 takes the hash modulo 7, giving 0 to 6, then subtracts 3 for a
            // shift of -3 to 3. All three channels share the shift, so the grain changes
            // brightness and hardly the hue. The amplitude must not be negative.
            const int d = static_cast<int>(grain_hash(x, y, seed) %
                                           static_cast<std::uint32_t>(2 * amplitude + 1)) -
                          amplitude;
            // ARGB32 stores colours multiplied by alpha; with alpha at 255 the plain values are
            // already right.
            const std::uint32_t argb = 0xff000000u | (std::uint32_t{vary(base.r, d)} << 16) |
                                       (std::uint32_t{vary(base.g, d)} << 8) | vary(base.b, d);
            // Rows are stride bytes apart, which may exceed width * 4. The pixel is copied as a
            // native 32-bit word, the layout ARGB32 defines.
            std::memcpy(data + y * stride + x * 4, &argb, sizeof argb);
        }
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

} // namespace

void paint_grain(cairo_t* cr, Point centre, double radius, Rgb base, int amplitude,
                 std::uint32_t seed) {
    // The grain is made as large as the whole target and clipped to the disc, so the target must
    // be an image surface for its size to be known.
    cairo_surface_t* target = cairo_get_target(cr);
    const Surface grain =
        grain_surface(cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
                      base, amplitude, seed);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, centre.x, centre.y, radius, 0, 2 * std::numbers::pi);
    // Has to come before cairo_clip, which uses up the path.
    if (layout_recording()) {
        char what[48];
        std::snprintf(what, sizeof what, "dial edge r %g", radius);
        note_fill(cr, LayoutKind::grain, what);
    }
    cairo_clip(cr);
    // Placed at the origin with no scaling of its own, so under an untransformed context one grain
    // pixel lands on one target pixel.
    cairo_set_source_surface(cr, grain.get(), 0, 0);
    cairo_paint(cr);
    // Drops the clip along with the grain source; left in place, the clip would cut off whatever
    // is drawn next outside the disc.
    cairo_restore(cr);
}

namespace {

// A ring filled with a diagonal metal gradient from `lit` (top left) to `shade`.
void paint_metal_ring(cairo_t* cr, Point centre, double r_in, double r_out, double lit,
                      double shade) {
    // The gradient runs between opposite corners of the square around the outer circle, so both
    // rings of a bezel are shaded along the same diagonal.
    cairo_pattern_t* metal = cairo_pattern_create_linear(centre.x - r_out, centre.y - r_out,
                                                         centre.x + r_out, centre.y + r_out);
    // Blue is set slightly above red and green at both ends, which gives the grey a cool tint.
    cairo_pattern_add_color_stop_rgb(metal, 0.0, lit, lit, lit + 0.02);
    cairo_pattern_add_color_stop_rgb(metal, 1.0, shade, shade, shade + 0.01);
    ring_path(cr, centre, r_in, r_out);
    cairo_set_source(cr, metal);
    cairo_fill(cr);
    cairo_pattern_destroy(metal);
}

} // namespace

// Records the bezel once as a single ring from r_in to r_out; the three rings painted below leave
// no notes of their own. The path built for the note is discarded when the next ring starts a new
// one.
void paint_bezel(cairo_t* cr, Point centre, double r_in, double r_out) {
    if (layout_recording()) {
        ring_path(cr, centre, r_in, r_out);
        char what[48];
        std::snprintf(what, sizeof what, "bezel r %g to %g", r_in, r_out);
        note_fill(cr, LayoutKind::bezel, what);
    }
    // For the clock, 70.5 to 75 puts the chamfer's outer edge at 70.5 + 4.5 * 0.45 = 72.525. The
    // chamfer's gradient is reversed against the rim's, so the edge between them reads as a fold.
    const double chamfer = r_in + (r_out - r_in) * 0.45;
    paint_metal_ring(cr, centre, chamfer, r_out, 0.46, 0.09); // the rim, lit top left
    paint_metal_ring(cr, centre, r_in, chamfer, 0.08, 0.30);  // the chamfer, lit bottom right
    ring_path(cr, centre, r_in, r_in + 1.2);                  // the dial's shadowed edge
    // Nearly black but not zero, so it stays distinct from the transparent_key colour.
    set_colour(cr, {8, 8, 9});
    cairo_fill(cr);
}

// Both ends share the value's angle, so the mark lies along a radius, where a hand using the same
// pivot and table would point.
void paint_tick(cairo_t* cr, const DialScale& scale, double value, TickStyle style) {
    const Point a = scale.at(value, style.r_in);
    const Point b = scale.at(value, style.r_out);
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    if (layout_recording()) {
        char what[80];
        std::snprintf(what, sizeof what, "tick at %g (r %g to %g, %g wide)", value, style.r_in,
                      style.r_out, style.width);
        note_segment(cr, a, b, style.width, LayoutKind::tick, what);
    }
    cairo_set_line_width(cr, style.width);
    // A butt cap ends the stroke at the given radii; the other cap styles would lengthen it by
    // half its width at both ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    set_colour(cr, style.colour);
    cairo_stroke(cr);
}

void paint_ticks(cairo_t* cr, const DialScale& scale, ValueRange values, TickStyle style) {
    for (int i = 0; i < value_count(values); ++i) paint_tick(cr, scale, value_at(values, i), style);
}

// Centres the visible ink and not the advance box, so labels with uneven side bearings still look
// centred. The font must be set before measuring, as the extents depend on it.
void paint_text(cairo_t* cr, Point at, const std::string& text, TextStyle style) {
    cairo_set_font_face(cr, b612(style.weight));
    cairo_set_font_size(cr, style.size);
    cairo_text_extents_t ink{};
    cairo_text_extents(cr, text.c_str(), &ink);
    cairo_new_path(cr);
    // Moves the origin back by the bearing and half the ink. With a left bearing of 1 and a width
    // of 9, the origin sits 5.5 left of the centre and the ink spans 4.5 to either side.
    cairo_move_to(cr, at.x - ink.x_bearing - ink.width / 2, at.y - ink.y_bearing - ink.height / 2);
    // Turned into a path, so the text is filled like the other shapes and is still available when
    // the layout is recorded.
    cairo_text_path(cr, text.c_str());
    if (layout_recording()) {
        note_text(cr, text, style.size,
                  {at.x - ink.width / 2, at.y - ink.height / 2, ink.width, ink.height});
    }
    set_colour(cr, style.colour);
    cairo_fill(cr);
}

namespace {

// Rounds to the nearest whole number with halves away from zero: 500 over 100 reads "5", and 250
// over 100 reads "3". The divisor must not be zero.
std::string numeral_label(double value, double divisor) {
    return std::to_string(std::lround(value / divisor));
}

} // namespace

// All label centres share one radius. paint_numerals_within instead gives each label its own, so
// that its corners keep to a limit.
void paint_numerals(cairo_t* cr, const DialScale& scale, ValueRange values, double radius,
                    TextStyle style, double divisor) {
    for (int i = 0; i < value_count(values); ++i) {
        const double v = value_at(values, i);
        paint_text(cr, scale.at(v, radius), numeral_label(v, divisor), style);
    }
}

void paint_arc(cairo_t* cr, const DialScale& scale, double v0, double v1, double r_in, double r_out,
               Rgb colour) {
    constexpr int steps_per_unit = 8; // fine enough that the band reads as a curve
    // A span of 10 units gets 80 steps. At least two are used however short the band is, and v0
    // may be greater than v1.
    const int n = std::max(2, static_cast<int>(std::fabs(v1 - v0) * steps_per_unit));
    std::vector<double> angles;
    // Sampled by value and not by angle, so the band's ends and bends follow the table. The angles
    // are kept because both edges use them.
    for (int i = 0; i <= n; ++i) angles.push_back(scale.angle_deg(v0 + (v1 - v0) * i / n));
    cairo_new_path(cr);
    for (double a : angles) {
        const Point p = polar(scale.centre(), a, r_out);
        cairo_line_to(cr, p.x, p.y);
    }
    // Returns along the inner edge in reverse, so the outline closes without crossing itself.
    for (auto a = angles.rbegin(); a != angles.rend(); ++a) {
        const Point p = polar(scale.centre(), *a, r_in);
        cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    if (layout_recording()) {
        char what[80];
        std::snprintf(what, sizeof what, "arc %g to %g (r %g to %g)", v0, v1, r_in, r_out);
        note_fill(cr, LayoutKind::arc, what);
    }
    set_colour(cr, colour);
    cairo_fill(cr);
}

// A 60 x 20 box at angle 0 within 50 has a reach of 10 and a squared half diagonal of 1000, so r =
// -10 + sqrt(100 + 2500 - 1000) = 30. Its upper corners then lie at (30, 40) from the centre, a
// distance of 50.
double radius_within(double angle_deg, double width, double height, double limit) {
    // A corner of the box centred at r along the unit ray u lies at r u + d, |d| fixed; the
    // farthest is the one with the largest u . d, the box's reach s along the ray, so
    // r^2 + 2 r s + |d|^2 = limit^2.
    const double a = angle_deg * std::numbers::pi / 180.0;
    const double reach = std::fabs(std::sin(a)) * width / 2 + std::fabs(std::cos(a)) * height / 2;
    const double half_diagonal2 = (width * width + height * height) / 4;
    const double r = -reach + std::sqrt(reach * reach + limit * limit - half_diagonal2);
    // Written as a negated test so that a NaN from the square root is refused too, since
    // comparisons with NaN are false. A negative r would put the box on the far side of the
    // centre.
    if (!(limit * limit >= half_diagonal2 && r >= 0)) {
        throw std::invalid_argument("a " + std::to_string(width) + " x " + std::to_string(height) +
                                    " box cannot lie within radius " + std::to_string(limit));
    }
    return r;
}

void paint_numerals_within(cairo_t* cr, const DialScale& scale, ValueRange values, double limit,
                           TextStyle style, double divisor) {
    // The measuring below needs the same face and size that paint_text will set, or the radius
    // would be worked out for a different box.
    cairo_set_font_face(cr, b612(style.weight));
    cairo_set_font_size(cr, style.size);
    for (int i = 0; i < value_count(values); ++i) {
        const double v = value_at(values, i);
        const std::string label = numeral_label(v, divisor);
        cairo_text_extents_t ink{};
        cairo_text_extents(cr, label.c_str(), &ink);
        // Worked out for each label, because the width changes with its digits and the reach with
        // its angle; a wider label generally sits further in.
        const double r = radius_within(scale.angle_deg(v), ink.width, ink.height, limit);
        // radius_within assumes a box centred on the point, which holds because paint_text centres
        // the ink there.
        paint_text(cr, scale.at(v, r), label, style);
    }
}

} // namespace orvane::artwork
