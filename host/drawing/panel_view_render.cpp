// Orvane panel host: a panel configuration's window drawn with Cairo: the sky through the
// background's black, the background (or, with none, its background_color), this module's
// gauges and the boxes of the others.
#include "host/panel/panel_view.h"

#include "host/drawing/render.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace orvane::host {

namespace {

// The sky behind the windshield, what shows through the background's black: its
// gradient's stops from the window's top down.
struct SkyStop {
    double at, red, green, blue;
};
constexpr SkyStop sky_stops[] = {
#define ORVANE_SKY_STOP(at, red, green, blue) {at, red, green, blue},
#include "host/drawing/drawing.def"
};
constexpr double outline_width = 1.5; // other modules' boxes, panel units
constexpr double label_size = 11.0;   // their labels, panel units
constexpr double hatch_step = 8.0;    // between the stripes of a gauge not loaded, panel units

using SurfaceOwner = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextOwner = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The sky behind the windshield, by day or by night.
void draw_sky(cairo_t* cr, double h, bool night) {
    const double k = night ? night_factor : 1.0;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    for (const SkyStop& stop : sky_stops)
        cairo_pattern_add_color_stop_rgb(sky, stop.at, stop.red * k, stop.green * k, stop.blue * k);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void draw_background(cairo_t* cr, const PanelViewWindow& window, bool night, bool dark) {
    const double w = static_cast<double>(window.width), h = static_cast<double>(window.height);
    if (!window.background_image) {
        // No background: its background_color fills the window where given, at night at the
        // night factor as an unlit background is; else the sky shows.
        if (window.background_color) {
            // Each channel a whole byte, as the page's canvas takes it.
            const double k = dark ? night_factor : 1.0;
            const auto byte = [k](int c) {
                return static_cast<double>(std::lround(c * k)) / 255.0;
            };
            const auto& [r, g, b] = *window.background_color;
            cairo_set_source_rgb(cr, byte(r), byte(g), byte(b));
            cairo_paint(cr);
        } else {
            draw_sky(cr, h, night);
        }
        return;
    }
    draw_sky(cr, h, night); // what shows through the background's black
    const Bitmap* b = &*window.background_image;
    SurfaceOwner s(bitmap_surface(*b, dark), cairo_surface_destroy);
    cairo_save(cr);
    cairo_scale(cr, w / b->width, h / b->height);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The box's colour: other modules' amber, an unknown gauge of this module magenta, a gauge
// the simulator will not load grey.
void box_colour(cairo_t* cr, const PanelViewGauge& g) {
    if (!g.loaded)
        cairo_set_source_rgb(cr, 0.70, 0.70, 0.70);
    else if (g.unknown)
        cairo_set_source_rgb(cr, 0.95, 0.25, 0.75);
    else
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
}

// `label` centred in the box x, y, w, h; on a dark plate over a hatched box.
void draw_label(cairo_t* cr, const std::string& label, double x, double y, double w, double h,
                bool plate = false) {
    cairo_select_font_face(cr, "B612", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, label_size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, label.c_str(), &ext);
    const double left = x + std::max(3.0, (w - ext.width) / 2);
    const double top = y + h / 2 - ext.height / 2;
    if (plate) {
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.8);
        cairo_rectangle(cr, left - 3, top - 2, ext.width + 6, ext.height + 4);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_move_to(cr, left - ext.x_bearing, top - ext.y_bearing);
    cairo_show_text(cr, label.c_str());
}

// A box for a gauge the host does not draw: labelled with its name, and hatched with
// "not loaded" when the simulator will not load it.
void draw_outline(cairo_t* cr, const PanelViewGauge& g) {
    const double x = g.rect.x, y = g.rect.y, w = g.rect.w, h = g.rect.h;
    cairo_save(cr);
    cairo_rectangle(cr, x + outline_width / 2, y + outline_width / 2, w - outline_width,
                    h - outline_width);
    box_colour(cr, g);
    cairo_set_line_width(cr, outline_width);
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    const std::string name = g.module + "!" + g.gauge;
    if (!g.loaded) {
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.55);
        cairo_paint(cr);
        box_colour(cr, g);
        cairo_set_line_width(cr, outline_width);
        for (double d = -h; d < w; d += hatch_step) {
            cairo_move_to(cr, x + d, y + h);
            cairo_line_to(cr, x + d + h, y);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        draw_label(cr, "not loaded", x, y, w, h - 2.2 * label_size, true);
        draw_label(cr, name, x, y + 1.1 * label_size, w, h, true);
    } else {
        draw_label(cr, g.unknown ? name + " ?" : name, x, y, w, h);
    }
    cairo_restore(cr);
}

// Another maker's gauge drawn from its own face, stretched to its box as the simulator
// stretches a gauge, its pure black see-through, darkened at night as the background is.
void draw_other_face(cairo_t* cr, const PanelViewGauge& g, bool dark) {
    const Bitmap& b = *g.face_image;
    SurfaceOwner s(bitmap_surface(b, dark), cairo_surface_destroy);
    cairo_save(cr);
    cairo_translate(cr, g.rect.x, g.rect.y);
    cairo_scale(cr, static_cast<double>(g.rect.w) / b.width,
                static_cast<double>(g.rect.h) / b.height);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_rectangle(cr, 0, 0, b.width, b.height); // no further than its box
    cairo_fill(cr);
    cairo_restore(cr);
}

void draw_gauge_at(Renderer& renderer, cairo_t* cr, const PanelViewGauge& g, bool night) {
    cairo_save(cr);
    cairo_translate(cr, g.rect.x, g.rect.y);
    cairo_scale(cr, static_cast<double>(g.rect.w) / g.size.x,
                static_cast<double>(g.rect.h) / g.size.y);
    if (g.elements) renderer.draw_elements(cr, *g.elements, night);
    cairo_restore(cr);
}

// The picture's size in pixels, at least 1 x 1; a HostError past Cairo's largest.
std::pair<int, int> picture_size(const PanelViewWindow& window, double scale) {
    const double w = std::ceil(static_cast<double>(window.width) * scale),
                 h = std::ceil(static_cast<double>(window.height) * scale);
    if (w > max_render_side || h > max_render_side)
        throw HostError("cannot draw a picture of " + std::to_string(static_cast<long long>(w)) +
                        " x " + std::to_string(static_cast<long long>(h)) + " pixels");
    return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

} // namespace

double drawn_pixels(const PanelView& view, double scale) {
    const double square = scale * scale;
    double sum =
        static_cast<double>(view.window.width) * static_cast<double>(view.window.height) * square;
    for (const PanelViewGauge& g : view.gauges)
        sum += std::max(static_cast<double>(g.rect.w) * g.rect.h * square,
                        static_cast<double>(min_gauge_pixels));
    return sum;
}

cairo_surface_t* render_panel_view(Renderer& renderer, const PanelView& view,
                                   const RenderOptions& options) {
    const PanelViewWindow& window = view.window;
    const auto [pw, ph] = picture_size(window, options.scale);
    SurfaceOwner surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph),
                         cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot make a picture of " + std::to_string(pw) + " x " +
                        std::to_string(ph) + " pixels");
    ContextOwner context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, options.scale, options.scale);
    draw_background(cr, window, options.night, options.night && !window.lights);
    // Gauges reaching outside the window are clipped to it, as the simulator draws them.
    cairo_rectangle(cr, 0, 0, static_cast<double>(window.width),
                    static_cast<double>(window.height));
    cairo_clip(cr);
    for (const PanelViewGauge& g : view.gauges) {
        if (g.drawn)
            draw_gauge_at(renderer, cr, g, options.night);
        else if (g.face_image && g.loaded && g.face_image->width > 0 && g.face_image->height > 0)
            draw_other_face(cr, g, options.night && !window.lights);
        else
            draw_outline(cr, g);
    }
    return surface.release();
}

} // namespace orvane::host
