// Orvane artwork: tachometer and hour meter (face, needle, drum strips and windows).
#include "artwork/engine/tachometer.h"

#include <string>

#include "artwork/dial_paint.h"
#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "dial/strip_offset.h"
#include "gauges/engine/tachometer.h"

namespace orvane::artwork {

namespace {

// Paints the tachometer's dial, needle and hour-meter drums with Cairo, taking positions, value
// ranges and sizes from the gauge's own definitions. The drum windows' boxes set the frame, and
// the frame in turn places the HOURS legend. Texts and digit rows are computed by functions that
// the drawing routines call, so layout stays apart from painting. Compile-time checks at the end
// tie the bitmap rows to the gauge's sizes.
constexpr Rgb frame_grey{118, 118, 122}; // the hour meter's frame
constexpr Rgb well_dark{28, 28, 30};     // the recess around each window
constexpr Rgb drum_grey{50, 50, 54};     // hours to thousands drums
constexpr Rgb drum_ink{24, 24, 26};      // digits of the tenths drum

constexpr double strip_w = TACH_STRIP_WIDTH_PX;  // pixels
constexpr double strip_h = TACH_STRIP_HEIGHT_PX; // pixels
constexpr double window_w = TACH_WINDOW_WIDTH_PX;
constexpr double window_h = TACH_WINDOW_HEIGHT_PX;
constexpr double needle_w = TACH_NEEDLE_WIDTH_PX;

DialScale tach_scale() { return {tach_needle.header.position, tach_needle_table}; }

// The window rectangle of a drum, face pixels.
InkBox window_box(const ELEMENT_MOVING_IMAGE& drum) {
    const double x = drum.header.position.x, y = drum.header.position.y;
    return {x, y, x + window_w, y + window_h};
}

// The new path drops anything left on the context, which the fill would otherwise paint too.
void paint_box(cairo_t* cr, InkBox b, Rgb colour) {
    cairo_new_path(cr);
    cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    set_colour(cr, colour);
    cairo_fill(cr);
}

void paint_drum_frame(cairo_t* cr) {
    paint_box(cr, tach_drum_frame(), frame_grey);
    for (const ELEMENT_MOVING_IMAGE* drum : tach_drums) {
        const InkBox w = window_box(*drum);
        // Painted over the frame, one pixel beyond the window on each side: a 16 by 25 window gets
        // an 18 by 27 recess.
        paint_box(cr, {w.x0 - 1, w.y0 - 1, w.x1 + 1, w.y1 + 1}, well_dark);
    }
}

void paint_strip(cairo_t* cr, Rgb background, Rgb ink) {
    paint_box(cr, {0, 0, strip_w, strip_h}, background);
    // Eleven digits for ten values: row 10 prints 10 % 10 = 0 past the 9, so the drum can roll
    // from 9 on to 0.
    for (int digit = 0; digit <= 10; ++digit) {
        paint_text(cr, {strip_w / 2, tach_digit_centre_y(digit)}, std::to_string(digit % 10),
                   {Weight::bold, tach_digit_size, ink});
    }
}

} // namespace

// Spans from the thousands window's top left to the tenths window's bottom right, so it encloses
// all five only while those two are the outermost and the drums share a row.
InkBox tach_drum_frame() {
    const InkBox left = window_box(tach_thousands_drum);
    const InkBox right = window_box(tach_tenths_drum);
    return {left.x0 - 4, left.y0 - 4, right.x1 + 4, right.y1 + 4};
}

double tach_digit_centre_y(int digit) {
    const ELEMENT_MOVING_IMAGE& drum = tach_tenths_drum; // every drum has the same range
    // The negated offset is the strip row at the window's top; half the window, 25 / 2 = 12.5,
    // moves that to its centre. An offset of -48 would give 60.5.
    return -dial::strip_offset(TACH_STRIP_HEIGHT_PX, TACH_WINDOW_HEIGHT_PX, digit, drum.min_y,
                               drum.max_y) +
           window_h / 2;
}

std::vector<FaceText> tach_face_texts() {
    namespace f = tach_face_geometry;
    const DialScale s = tach_scale();
    // Labels are RPM over 100: 500 prints 5 and 3000 prints 30. The marks run on to 0 and 3500,
    // which get no numeral.
    std::vector<FaceText> texts =
        numeral_texts(s, {500, 3000, 500}, f::numeral_r, {Weight::bold, 19, paint::white}, 100);
    const Point c = s.centre();
    const InkBox frame = tach_drum_frame();
    texts.push_back({"RPM", {Weight::bold, 13, paint::white}, {c.x, c.y - 30}});
    texts.push_back({"X 100", {Weight::bold, 10, paint::white}, {c.x, c.y + 24}});
    texts.push_back({"HOURS", {Weight::bold, 10, paint::white}, {c.x, frame.y1 + 10}});
    return texts;
}

// Order decides what stays visible: white marks go over the green arc, the heavier 500 RPM marks
// over the light ones at the same values, and the redline over the white mark at 2700.
void draw_tachometer_face_strokes(cairo_t* cr) {
    namespace f = tach_face_geometry;
    const DialScale s = tach_scale();
    paint_arc(cr, s, f::green_from_rpm, f::green_to_rpm, f::green_in, f::tick_out, paint::green);
    paint_ticks(cr, s, {0, 3500, 100}, {f::minor_in, f::tick_out, 1.5, paint::white});
    paint_ticks(cr, s, {0, 3500, 500}, {f::major_in, f::tick_out, 2.4, paint::white});
    paint_tick(cr, s, f::redline_rpm, {f::major_in - 2, f::dial_edge, 3.2, paint::red});
    paint_drum_frame(cr);
}

void draw_tachometer_face(cairo_t* cr) {
    namespace f = tach_face_geometry;
    const DialScale s = tach_scale();
    paint_bezel(cr, s.centre(), f::dial_edge, f::bezel_out);
    paint_grain(cr, s.centre(), f::dial_edge, paint::dial_black, 3, TACH_FACE_BITMAP);
    draw_tachometer_face_strokes(cr);
    paint_face_texts(cr, tach_face_texts());
}

void draw_tachometer_needle(cairo_t* cr) {
    const Point pivot{static_cast<double>(tach_needle.header.ofs.x),
                      static_cast<double>(tach_needle.header.ofs.y)};
    // Tail, blade, then hub, so that the hub covers the joint at the pivot.
    paint_counterweight(cr, pivot, {0.5, 11.0, paint::needle_dark});
    paint_tapered_blade(cr, pivot, {needle_w, 5.5, 3.2, 14.0, 1.8, paint::white});
    paint_hub(cr, pivot, 7.0, paint::needle_dark, 2.6, paint::hub_cap);
}

void draw_tachometer_tenths_strip(cairo_t* cr) { paint_strip(cr, paint::white, drum_ink); }

void draw_tachometer_hours_strip(cairo_t* cr) { paint_strip(cr, drum_grey, paint::white); }

void draw_tachometer_window(cairo_t* cr) { paint_mask_rect(cr, 0, 0, window_w, window_h); }

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(tachometer_bitmaps, TACH_FACE_BITMAP).width == TACH_FACE_WIDTH_PX);
static_assert(bitmap_row(tachometer_bitmaps, TACH_NEEDLE_BITMAP).width == TACH_NEEDLE_WIDTH_PX &&
              bitmap_row(tachometer_bitmaps, TACH_NEEDLE_BITMAP).height == TACH_NEEDLE_HEIGHT_PX);
// Each drum's strip, then its window, the next id (tenths first).
constexpr bool tach_drums_valid() {
    // The strips are named one by one because the ids do not step evenly: after strip row 0x1028
    // the next strip is 0x1030, not 0x102A. Only strip + 1 for the window holds throughout.
    for (const std::uint32_t strip :
         {TACH_TENTHS_STRIP_BITMAP, TACH_HOURS_STRIP_BITMAP, TACH_TENS_STRIP_BITMAP,
          TACH_HUNDREDS_STRIP_BITMAP, TACH_THOUSANDS_STRIP_BITMAP}) {
        const BitmapEntry& s = bitmap_row(tachometer_bitmaps, strip);
        const BitmapEntry& w = bitmap_row(tachometer_bitmaps, strip + 1);
        if (s.width != TACH_STRIP_WIDTH_PX || s.height != TACH_STRIP_HEIGHT_PX ||
            w.width != TACH_WINDOW_WIDTH_PX || w.height != TACH_WINDOW_HEIGHT_PX)
            return false;
    }
    return true;
}
static_assert(tach_drums_valid());

} // namespace orvane::artwork
