// Orvane artwork: engine instruments (suction, oil temperature, oil pressure, cylinder head
// temperature, ammeter, fuel flow): faces placed by each needle's own table, and needles.
#include "artwork/engine/engine_dials.h"

#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "gauges/engine/ammeter.h"
#include "gauges/engine/ch_temperature.h"
#include "gauges/engine/fuel_flow.h"
#include "gauges/engine/oil_pressure.h"
#include "gauges/engine/oil_temperature.h"
#include "gauges/engine/suction.h"

namespace orvane::artwork {

namespace {

// Used for the wider first pass of the oil pressure arrow; the white second pass leaves it showing
// only as a border.
constexpr Rgb arrow_edge{132, 132, 136}; // the grey edge round the arrow needle

// Pairs the needle's pivot on the face with its own table, so marks and numerals follow the needle
// if either changes. The span only views the table, which must outlive the scale.
DialScale scale_of(const ELEMENT_NEEDLE& needle) {
    return {needle.header.position, {needle.nonlinearity, needle.nonlinearity_table_size}};
}

// The pivot inside the needle's own bitmap, for drawing the needle. It is not the pivot on the
// face, which scale_of takes from header.position.
Point pivot_of(const ELEMENT_NEEDLE& needle) {
    return {static_cast<double>(needle.header.ofs.x), static_cast<double>(needle.header.ofs.y)};
}

// The bezel and grained black dial of a 150 x 150 face.
void small_round_dial(cairo_t* cr, std::uint32_t seed) {
    namespace d = small_dial;
    // This is the centre of the face, not of the scale. The gauges that pivot near the bottom, at
    // (75, 140), still have their bezel about (75, 75).
    const Point centre{75, 75};
    paint_bezel(cr, centre, d::dial_edge, d::bezel_out);
    // The grain fills the disc out to radius 69, where the bezel begins. Callers pass their face's
    // bitmap id as the seed, so no two faces share one.
    paint_grain(cr, centre, d::dial_edge, paint::dial_black, 3, seed);
}

TextStyle bold(double size) { return {Weight::bold, size, paint::white}; }

// A filled rhombus centred on `c`, its long axis horizontal.
void paint_diamond(cairo_t* cr, Point c, double half_length, double half_height, Rgb colour) {
    // Drops any path left on the context, which would otherwise be filled together with the
    // rhombus.
    cairo_new_path(cr);
    cairo_move_to(cr, c.x - half_length, c.y);
    // Cairo's y grows downward, so subtracting half_height gives the upper corner.
    cairo_line_to(cr, c.x, c.y - half_height);
    cairo_line_to(cr, c.x + half_length, c.y);
    cairo_line_to(cr, c.x, c.y + half_height);
    cairo_close_path(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}

// A face: its dial, then its text over it.
void paint_face(cairo_t* cr, void (*dial)(cairo_t*), std::vector<FaceText> (*labels)()) {
    // The dial must come first because its grain covers the whole disc and would hide the text.
    dial(cr);
    paint_face_texts(cr, labels());
}

// --- Suction ------------------------------------------------------------------------------

void suction_dial(cairo_t* cr) {
    namespace f = suction_face;
    const DialScale s = scale_of(suction_needle);
    // The background goes down before any mark, since the grain would paint over them.
    small_round_dial(cr, SUCTION_FACE_BITMAP);
    paint_ticks(cr, s, {0, 10, 1}, {f::minor_in, f::tick_out, 1.6, paint::white});
    // Repaints the marks at 0, 5 and 10 from radius 54 instead of 59.5. At 2.6 wide they cover the
    // 1.6 wide marks already there.
    paint_ticks(cr, s, {0, 10, 5}, {f::major_in, f::tick_out, 2.6, paint::white});
}

std::vector<FaceText> suction_labels() {
    const DialScale s = scale_of(suction_needle);
    // Numerals come from the needle's table, while the long marks in suction_dial are a fixed
    // range. If the table's values change, that range must change with them.
    std::vector<FaceText> l = numeral_texts(s, table_values(s), suction_face::numeral_r, bold(14));
    // Legends stand at fixed face pixels and do not move with the scale, so check their clearance
    // after changing a radius or a text size.
    l.push_back({"SUCTION", bold(10), {75, 98}});
    l.push_back({"IN HG", bold(9), {75, 112}});
    return l;
}

// --- Oil temperature ----------------------------------------------------------------------

void oil_temp_dial(cairo_t* cr) {
    namespace f = oil_temp_face;
    const DialScale s = scale_of(oil_temp_needle);
    small_round_dial(cr, OIL_TEMP_FACE_BITMAP);
    paint_ticks(cr, s, {100, 260, 10}, {f::minor_in, f::tick_out, 1.5, paint::white});
    // The long marks take their values from the table, as the numerals do, so every numeral has
    // its mark even where the table's steps are uneven.
    for (double v : table_values(s))
        paint_tick(cr, s, v, {f::major_in, f::tick_out, 2.4, paint::white});
}

std::vector<FaceText> oil_temp_labels() {
    const DialScale s = scale_of(oil_temp_needle);
    std::vector<FaceText> l =
        numeral_texts(s, table_values(s), oil_temp_face::numeral_r, bold(10.5));
    l.push_back({"OIL", bold(10), {75, 58}});
    l.push_back({"TEMP", bold(10), {75, 93}});
    return l;
}

// --- Oil pressure -------------------------------------------------------------------------

void oil_press_dial(cairo_t* cr) {
    namespace f = oil_press_face;
    const DialScale s = scale_of(oil_press_needle);
    small_round_dial(cr, OIL_PRESS_FACE_BITMAP);
    paint_arc(cr, s, 0, 80, f::line_in, f::line_out, paint::white);
    // A step of 20/3 gives 13 marks, and every third one falls on a multiple of 20. The step is
    // not exact in binary; the range's rounding allowance keeps the mark at 80.
    paint_ticks(cr, s, {0, 80, 20.0 / 3}, {f::line_in, f::minor_out, 1.5, paint::white});
    paint_ticks(cr, s, {0, 80, 20}, {f::line_in, f::major_out, 2.4, paint::white});
}

std::vector<FaceText> oil_press_labels() {
    const DialScale s = scale_of(oil_press_needle);
    std::vector<FaceText> l =
        numeral_texts(s, table_values(s), oil_press_face::numeral_r, bold(11));
    l.push_back({"OIL PRESSURE", bold(9), {75, 104}});
    return l;
}

// --- Cylinder head temperature ------------------------------------------------------------

void cht_dial(cairo_t* cr) {
    namespace f = cht_face;
    const DialScale s = scale_of(cht_needle);
    small_round_dial(cr, CHT_FACE_BITMAP);
    // The green band goes down first so that the white marks crossing it stay visible. It starts
    // at 84.5, leaving 1.5 pixels of black outside the scale line.
    paint_arc(cr, s, 50, 400, f::band_in, f::band_out, paint::green);
    paint_arc(cr, s, 0, 400, f::line_in, f::line_out, paint::white);
    paint_ticks(cr, s, {0, 400, 50}, {f::line_in, f::minor_out, 1.6, paint::white});
    paint_ticks(cr, s, {0, 400, 200}, {f::line_in, f::major_out, 2.4, paint::white});
    // Painted last: from 80 to 97 and 3.0 wide, it completely covers the white mark at 400, which
    // runs from 81.5 to 95 and is 2.4 wide.
    paint_tick(cr, s, 400, {f::red_in, f::red_out, 3.0, paint::red});
}

std::vector<FaceText> cht_labels() {
    const DialScale s = scale_of(cht_needle);
    // A fixed list rather than the table's values, matching the long marks drawn every 200 in
    // cht_dial. Change the two together.
    std::vector<FaceText> l =
        numeral_texts(s, std::vector<double>{0, 200, 400}, cht_face::numeral_r, bold(11));
    l.push_back({"CHT", bold(11), {75, 100}});
    l.push_back({"\u00b0F", bold(10), {75, 114}});
    return l;
}

// --- Ammeter ------------------------------------------------------------------------------

void ammeter_dial(cairo_t* cr) {
    namespace f = ammeter_face;
    const DialScale s = scale_of(ammeter_needle);
    constexpr double rail = 1.4; // width of the rails and rungs
    small_round_dial(cr, AMMETER_FACE_BITMAP);
    // The rail radii are centre lines but paint_arc wants edges, so half the width goes to each
    // side: 61 becomes 60.3 to 61.7.
    paint_arc(cr, s, 0, 20, f::rail_in - rail / 2, f::rail_in + rail / 2, paint::white);
    paint_arc(cr, s, 0, 20, f::rail_out - rail / 2, f::rail_out + rail / 2, paint::white);
    // The rungs run from centre line to centre line, so their ends are buried in the rails and
    // leave no gap.
    paint_ticks(cr, s, {0, 20, 2.5}, {f::rail_in, f::rail_out, rail, paint::white});
    // The long marks start at 5 and stop at 15, so the ends of the ladder, 0 and 20, keep plain
    // rungs.
    paint_ticks(cr, s, {5, 15, 5}, {f::rail_in, f::long_out, 2.2, paint::white});
}

std::vector<FaceText> ammeter_labels() {
    const DialScale s = scale_of(ammeter_needle);
    std::vector<FaceText> l = numeral_texts(s, table_values(s), ammeter_face::numeral_r, bold(11));
    l.push_back({"AMPS", bold(11), {75, 102}});
    return l;
}

// --- Fuel flow ----------------------------------------------------------------------------

void fuel_flow_dial(cairo_t* cr) {
    namespace f = fuel_flow_face;
    const DialScale s = scale_of(fuel_flow_needle);
    // small_round_dial is fixed to a 150 pixel face, so this larger one paints its own bezel and
    // grain, centred on the needle's pivot.
    paint_bezel(cr, s.centre(), f::dial_edge, f::bezel_out);
    paint_grain(cr, s.centre(), f::dial_edge, paint::dial_black, 3, FUEL_FLOW_FACE_BITMAP);
    // The band shares its outer edge, 109, with the marks. They are painted over it and reach
    // further in, to 101.5 and 94.
    paint_arc(cr, s, 0, 11, f::band_in, f::tick_out, paint::green);
    paint_ticks(cr, s, {0, 30, 1}, {f::minor_in, f::tick_out, 1.5, paint::white});
    paint_ticks(cr, s, {0, 30, 5}, {f::major_in, f::tick_out, 2.6, paint::white});
}

std::vector<FaceText> fuel_flow_labels() {
    const DialScale s = scale_of(fuel_flow_needle);
    std::vector<FaceText> l =
        numeral_texts(s, table_values(s), fuel_flow_face::numeral_r, bold(19));
    l.push_back({"FUEL FLOW", bold(13), {125, 166}});
    l.push_back({"GAL HOUR", bold(11), {125, 183}});
    return l;
}

// ORDER: ascending id, as the bitmap table.
const EngineFace faces[] = {
    {SUCTION_FACE_BITMAP, 150, suction_dial, suction_labels},
    {OIL_TEMP_FACE_BITMAP, 150, oil_temp_dial, oil_temp_labels},
    {OIL_PRESS_FACE_BITMAP, 150, oil_press_dial, oil_press_labels},
    {CHT_FACE_BITMAP, 150, cht_dial, cht_labels},
    {AMMETER_FACE_BITMAP, 150, ammeter_dial, ammeter_labels},
    {FUEL_FLOW_FACE_BITMAP, 250, fuel_flow_dial, fuel_flow_labels},
};

} // namespace

// The view is of a static array, so it stays valid for the whole run.
std::span<const EngineFace> engine_faces() { return faces; }

// Each face routine uses the same dial and label functions as its row in faces, so what is
// measured there is what is painted. Keep the pairs in step.
void draw_suction_face(cairo_t* cr) { paint_face(cr, suction_dial, suction_labels); }
void draw_oil_temperature_face(cairo_t* cr) { paint_face(cr, oil_temp_dial, oil_temp_labels); }
void draw_oil_pressure_face(cairo_t* cr) { paint_face(cr, oil_press_dial, oil_press_labels); }
void draw_ch_temperature_face(cairo_t* cr) { paint_face(cr, cht_dial, cht_labels); }
void draw_ammeter_face(cairo_t* cr) { paint_face(cr, ammeter_dial, ammeter_labels); }
void draw_fuel_flow_face(cairo_t* cr) { paint_face(cr, fuel_flow_dial, fuel_flow_labels); }

// A white bar from the pivot to the right end, over a dark grey disc round the pivot.
void draw_suction_needle(cairo_t* cr) {
    const Point pivot = pivot_of(suction_needle);
    paint_bar(cr, pivot, pivot.x, 73.0, 3.0, paint::white);
    // Painted after the bar, so the hub covers the bar's square end at the pivot.
    paint_hub(cr, pivot, 4.9, paint::needle_dark, 1.8, paint::hub_cap);
}

// A white bar that widens to a diamond centred on the pivot; a third of it trails behind.
void draw_oil_temperature_needle(cairo_t* cr) {
    const Point pivot = pivot_of(oil_temp_needle);
    paint_bar(cr, pivot, 1.0, 96.0, 3.0, paint::white);
    // The diamond is 26 pixels long and 11.2 high, which fits the bitmap's 14 rows.
    paint_diamond(cr, pivot, 13.0, 5.6, paint::white);
    paint_disc(cr, pivot, 1.7, paint::needle_dark);
}

// A white arrow with a grey edge: a disc round the pivot, a shaft and an arrowhead.
void draw_oil_pressure_needle(cairo_t* cr) {
    const Point pivot = pivot_of(oil_press_needle);
    constexpr double head_x = 82.0; // where the arrowhead begins
    // The point is cut square, just wide enough to survive the coverage rule.
    const auto arrow = [&](double grow, double tip_x, Rgb colour) {
        // The disc is wider than the shaft, radius 3.0 against a half height of 1.4, so it hides
        // the shaft's square end at the pivot.
        paint_disc(cr, pivot, 3.0 + grow, colour);
        // These are half heights. With grow at 1 they are 2.4, 5.3 and 1.2, so the border is a
        // full pixel along shaft and head but half a pixel at the point.
        const double shaft = 1.4 + grow, head = 4.3 + grow, point = 0.7 + grow / 2;
        cairo_new_path(cr);
        cairo_move_to(cr, pivot.x, pivot.y - shaft);
        // Moving the back of the head left by grow, from 82 to 81, gives that edge its grey border
        // too.
        cairo_line_to(cr, head_x - grow, pivot.y - shaft);
        cairo_line_to(cr, head_x - grow, pivot.y - head);
        cairo_line_to(cr, tip_x, pivot.y - point);
        cairo_line_to(cr, tip_x, pivot.y + point);
        cairo_line_to(cr, head_x - grow, pivot.y + head);
        cairo_line_to(cr, head_x - grow, pivot.y + shaft);
        cairo_line_to(cr, pivot.x, pivot.y + shaft);
        cairo_close_path(cr);
        set_colour(cr, colour);
        cairo_fill(cr);
    };
    // The grey shape must come first. Its tip at 95 reaches the bitmap's full width, and the white
    // one ends at 93.6, leaving 1.4 pixels of grey in front.
    arrow(1.0, 95.0, arrow_edge);
    arrow(0.0, 93.6, paint::white);
}

// A white bar with a disc round the pivot and a diamond-shaped widening near its tip.
void draw_ammeter_needle(cairo_t* cr) {
    const Point pivot = pivot_of(ammeter_needle);
    paint_tapered_blade(cr, pivot, {79.0, 2.6, 2.2, 6.0, 1.4, paint::white});
    // Spans x from 59 to 73, so the blade shows again beyond it up to the tip.
    paint_diamond(cr, {66.0, pivot.y}, 7.0, 3.8, paint::white);
    paint_hub(cr, pivot, 3.9, paint::white, 1.5, paint::hub_cap);
}

// A white bar with a slightly pointed tip, over a dark grey disc round the pivot.
void draw_fuel_flow_needle(cairo_t* cr) {
    const Point pivot = pivot_of(fuel_flow_needle);
    paint_tapered_blade(cr, pivot, {109.0, 3.6, 3.4, 8.0, 1.4, paint::white});
    paint_hub(cr, pivot, 5.4, paint::needle_dark, 2.0, paint::hub_cap);
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(engine_dials_bitmaps, SUCTION_FACE_BITMAP).width == SUCTION_FACE_WIDTH_PX);
// Comparing the routines at compile time stops the build if a needle's id is given another
// needle's picture.
static_assert(bitmap_row(engine_dials_bitmaps, SUCTION_NEEDLE_BITMAP).draw == draw_suction_needle);
static_assert(bitmap_row(engine_dials_bitmaps, OIL_TEMP_FACE_BITMAP).width ==
              OIL_TEMP_FACE_WIDTH_PX);
static_assert(bitmap_row(engine_dials_bitmaps, OIL_TEMP_NEEDLE_BITMAP).draw ==
              draw_oil_temperature_needle);
static_assert(bitmap_row(engine_dials_bitmaps, OIL_PRESS_FACE_BITMAP).width ==
              OIL_PRESS_FACE_WIDTH_PX);
static_assert(bitmap_row(engine_dials_bitmaps, OIL_PRESS_NEEDLE_BITMAP).draw ==
              draw_oil_pressure_needle);
static_assert(bitmap_row(engine_dials_bitmaps, CHT_FACE_BITMAP).width == CHT_FACE_WIDTH_PX);
// The shared picture is drawn about oil_press_needle's pivot, so both needles need the same pivot
// offset in the bitmap. Moving one alone would put the disc off the other's axis.
static_assert(bitmap_row(engine_dials_bitmaps, CHT_NEEDLE_BITMAP).draw == draw_oil_pressure_needle,
              "the cylinder head temperature needle is the oil pressure needle's picture");
static_assert(bitmap_row(engine_dials_bitmaps, AMMETER_FACE_BITMAP).width == AMMETER_FACE_WIDTH_PX);
static_assert(bitmap_row(engine_dials_bitmaps, AMMETER_NEEDLE_BITMAP).draw == draw_ammeter_needle);
static_assert(bitmap_row(engine_dials_bitmaps, FUEL_FLOW_FACE_BITMAP).width ==
              FUEL_FLOW_FACE_WIDTH_PX);
static_assert(bitmap_row(engine_dials_bitmaps, FUEL_FLOW_NEEDLE_BITMAP).draw ==
              draw_fuel_flow_needle);

} // namespace orvane::artwork
