// Orvane artwork: the example panel's background: windshield, glareshield, panel and lip.
#include "artwork/panel_background.h"

#include <cmath>
#include <numbers>

#include "artwork/canvas.h"
#include "artwork/dial_paint.h"

namespace orvane::artwork {

namespace {

constexpr double windshield_bottom = 40.0; // pure black above: the outside shows through
constexpr double shield_bottom = 74.0;     // lower edge of the glareshield at its sides
constexpr double shield_sag = 10.0;        // how much lower it hangs in the middle
constexpr double lip_top = 723.0;          // the panel's bottom lip, 22 px deep
constexpr Rgb shield{34, 34, 36};          // anti-glare black, clear of the key
constexpr Rgb panel{88, 90, 92};           // panel grey
constexpr Rgb panel_edge{62, 64, 66};      // the shadow under the glareshield
constexpr Rgb lip{46, 46, 48};             // the bottom lip
constexpr Rgb screw{150, 150, 146};        // screw heads
constexpr Rgb placard{200, 200, 192};      // placard text
static_assert(lip_top == example_panel_height - 22.0, "the lip is the panel's bottom 22 px");

void glareshield(cairo_t* cr) {
    const double w = example_panel_width;
    cairo_move_to(cr, 0, windshield_bottom);
    cairo_line_to(cr, w, windshield_bottom);
    cairo_line_to(cr, w, shield_bottom);
    cairo_curve_to(cr, w * 0.7, shield_bottom + shield_sag, w * 0.3, shield_bottom + shield_sag, 0,
                   shield_bottom);
    cairo_close_path(cr);
    set_colour(cr, shield);
    cairo_fill(cr);
}

void panel_face(cairo_t* cr) {
    const double w = example_panel_width;
    cairo_rectangle(cr, 0, shield_bottom, w, lip_top - shield_bottom);
    set_colour(cr, panel);
    cairo_fill(cr);
    cairo_pattern_t* shadow = cairo_pattern_create_linear(0, shield_bottom, 0, shield_bottom + 24);
    cairo_pattern_add_color_stop_rgb(shadow, 0, panel_edge.r / 255.0, panel_edge.g / 255.0,
                                     panel_edge.b / 255.0);
    cairo_pattern_add_color_stop_rgb(shadow, 1, panel.r / 255.0, panel.g / 255.0, panel.b / 255.0);
    cairo_rectangle(cr, 0, shield_bottom, w, 24);
    cairo_set_source(cr, shadow);
    cairo_fill(cr);
    cairo_pattern_destroy(shadow);
    glareshield(cr); // over the shadow's top edge, where the shield hangs lower
    cairo_rectangle(cr, 0, lip_top, w, example_panel_height - lip_top);
    set_colour(cr, lip);
    cairo_fill(cr);
}

void screw_head(cairo_t* cr, Point at) {
    paint_disc(cr, at, 4.5, screw);
    cairo_set_line_width(cr, 1.4);
    set_colour(cr, lip);
    cairo_move_to(cr, at.x - 3.2, at.y - 1.2);
    cairo_line_to(cr, at.x + 3.2, at.y + 1.2);
    cairo_stroke(cr);
}

void screws(cairo_t* cr) {
    const double w = example_panel_width;
    for (const Point p :
         {Point{12, 96}, Point{w - 12, 96}, Point{12, lip_top - 12}, Point{w - 12, lip_top - 12}})
        screw_head(cr, p);
}

// The name plate stands in the free corner under the clock and the suction gauge.
void placards(cairo_t* cr) {
    paint_text(cr, {95, 612}, "ORVANE", {Weight::bold, 12, placard});
    paint_text(cr, {example_panel_width / 2.0, lip_top + 12}, "LIGHT SINGLE  ·  2D PANEL",
               {Weight::regular, 10, placard});
}

void draw_background(cairo_t* cr) {
    panel_face(cr);
    screws(cr);
    placards(cr);
}

constexpr BitmapEntry background = {0x0000,     example_panel_width, example_panel_height,       8,
                                    own_colour, draw_background,     "Example panel: background"};

} // namespace

const BitmapEntry& example_panel_background() { return background; }

} // namespace orvane::artwork
