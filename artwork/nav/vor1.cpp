// Orvane artwork: VOR1 indicator (face, course card and mask, flags, needles).
#include "artwork/nav/vor1.h"

#include <cmath>
#include <numbers>

#include "artwork/needle_paint.h"
#include "artwork/palette.h"
#include "dial/needle_angle.h"
#include "gauges/nav/vor1.h"

namespace orvane::artwork {

namespace {

constexpr Point centre{125.0, 125.0};
constexpr Rgb card_black{20, 20, 22};    // the card ring
constexpr Rgb window_black{6, 6, 7};     // the flag windows' recess
constexpr Rgb flag_white{238, 238, 234}; // flag ground
constexpr Rgb flag_red{214, 36, 30};     // OFF stripes
constexpr Rgb flag_letters{58, 58, 62};  // GS letters
constexpr Rgb flag_black{24, 24, 26};    // TO/FROM ground
constexpr Rgb bar_grey{206, 206, 210};   // needle bars
constexpr Rgb bar_edge{96, 96, 102};     // their outline

constexpr int flag_w = VOR1_FLAG_WIDTH_PX;
constexpr int flag_h = VOR1_FLAG_HEIGHT_PX;

// Where a needle's line, from its pivot towards `value`, crosses the line x = `x`
// (vertical) or y = `y` (horizontal).
Point crossing(const ELEMENT_NEEDLE& needle, double value, bool vertical, double at) {
    const PIXPOINT p = needle.header.position;
    const std::span<const NONLINEARITY> table{needle.nonlinearity, needle.nonlinearity_table_size};
    const double a = dial::needle_angle_deg(p, table, value) * std::numbers::pi / 180.0;
    const double dx = std::sin(a), dy = -std::cos(a);
    const double t = vertical ? (at - p.x) / dx : (at - p.y) / dy;
    return {p.x + t * dx, p.y + t * dy};
}

void paint_triangle(cairo_t* cr, Point a, Point b, Point c, Rgb colour) {
    cairo_new_path(cr);
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_line_to(cr, c.x, c.y);
    cairo_close_path(cr);
    set_colour(cr, colour);
    cairo_fill(cr);
}

// An index triangle on the vertical axis, pointing out to the card at `bearing` (0 or 180).
void paint_index(cairo_t* cr, double bearing) {
    namespace f = vor1_face;
    const Point tip = polar(centre, bearing, f::index_tip);
    const Point base = polar(centre, bearing, f::index_base);
    paint_triangle(cr, tip, {base.x - 6.0, base.y}, {base.x + 6.0, base.y}, paint::white);
}

// The dark recess a flag icon shows in, around the icon's box.
void paint_flag_window(cairo_t* cr, const ELEMENT_ICON& icon) {
    const double rim = vor1_window_rim;
    cairo_new_path(cr);
    cairo_rectangle(cr, icon.header.position.x - rim, icon.header.position.y - rim,
                    flag_w + 2 * rim, flag_h + 2 * rim);
    set_colour(cr, window_black);
    cairo_fill(cr);
}

void paint_dots(cairo_t* cr) {
    namespace f = vor1_face;
    for (int k = -f::course_dots; k <= f::course_dots; ++k)
        if (k != 0) paint_disc(cr, vor1_course_dot(k), f::dot_radius, paint::white);
    for (int k = -f::glideslope_dots; k <= f::glideslope_dots; ++k)
        if (k != 0) paint_disc(cr, vor1_glideslope_dot(k), f::dot_radius, paint::white);
    paint_ring(cr, centre, 2.6, 4.0, paint::white); // the small centre circle
}

// Short slanted ticks where the glide-slope needle's tip stands at half and full scale.
void paint_glideslope_ticks(cairo_t* cr) {
    namespace f = vor1_face;
    const DialScale s{vor1_glideslope_needle.header.position, vor1_glideslope_needle_table};
    for (const NONLINEARITY& n : vor1_glideslope_needle_table) {
        if (n.value == 0.0) continue;
        paint_tick(cr, s, n.value, {f::gs_tick_in, f::gs_tick_out, 1.6, paint::white});
    }
}

// Text turned by `angle_deg` about its own centre, its top towards the card's edge.
void paint_turned_text(cairo_t* cr, Point at, double angle_deg, const std::string& text,
                       TextStyle style) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, angle_deg * std::numbers::pi / 180.0);
    paint_text(cr, {0.0, 0.0}, text, style);
    cairo_restore(cr);
}

// A flag's ground, the whole 22 x 7 box.
void paint_flag_ground(cairo_t* cr, Rgb colour) {
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, flag_w, flag_h);
    set_colour(cr, colour);
    cairo_fill(cr);
}

// Red stripes running down to the right over white: the OFF flag.
void paint_off_flag(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    paint_flag_ground(cr, flag_white);
    set_colour(cr, flag_red);
    for (int x = -flag_h; x < flag_w; x += 6) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 3, 0);
        cairo_line_to(cr, x + 3 + flag_h, flag_h);
        cairo_line_to(cr, x + flag_h, flag_h);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Letters five pixels high, one row of bits a line (bit 3 is the left column).
constexpr int letter_rows = 5;
constexpr int letter_columns = 4;
constexpr unsigned letter_g[letter_rows] = {0b0110, 0b1000, 0b1011, 0b1001, 0b0110};
constexpr unsigned letter_s[letter_rows] = {0b0111, 0b1000, 0b0110, 0b0001, 0b1110};

void paint_letter(cairo_t* cr, const unsigned (&rows)[letter_rows], int x0, int y0) {
    for (int y = 0; y < letter_rows; ++y) {
        for (int x = 0; x < letter_columns; ++x) {
            if ((rows[y] >> (letter_columns - 1 - x) & 1u) == 0) continue;
            cairo_rectangle(cr, x0 + x, y0 + y, 1, 1);
        }
    }
}

// A triangle filling the flag's middle, point up (TO) or down (FROM), white on near-black.
void paint_tofrom_flag(cairo_t* cr, bool up) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    paint_flag_ground(cr, flag_black);
    set_colour(cr, paint::white);
    // One row per pixel about the middle, widening from the point: 2, 4, 6, 8, 10 pixels.
    for (int row = 0; row < 5; ++row) {
        const int y = up ? 1 + row : 5 - row;
        cairo_rectangle(cr, flag_w / 2 - 1 - row, y, 2 + 2 * row, 1);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// A needle bar lying right from its pivot: a light bar in a darker outline, square-cut
// at the pivot and narrowing to a point at the far end.
void paint_deviation_bar(cairo_t* cr, const ELEMENT_NEEDLE& needle, int length) {
    const double y = needle.header.ofs.y;
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, y - 2);
    cairo_line_to(cr, length - 3, y - 2);
    cairo_line_to(cr, length, y);
    cairo_line_to(cr, length - 3, y + 2);
    cairo_line_to(cr, 0, y + 2);
    cairo_close_path(cr);
    set_colour(cr, bar_edge);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 1, y - 1, length - 4, 2);
    set_colour(cr, bar_grey);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

double vor1_card_angle_deg(double course) { return course * vor1_card.scale_0; }

std::string vor1_card_label(int course) {
    // ORDER: every 30 degrees from north, clockwise.
    static const char* const labels[] = {"N", "3",  "6",  "E", "12", "15",
                                         "S", "21", "24", "W", "30", "33"};
    static_assert(std::size(labels) == 12);
    if (course < 0 || course >= 360 || course % 30 != 0) return "";
    return labels[course / 30];
}

Point vor1_course_dot(int k) {
    const double full = vor1_course_needle_table[2].value; // full right
    return crossing(vor1_course_needle, full * k / vor1_face::course_dots, false, centre.y);
}

Point vor1_glideslope_dot(int k) {
    const double full = vor1_glideslope_needle_table[4].value; // full down
    return crossing(vor1_glideslope_needle, full * k / vor1_face::glideslope_dots, true, centre.x);
}

void draw_vor1_face(cairo_t* cr) {
    namespace f = vor1_face;
    paint_grain(cr, centre, f::dial_edge, paint::dial_black, 3, VOR1_FACE_BITMAP);
    paint_index(cr, 0.0);
    paint_index(cr, 180.0);
    paint_flag_window(cr, vor1_gs_flag_icon);
    paint_flag_window(cr, vor1_tofrom_flag_icon);
    paint_dots(cr);
    paint_glideslope_ticks(cr);
    const TextStyle legend{Weight::bold, 9, paint::white};
    const PIXPOINT gs = vor1_gs_flag_icon.header.position;
    paint_text(cr, {gs.x + flag_w + 12.0, gs.y + flag_h / 2.0}, "GS", legend);
    const PIXPOINT nav = vor1_tofrom_flag_icon.header.position;
    paint_text(cr, {nav.x - 15.0, nav.y + flag_h / 2.0}, "NAV", legend);
}

void draw_vor1_card(cairo_t* cr) {
    namespace f = vor1_face;
    paint_ring(cr, centre, f::card_in, f::card_out, card_black);
    for (int course = 0; course < 360; course += 5) {
        const bool major = course % 10 == 0;
        const double a = vor1_card_angle_deg(course);
        const Point in = polar(centre, a, major ? f::major_in : f::minor_in);
        const Point out = polar(centre, a, f::tick_out);
        cairo_new_path(cr);
        cairo_move_to(cr, in.x, in.y);
        cairo_line_to(cr, out.x, out.y);
        cairo_set_line_width(cr, major ? 2.0 : 1.4);
        set_colour(cr, paint::white);
        cairo_stroke(cr);
        const std::string label = vor1_card_label(course);
        if (!label.empty())
            paint_turned_text(cr, polar(centre, a, f::label_r), a, label,
                              {Weight::bold, 12, paint::white});
    }
}

void draw_vor1_card_mask(cairo_t* cr) { paint_mask_disc(cr, centre, vor1_face::card_out); }

void draw_vor1_gs_flag_off(cairo_t* cr) { paint_off_flag(cr); }

void draw_vor1_gs_flag_letters(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    paint_flag_ground(cr, flag_white);
    cairo_new_path(cr);
    paint_letter(cr, letter_g, 6, 1);
    paint_letter(cr, letter_s, 12, 1);
    set_colour(cr, flag_letters);
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_vor1_tofrom_flag_off(cairo_t* cr) { paint_off_flag(cr); }
void draw_vor1_tofrom_flag_to(cairo_t* cr) { paint_tofrom_flag(cr, true); }
void draw_vor1_tofrom_flag_from(cairo_t* cr) { paint_tofrom_flag(cr, false); }

void draw_vor1_glideslope_needle(cairo_t* cr) {
    paint_deviation_bar(cr, vor1_glideslope_needle, int{VOR1_GLIDESLOPE_NEEDLE_WIDTH_PX});
}

void draw_vor1_course_needle(cairo_t* cr) {
    paint_deviation_bar(cr, vor1_course_needle, int{VOR1_COURSE_NEEDLE_WIDTH_PX});
}

// The rows beside this art, held to the sizes and routines the gauge names.
static_assert(bitmap_row(vor1_bitmaps, VOR1_FACE_BITMAP).width == VOR1_FACE_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_FACE_BITMAP).height == VOR1_FACE_WIDTH_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_CARD_BITMAP).width == VOR1_FACE_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_CARD_BITMAP).height == VOR1_FACE_WIDTH_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_CARD_MASK_BITMAP).width == VOR1_FACE_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_CARD_MASK_BITMAP).height == VOR1_FACE_WIDTH_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_GS_FLAG_BITMAP).width == VOR1_FLAG_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_GS_FLAG_BITMAP).height == VOR1_FLAG_HEIGHT_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_GS_FLAG_LETTERS_BITMAP).width == VOR1_FLAG_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_GS_FLAG_LETTERS_BITMAP).height == VOR1_FLAG_HEIGHT_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_TOFROM_FLAG_BITMAP).width == VOR1_FLAG_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_TOFROM_FLAG_BITMAP).height == VOR1_FLAG_HEIGHT_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_TOFROM_FLAG_BITMAP + 1).width == VOR1_FLAG_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_TOFROM_FLAG_BITMAP + 1).height == VOR1_FLAG_HEIGHT_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_TOFROM_FLAG_BITMAP + 2).width == VOR1_FLAG_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_TOFROM_FLAG_BITMAP + 2).height == VOR1_FLAG_HEIGHT_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_GLIDESLOPE_NEEDLE_BITMAP).width ==
                  VOR1_GLIDESLOPE_NEEDLE_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_GLIDESLOPE_NEEDLE_BITMAP).height ==
                  VOR1_NEEDLE_HEIGHT_PX);
static_assert(bitmap_row(vor1_bitmaps, VOR1_COURSE_NEEDLE_BITMAP).width ==
                  VOR1_COURSE_NEEDLE_WIDTH_PX &&
              bitmap_row(vor1_bitmaps, VOR1_COURSE_NEEDLE_BITMAP).height == VOR1_NEEDLE_HEIGHT_PX);
// The glide-slope flag's letters are the module's one 24-bit bitmap; every other is 8-bit.
constexpr bool vor1_depths_valid() {
    for (const BitmapEntry& b : vor1_bitmaps)
        if (b.bits != (b.id == VOR1_GS_FLAG_LETTERS_BITMAP ? 24 : 8)) return false;
    return true;
}
static_assert(vor1_depths_valid());

} // namespace orvane::artwork
