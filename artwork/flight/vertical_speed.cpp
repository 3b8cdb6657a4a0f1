// Orvane artwork: vertical speed indicator (face and needle).
#include "artwork/flight/vertical_speed.h"

#include <cmath>

#include "artwork/dial_paint.h"
#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "gauges/flight/vertical_speed.h"

namespace orvane::artwork {

namespace {

constexpr Rgb needle_grey{214, 214, 210}; // the needle's light bar

DialScale vsi_scale() { return {vsi_needle.header.position, vsi_needle_table}; }

// The short marks between two long ones: `count` evenly in value.
void add_between(std::vector<double>& values, double from, double to, int count) {
    for (int i = 1; i <= count; ++i) values.push_back(from + (to - from) * i / (count + 1));
}

} // namespace

std::vector<double> vsi_major_values() {
    std::vector<double> values;
    for (const NONLINEARITY& n : vsi_needle_table) values.push_back(n.value);
    return values;
}

std::vector<double> vsi_minor_values() {
    // Four between every two long marks (every 100 ft/min), three in the outer gaps.
    std::vector<double> values;
    add_between(values, -2000, -1500, 3);
    for (double v = -1500; v < 1500; v += 500) add_between(values, v, v + 500, 4);
    add_between(values, 1500, 2000, 3);
    return values;
}

std::vector<FaceText> vsi_face_texts() {
    namespace f = vsi_face_geometry;
    const DialScale s = vsi_scale();
    const TextStyle numeral{Weight::bold, 19, paint::white};
    const TextStyle legend{Weight::bold, 11, paint::white};
    // 0, then 5 to 15 over the top and along the bottom, in hundreds of ft/min.
    std::vector<FaceText> texts = numeral_texts(s, {-1500, 1500, 500}, f::numeral_r, numeral, 100);
    for (FaceText& t : texts) {
        if (t.text.front() == '-') t.text.erase(0, 1);
    }
    // One 20 for both ends of the scale, midway between their marks.
    const double up = s.angle_deg(2000), down = s.angle_deg(-2000);
    const double right = (up + down) / 2 + (std::fabs(up - down) > 180 ? 180 : 0);
    texts.push_back({"20", numeral, polar(s.centre(), right, f::numeral_r)});
    const Point c = s.centre();
    texts.push_back({"VERTICAL SPEED", legend, {c.x, c.y - 40}});
    texts.push_back({"FEET PER MIN", {Weight::bold, 10, paint::white}, {c.x, c.y + 40}});
    return texts;
}

void draw_vertical_speed_face_strokes(cairo_t* cr) {
    namespace f = vsi_face_geometry;
    const DialScale s = vsi_scale();
    for (double v : vsi_minor_values())
        paint_tick(cr, s, v, {f::minor_in, f::tick_out, 1.5, paint::white});
    for (double v : vsi_major_values())
        paint_tick(cr, s, v, {f::major_in, f::tick_out, 2.4, paint::white});
}

void draw_vertical_speed_face(cairo_t* cr) {
    namespace f = vsi_face_geometry;
    const DialScale s = vsi_scale();
    paint_bezel(cr, s.centre(), f::dial_edge, f::bezel_out);
    paint_grain(cr, s.centre(), f::dial_edge, paint::dial_black, 3, VSI_FACE_BITMAP);
    draw_vertical_speed_face_strokes(cr);
    paint_face_texts(cr, vsi_face_texts());
}

void draw_vertical_speed_needle(cairo_t* cr) {
    const Point pivot{static_cast<double>(vsi_needle.header.ofs.x),
                      static_cast<double>(vsi_needle.header.ofs.y)};
    paint_counterweight(cr, pivot, {1.0, 8.0, paint::needle_dark});
    paint_bar(cr, pivot, pivot.x, VSI_NEEDLE_WIDTH_PX, 6.0, needle_grey);
    paint_hub(cr, pivot, 5.8, paint::needle_dark, 2.2, paint::hub_cap);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(vertical_speed_bitmaps, VSI_FACE_BITMAP).width == VSI_FACE_WIDTH_PX);
static_assert(bitmap_row(vertical_speed_bitmaps, VSI_NEEDLE_BITMAP).width == VSI_NEEDLE_WIDTH_PX &&
              bitmap_row(vertical_speed_bitmaps, VSI_NEEDLE_BITMAP).height == VSI_NEEDLE_HEIGHT_PX);

} // namespace orvane::artwork
