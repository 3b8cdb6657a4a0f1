// Orvane artwork: altimeter face, pressure-setting strip, drum window and three hands.
#include "artwork/flight/altimeter.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "artwork/dial_paint.h"
#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "dial/strip_offset.h"
#include "gauges/flight/altimeter.h"

namespace orvane::artwork {

namespace {

constexpr Rgb dial_grey = altimeter_grey; // the dial
constexpr Rgb window_dark{10, 10, 11};    // the window frame, near black
constexpr Rgb strip_grey{58, 58, 62};     // the strip's ground
constexpr Rgb strip_ink{206, 206, 202};   // the strip's numbers and marks
constexpr Rgb hand_grey{214, 214, 210};   // the hands' blades
constexpr Rgb hand_dark{58, 58, 62};      // tails and hubs
constexpr Rgb hand_cap{104, 104, 108};    // the cap over a hub

// The numerals, one per 100 ft on the hundreds hand's own table.
DialScale altimeter_scale() {
    return {altimeter_hundreds_needle.header.position, altimeter_hundreds_table};
}

void altimeter_marks(cairo_t* cr, const DialScale& s) {
    namespace f = altimeter_face;
    paint_ticks(cr, s, {0, 980, 20}, {f::minor_in, f::tick_out, 1.6, paint::white});
    paint_ticks(cr, s, {0, 900, 100}, {f::major_in, f::tick_out, 2.6, paint::white});
    paint_numerals(cr, s, {0, 900, 100}, f::numeral_r,
                   {Weight::bold, f::numeral_size, paint::white}, 100.0);
}

// A rectangle whose left corners are rounded by `r`.
void left_rounded_rect(cairo_t* cr, double x0, double y0, double x1, double y1, double r) {
    const double pi = std::numbers::pi;
    cairo_new_path(cr);
    cairo_move_to(cr, x1, y0);
    cairo_line_to(cr, x1, y1);
    cairo_arc(cr, x0 + r, y1 - r, r, pi / 2, pi);
    cairo_arc(cr, x0 + r, y0 + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

// The near-black window where the strip shows, and the reading index at its left.
void altimeter_window_frame(cairo_t* cr) {
    namespace f = altimeter_face;
    left_rounded_rect(cr, f::window_x0, f::window_y0, f::window_x1, f::window_y1,
                      altimeter_window::corner_r + 1);
    set_colour(cr, window_dark);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, f::window_x0 - 1.5, f::index_y);
    cairo_line_to(cr, f::window_x0 - 8.5, f::index_y - 4.5);
    cairo_line_to(cr, f::window_x0 - 8.5, f::index_y + 4.5);
    cairo_close_path(cr);
    set_colour(cr, paint::white);
    cairo_fill(cr);
}

void altimeter_legends(cairo_t* cr, const DialScale& s) {
    const Point c = s.centre();
    paint_text(cr, {c.x, c.y - 52}, "ALT", {Weight::bold, 12, paint::white});
    paint_text(cr, {c.x, c.y + 44}, "100 FEET", {Weight::regular, 9, paint::white});
}

} // namespace

double altimeter_strip_row(double inhg) {
    const ELEMENT_MOVING_IMAGE& drum = altimeter_drum;
    // The strip row at the index for a setting the host shows: the strip lies `offset`
    // above the window, and the index stands at the window's middle row.
    const double index_in_window = altimeter_face::index_y - drum.header.position.y;
    auto shown = [&](double v) {
        return index_in_window - dial::strip_offset(ALTIMETER_DRUM_HEIGHT_PX,
                                                    ALTIMETER_WINDOW_HEIGHT_PX, v, drum.min_y,
                                                    drum.max_y);
    };
    // The rule is linear across the range; a number beyond it (27.9, above the top end)
    // keeps the same spacing.
    const double top = shown(drum.min_y);
    const double per_inhg = (shown(drum.max_y) - top) / (drum.max_y - drum.min_y);
    return top + (inhg - drum.min_y) * per_inhg;
}

void draw_altimeter_face(cairo_t* cr) {
    namespace f = altimeter_face;
    const DialScale s = altimeter_scale();
    paint_bezel(cr, s.centre(), f::dial_edge, f::bezel_out);
    paint_grain(cr, s.centre(), f::dial_edge, dial_grey, 3, 0x1010);
    altimeter_window_frame(cr);
    altimeter_marks(cr, s);
    altimeter_legends(cr, s);
}

void draw_altimeter_drum(cairo_t* cr) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, ALTIMETER_DRUM_WIDTH_PX, ALTIMETER_DRUM_HEIGHT_PX);
    set_colour(cr, strip_grey);
    cairo_fill(cr);
    // One number a tenth, 27.9 to 32.0, each on the row where the host puts its setting
    // at the index; a mark at each tenth and each half tenth between.
    for (int tenths = 279; tenths <= 320; ++tenths) {
        const double y = altimeter_strip_row(tenths / 10.0);
        char label[24]; // room for any two ints, so no build can see a truncation
        std::snprintf(label, sizeof label, "%d.%d", tenths / 10, tenths % 10);
        paint_text(cr, {20.5, y}, label, {Weight::bold, 10, strip_ink});
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, y - 0.75, 5, 1.5);
        if (tenths < 320)
            cairo_rectangle(cr, 0, altimeter_strip_row(tenths / 10.0 + 0.05) - 0.6, 3, 1.2);
        set_colour(cr, strip_ink);
        cairo_fill(cr);
    }
}

void draw_altimeter_window(cairo_t* cr) {
    namespace w = altimeter_window;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    left_rounded_rect(cr, 0, w::first_row, ALTIMETER_WINDOW_WIDTH_PX, w::last_row + 1, w::corner_r);
    set_colour(cr, paint::mask);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_altimeter_pointer(cairo_t* cr) {
    const Point pivot{static_cast<double>(altimeter_ten_thousands_needle.header.ofs.x),
                      static_cast<double>(altimeter_ten_thousands_needle.header.ofs.y)};
    paint_bar(cr, pivot, 0, 50, 2.0, hand_grey);
}

void draw_altimeter_thousands(cairo_t* cr) {
    const Point pivot{static_cast<double>(altimeter_thousands_needle.header.ofs.x),
                      static_cast<double>(altimeter_thousands_needle.header.ofs.y)};
    // The broad blade: widening to the bitmap's full height, then a blunt taper.
    cairo_new_path(cr);
    cairo_move_to(cr, pivot.x, pivot.y - 2.5);
    cairo_line_to(cr, 80, 0);
    cairo_line_to(cr, 86, 0);
    cairo_line_to(cr, 108, pivot.y - 2.5);
    cairo_line_to(cr, 108, pivot.y + 2.5);
    cairo_line_to(cr, 86, 18);
    cairo_line_to(cr, 80, 18);
    cairo_line_to(cr, pivot.x, pivot.y + 2.5);
    cairo_close_path(cr);
    set_colour(cr, hand_grey);
    cairo_fill(cr);
    paint_counterweight(cr, pivot, {8.0, 9.0, hand_dark});
    paint_hub(cr, pivot, 7.0, hand_dark, 2.5, hand_cap);
}

void draw_altimeter_hundreds(cairo_t* cr) {
    const Point pivot{static_cast<double>(altimeter_hundreds_needle.header.ofs.x),
                      static_cast<double>(altimeter_hundreds_needle.header.ofs.y)};
    paint_bar(cr, pivot, pivot.x, 146, 6.0, hand_grey);
    paint_counterweight(cr, pivot, {4.0, 8.0, hand_dark});
    paint_hub(cr, pivot, 5.0, hand_dark, 2.0, hand_cap);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(altimeter_bitmaps, ALTIMETER_FACE_BITMAP).width ==
                  ALTIMETER_FACE_WIDTH_PX &&
              bitmap_row(altimeter_bitmaps, ALTIMETER_FACE_BITMAP).height ==
                  ALTIMETER_FACE_HEIGHT_PX);
static_assert(bitmap_row(altimeter_bitmaps, ALTIMETER_DRUM_BITMAP).width ==
                  ALTIMETER_DRUM_WIDTH_PX &&
              bitmap_row(altimeter_bitmaps, ALTIMETER_DRUM_BITMAP).height ==
                  ALTIMETER_DRUM_HEIGHT_PX);
static_assert(bitmap_row(altimeter_bitmaps, ALTIMETER_WINDOW_BITMAP).width ==
                  ALTIMETER_WINDOW_WIDTH_PX &&
              bitmap_row(altimeter_bitmaps, ALTIMETER_WINDOW_BITMAP).height ==
                  ALTIMETER_WINDOW_HEIGHT_PX);
static_assert(
    bitmap_row(altimeter_bitmaps, ALTIMETER_TEN_THOUSANDS_BITMAP).draw == draw_altimeter_pointer &&
    bitmap_row(altimeter_bitmaps, ALTIMETER_THOUSANDS_BITMAP).draw == draw_altimeter_thousands &&
    bitmap_row(altimeter_bitmaps, ALTIMETER_HUNDREDS_BITMAP).draw == draw_altimeter_hundreds);

} // namespace orvane::artwork
