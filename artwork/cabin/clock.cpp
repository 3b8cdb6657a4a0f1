// Orvane artwork: the clock (face and its three hands).
#include "artwork/cabin/clock.h"

#include <string>

#include "artwork/dial_paint.h"
#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "gauges/cabin/clock.h"

namespace orvane::artwork {

namespace {

// Minute marks stand where the minute hand points; numerals where the hour hand points.
DialScale minute_scale() { return {clock_minute_hand.header.position, clock_minute_table}; }
// Pairs the hour hand's pivot with the hour table, so a numeral moves with the hand if either one
// changes.
DialScale hour_scale() { return {clock_hour_hand.header.position, clock_hour_table}; }

// Three passes over the same dial, from short to long marks: a quarter mark is drawn three times,
// and the last, widest and longest one covers the others.
void clock_marks(cairo_t* cr) {
    namespace f = clock_face;
    const DialScale s = minute_scale();
    // Ends at 59, giving 60 marks; 60 would fall on the mark for 0 at the top.
    paint_ticks(cr, s, {0, 59, 1}, {f::minute_in, f::tick_out, 1.4, paint::white});
    paint_ticks(cr, s, {0, 55, 5}, {f::five_in, f::tick_out, 1.8, paint::white});
    paint_ticks(cr, s, {0, 45, 15}, {f::quarter_in, f::tick_out, 2.8, paint::white});
}

// Takes the pivot from the gauge's own needle record, so the drawn hand turns about the point the
// gauge uses.
Point pivot_of(const ELEMENT_NEEDLE& hand) {
    return {static_cast<double>(hand.header.ofs.x), static_cast<double>(hand.header.ofs.y)};
}

} // namespace

// Builds the list without drawing, and draw_clock_face paints this same list, so text positions
// can be checked without a surface.
std::vector<FaceText> clock_face_texts() {
    namespace f = clock_face;
    std::vector<FaceText> texts;
    // 12 at the table's closing entry, the top of the dial; then 3, 6 and 9.
    for (int hour : {12, 3, 6, 9}) {
        texts.push_back({std::to_string(hour),
                         {Weight::bold, f::numeral_size, paint::white},
                         hour_scale().at(hour, f::numeral_r)});
    }
    return texts;
}

// The grain fills the whole disc inside dial_edge, so it must come before the marks and numerals
// or it would cover them.
void draw_clock_face(cairo_t* cr) {
    namespace f = clock_face;
    const Point c = minute_scale().centre();
    paint_bezel(cr, c, f::dial_edge, f::bezel_out);
    // The bitmap id serves as the grain's seed, so the pattern is the same on each run. Shades
    // vary by at most 3 from the base.
    paint_grain(cr, c, f::dial_edge, paint::dial_black, 3, CLOCK_FACE_BITMAP);
    clock_marks(cr);
    for (const FaceText& t : clock_face_texts()) paint_face_text(cr, t);
}

// The hub goes on after the blade, so that it covers the blade around the pivot. The 47.0 equals
// the bitmap's width in clock_bitmaps; change the two together.
void draw_clock_hour_hand(cairo_t* cr) {
    const Point pivot = pivot_of(clock_hour_hand);
    paint_tapered_blade(cr, pivot, {47.0, 6.0, 4.2, 9.0, 1.6, paint::white});
    paint_hub(cr, pivot, 4.0, paint::needle_dark, 1.6, paint::hub_cap);
}

void draw_clock_minute_hand(cairo_t* cr) {
    const Point pivot = pivot_of(clock_minute_hand);
    paint_tapered_blade(cr, pivot, {61.0, 5.6, 3.6, 12.0, 1.4, paint::white});
    paint_hub(cr, pivot, 4.0, paint::needle_dark, 1.6, paint::hub_cap);
}

// Painted from the bottom up: counterweight, blade, then hub over both.
void draw_clock_second_hand(cairo_t* cr) {
    const Point pivot = pivot_of(clock_second_hand);
    paint_counterweight(cr, pivot, {0.5, 5.0, paint::needle_dark});
    paint_tapered_blade(cr, pivot, {83.0, 2.4, 2.0, 10.0, 1.4, paint::white});
    paint_hub(cr, pivot, 2.9, paint::needle_dark, 0.0, paint::needle_dark);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(clock_bitmaps, CLOCK_FACE_BITMAP).width == CLOCK_FACE_WIDTH_PX);
// Catches rows whose routines have been swapped. An id missing from clock_bitmaps fails to compile
// as well, because bitmap_row then reaches its throw.
static_assert(bitmap_row(clock_bitmaps, CLOCK_HOUR_HAND_BITMAP).draw == draw_clock_hour_hand &&
              bitmap_row(clock_bitmaps, CLOCK_MINUTE_HAND_BITMAP).draw == draw_clock_minute_hand &&
              bitmap_row(clock_bitmaps, CLOCK_SECOND_HAND_BITMAP).draw == draw_clock_second_hand);

} // namespace orvane::artwork
