// Orvane artwork: the airspeed indicator (face and needle).
#include "artwork/flight/airspeed.h"

#include "artwork/dial_paint.h"
#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "gauges/flight/airspeed.h"

namespace orvane::artwork {

namespace {

// Paints the airspeed dial and its needle with Cairo. Arcs, marks and numerals are placed through
// one scale, built from the needle's own position and table, so a change to that table moves them
// all. The face is built up in layers, from bezel and dial to arcs, marks and legends, each
// painted over the last.
DialScale airspeed_scale() { return {airspeed_needle.header.position, airspeed_needle_table}; }

// Coloured ranges under the marks, in miles per hour.
void airspeed_arcs(cairo_t* cr, const DialScale& s) {
    namespace f = airspeed_face;
    paint_arc(cr, s, 60, 140, f::colour_in, f::tick_out, paint::green);
    paint_arc(cr, s, 140, 160, f::colour_in, f::tick_out, paint::yellow);
    // Overlaps the green arc from 60 to 100, but its outer edge at 104.5 stays inside the green's
    // inner edge at 108, so both show.
    paint_arc(cr, s, 50, 100, f::white_in, f::white_out, paint::arc_white);
}

void airspeed_marks(cairo_t* cr, const DialScale& s) {
    namespace f = airspeed_face;
    paint_ticks(cr, s, {40, 160, 5}, {f::minor_in, f::tick_out, 1.5, paint::white});
    // Every second 5 mph mark is painted again here, longer and thicker, and hides the light one
    // beneath.
    paint_ticks(cr, s, {40, 160, 10}, {f::major_in, f::tick_out, 2.4, paint::white});
    // Must follow the white marks, since one of them also stands at 160; the red runs from 97 to
    // 116 and covers it.
    paint_tick(cr, s, 160, {f::major_in - 2, f::dial_edge, 3.2, paint::red});
    paint_numerals_within(cr, s, {40, 160, 20}, f::numeral_out, {Weight::bold, 19, paint::white});
}

void airspeed_legends(cairo_t* cr, const DialScale& s) {
    const Point c = s.centre();
    paint_text(cr, {c.x, c.y - 52}, "AIRSPEED", {Weight::bold, 12, paint::white});
    paint_text(cr, {c.x, c.y - 37}, "MPH", {Weight::bold, 12, paint::white});
}

} // namespace

void draw_airspeed_face(cairo_t* cr) {
    namespace f = airspeed_face;
    const DialScale s = airspeed_scale();
    paint_bezel(cr, s.centre(), f::dial_edge, f::bezel_out);
    paint_grain(cr, s.centre(), f::dial_edge, paint::dial_black, 3, 0x1000);
    airspeed_arcs(cr, s);
    airspeed_marks(cr, s);
    airspeed_legends(cr, s);
}

void draw_airspeed_needle(cairo_t* cr) {
    // The pivot is in the needle bitmap's own pixels, not the face's.
    const Point pivot{static_cast<double>(airspeed_needle.header.ofs.x),
                      static_cast<double>(airspeed_needle.header.ofs.y)};
    paint_counterweight(cr, pivot, {1.0, 8.0, paint::needle_dark});
    paint_tapered_blade(cr, pivot, {136.0, 5.0, 3.0, 12.0, 1.8, paint::white});
    paint_hub(cr, pivot, 5.8, paint::needle_dark, 2.2, paint::hub_cap);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(airspeed_bitmaps, AIRSPEED_FACE_BITMAP).width == AIRSPEED_FACE_WIDTH_PX);
// Compares the routine itself, so a row that names another drawing function stops the build.
static_assert(bitmap_row(airspeed_bitmaps, AIRSPEED_NEEDLE_BITMAP).draw == draw_airspeed_needle);

} // namespace orvane::artwork
