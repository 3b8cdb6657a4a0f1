// Orvane panel host: previews of a panel configuration's window.
#include "host/panel_view.h"

#include "host/render.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "host/text.h"

namespace orvane::host {

namespace {

constexpr int unknown_size = 64;      // box of a gauge whose size only its module knows
constexpr double outside_grey = 0.30; // what shows through the background's black
constexpr double outline_width = 1.5; // other modules' boxes, panel units
constexpr double label_size = 11.0;   // their labels, panel units

const GaugeReport* find_report(const EvalReport& panel_report, std::string_view gauge) {
    for (const GaugeReport& g : panel_report.gauges) {
        if (same_text(g.gauge, gauge)) return &g;
    }
    return nullptr;
}

// The gauge line's entry: its rectangle, and this module's placements when it is ours.
PanelViewGauge gauge_entry(const PanelGauge& g, const EvalReport& panel_report,
                           std::string_view module_name, std::vector<PanelProblem>& problems) {
    PanelViewGauge e{g.line, g.key, g.module, g.gauge, {}, false, {}, {}};
    const bool ours = same_text(g.module, module_name);
    const GaugeReport* report = ours ? find_report(panel_report, g.gauge) : nullptr;
    if (ours && report == nullptr)
        problems.push_back({g.line, g.key + ": " + std::string(module_name) + " has no gauge '" +
                                        g.gauge + "' (see orvane-panel list)"});
    int w = g.w.value_or(unknown_size), h = g.h.value_or(w);
    if (report != nullptr) {
        const int fw = report->size.x, fh = report->size.y;
        w = g.w.value_or(fw);
        h = g.h.value_or(static_cast<int>(std::lround(static_cast<double>(w) * fh / fw)));
        e.drawn = true;
        e.size = report->size;
        e.elements = report->elements;
    }
    e.rect = {g.x, g.y, w, h};
    return e;
}

// The window's extent in panel units: size_mm, else the background's, else the gauges'.
void window_size(const PanelWindow& w, const std::vector<PanelViewGauge>& gauges,
                 PanelViewWindow& window) {
    if (w.size_w) {
        window.width = *w.size_w;
        window.height = *w.size_h;
        return;
    }
    if (window.background_image) {
        window.width = window.background_image->width;
        window.height = window.background_image->height;
        return;
    }
    int right = 1, bottom = 1;
    for (const PanelViewGauge& g : gauges) {
        right = std::max(right, g.rect.x + g.rect.w);
        bottom = std::max(bottom, g.rect.y + g.rect.h);
    }
    window.width = right;
    window.height = bottom;
}

void read_background(const PanelConfig& cfg, const PanelWindow& w, PanelViewWindow& window,
                     std::vector<PanelProblem>& problems) {
    if (w.file.empty()) return;
    const auto path = find_beside(cfg.folder, w.file);
    if (!path) {
        problems.push_back({w.line, "Window" + std::to_string(w.number) + ": file '" + w.file +
                                        "' is not beside " + cfg.name});
        return;
    }
    std::optional<Bitmap> b = read_bmp_file(*path);
    if (!b) {
        problems.push_back({w.line, "Window" + std::to_string(w.number) + ": file '" + w.file +
                                        "' is not a BMP image"});
        return;
    }
    window.background = path->string();
    window.background_image = std::move(b);
}

// Whether the report's panel lights are on: the variable is any number but 0 (or not a
// number at all).
bool lights_on(const EvalReport& panel_report) {
    for (const GaugeReport& g : panel_report.gauges) {
        for (const VariableValue& v : g.variables) {
            if (v.token == VAR_PANEL_LIGHTS) return v.value != 0.0;
        }
    }
    return false;
}

using SurfaceOwner = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextOwner = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The sky behind the windshield, by day or by night.
void draw_sky(cairo_t* cr, double h, bool night) {
    const double k = night ? night_factor : 1.0;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.36 * k, 0.52 * k, 0.72 * k);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.62 * k, 0.72 * k, 0.82 * k);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, outside_grey * k, outside_grey * k,
                                     outside_grey * k);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

void draw_background(cairo_t* cr, const PanelViewWindow& window, bool night, bool dark) {
    const double w = window.width, h = window.height;
    draw_sky(cr, h, night); // what shows through the background's black
    if (!window.background_image) return;
    const Bitmap* b = &*window.background_image;
    SurfaceOwner s(bitmap_surface(*b, dark), cairo_surface_destroy);
    cairo_save(cr);
    cairo_scale(cr, w / b->width, h / b->height);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void draw_outline(cairo_t* cr, const PanelViewGauge& g) {
    const double x = g.rect.x, y = g.rect.y, w = g.rect.w, h = g.rect.h;
    cairo_save(cr);
    cairo_rectangle(cr, x + outline_width / 2, y + outline_width / 2, w - outline_width,
                    h - outline_width);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
    cairo_set_line_width(cr, outline_width);
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    const std::string label = g.module + "!" + g.gauge;
    cairo_select_font_face(cr, "B612", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, label_size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, label.c_str(), &ext);
    cairo_move_to(cr, x + std::max(3.0, (w - ext.width) / 2) - ext.x_bearing,
                  y + h / 2 - ext.y_bearing - ext.height / 2);
    cairo_show_text(cr, label.c_str());
    cairo_restore(cr);
}

void draw_gauge_at(Renderer& renderer, cairo_t* cr, const PanelViewGauge& g, bool night) {
    cairo_save(cr);
    cairo_translate(cr, g.rect.x, g.rect.y);
    cairo_scale(cr, static_cast<double>(g.rect.w) / g.size.x,
                static_cast<double>(g.rect.h) / g.size.y);
    renderer.draw_elements(cr, g.elements, night);
    cairo_restore(cr);
}

} // namespace

PanelView panel_view(const PanelConfig& cfg, const PanelWindow& w, const EvalReport& panel_report,
                     std::string_view module_name) {
    PanelView view;
    view.panel_cfg = cfg.name;
    view.problems = cfg.problems;
    view.window.number = w.number;
    view.window.title = w.title;
    view.window.file = w.file;
    read_background(cfg, w, view.window, view.problems);
    for (const PanelGauge& g : w.gauges)
        view.gauges.push_back(gauge_entry(g, panel_report, module_name, view.problems));
    window_size(w, view.gauges, view.window);
    view.window.position = w.position;
    view.window.visible = w.visible;
    view.window.lights = lights_on(panel_report);
    std::stable_sort(view.problems.begin(), view.problems.end(),
                     [](const PanelProblem& a, const PanelProblem& b) { return a.line < b.line; });
    return view;
}

cairo_surface_t* render_panel_view(Renderer& renderer, const PanelView& view,
                                   const RenderOptions& options) {
    const PanelViewWindow& window = view.window;
    const int w = window.width, h = window.height;
    const auto pixels = [&](int units) {
        return std::max(1, static_cast<int>(std::ceil(units * options.scale)));
    };
    SurfaceOwner surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(w), pixels(h)),
                         cairo_surface_destroy);
    ContextOwner context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, options.scale, options.scale);
    draw_background(cr, window, options.night, options.night && !window.lights);
    for (const PanelViewGauge& g : view.gauges) {
        if (g.drawn)
            draw_gauge_at(renderer, cr, g, options.night);
        else
            draw_outline(cr, g);
    }
    return surface.release();
}

} // namespace orvane::host
