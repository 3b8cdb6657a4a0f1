// Orvane panel host: previews of a panel configuration's window.
#include "host/panel_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

#include "host/eval.h"

namespace orvane::host {

namespace {

using json = nlohmann::ordered_json;

constexpr int unknown_size = 64;      // box of a gauge whose size only its module knows
constexpr double outside_grey = 0.30; // what shows through the background's black
constexpr double outline_width = 1.5; // other modules' boxes, panel units
constexpr double label_size = 11.0;   // their labels, panel units

bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

const json* find_report(const json& panel_report, std::string_view gauge) {
    for (const json& g : panel_report.at("gauges")) {
        if (same_text(g.at("gauge").get<std::string>(), gauge)) return &g;
    }
    return nullptr;
}

json problem_json(int line, const std::string& message) {
    return {{"line", line}, {"message", message}};
}

// The gauge line's entry: its rectangle, and this module's placements when it is ours.
json gauge_entry(const PanelGauge& g, const json& panel_report, std::string_view module_name,
                 json& problems) {
    json e{{"line", g.line}, {"key", g.key}, {"module", g.module}, {"gauge", g.gauge}};
    const bool ours = same_text(g.module, module_name);
    const json* report = ours ? find_report(panel_report, g.gauge) : nullptr;
    if (ours && report == nullptr)
        problems.push_back(problem_json(g.line, g.key + ": " + std::string(module_name) +
                                                    " has no gauge '" + g.gauge +
                                                    "' (see orvane-panel list)"));
    int w = g.w.value_or(unknown_size), h = g.h.value_or(w);
    if (report != nullptr) {
        const int fw = report->at("size").at(0).get<int>(),
                  fh = report->at("size").at(1).get<int>();
        w = g.w.value_or(fw);
        h = g.h.value_or(static_cast<int>(std::lround(static_cast<double>(w) * fh / fw)));
    }
    e["rect"] = {g.x, g.y, w, h};
    e["drawn"] = report != nullptr ? "gauge" : "outline";
    if (report != nullptr) {
        e["size"] = report->at("size");
        e["elements"] = report->at("elements");
    }
    return e;
}

// The window's extent in panel units: size_mm, else the background's, else the gauges'.
json window_size(const PanelWindow& w, const std::optional<Bitmap>& background,
                 const json& gauges) {
    if (w.size_w) return {*w.size_w, *w.size_h};
    if (background) return {background->width, background->height};
    int right = 1, bottom = 1;
    for (const json& g : gauges) {
        right = std::max(right, g["rect"][0].get<int>() + g["rect"][2].get<int>());
        bottom = std::max(bottom, g["rect"][1].get<int>() + g["rect"][3].get<int>());
    }
    return {right, bottom};
}

std::optional<Bitmap> background_of(const PanelConfig& cfg, const PanelWindow& w, json& window,
                                    json& problems) {
    window["background"] = nullptr;
    if (w.file.empty()) return std::nullopt;
    const auto path = find_beside(cfg.folder, w.file);
    if (!path) {
        problems.push_back(problem_json(w.line, "Window" + std::to_string(w.number) + ": file '" +
                                                    w.file + "' is not beside " + cfg.name));
        return std::nullopt;
    }
    std::optional<Bitmap> b = read_bmp_file(*path);
    if (!b) {
        problems.push_back(problem_json(w.line, "Window" + std::to_string(w.number) + ": file '" +
                                                    w.file + "' is not a BMP image"));
        return std::nullopt;
    }
    window["background"] = path->string();
    return b;
}

// Whether the report's panel lights are on: the variable is any number but 0.
bool lights_on(const json& panel_report) {
    for (const json& g : panel_report.at("gauges")) {
        for (const json& v : g.at("variables")) {
            if (v.at("token") == VAR_PANEL_LIGHTS)
                return !v.at("value").is_number() || v.at("value").get<double>() != 0.0;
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

void draw_background(cairo_t* cr, const json& doc, bool night, bool dark) {
    const json& window = doc.at("window");
    const double w = window.at("size").at(0).get<double>(),
                 h = window.at("size").at(1).get<double>();
    draw_sky(cr, h, night); // what shows through the background's black
    if (!window.at("background").is_string()) return;
    const auto b = read_bmp_file(window["background"].get<std::string>());
    if (!b) return;
    SurfaceOwner s(bitmap_surface(*b, dark), cairo_surface_destroy);
    cairo_save(cr);
    cairo_scale(cr, w / b->width, h / b->height);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void draw_outline(cairo_t* cr, const json& g) {
    const double x = g["rect"][0].get<double>(), y = g["rect"][1].get<double>();
    const double w = g["rect"][2].get<double>(), h = g["rect"][3].get<double>();
    cairo_save(cr);
    cairo_rectangle(cr, x + outline_width / 2, y + outline_width / 2, w - outline_width,
                    h - outline_width);
    cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
    cairo_set_line_width(cr, outline_width);
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    const std::string label = g["module"].get<std::string>() + "!" + g["gauge"].get<std::string>();
    cairo_select_font_face(cr, "B612", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, label_size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, label.c_str(), &ext);
    cairo_move_to(cr, x + std::max(3.0, (w - ext.width) / 2) - ext.x_bearing,
                  y + h / 2 - ext.y_bearing - ext.height / 2);
    cairo_show_text(cr, label.c_str());
    cairo_restore(cr);
}

void draw_gauge_at(Renderer& renderer, cairo_t* cr, const json& g, bool night) {
    GaugeFrame frame;
    frame.name = g["gauge"].get<std::string>();
    frame.size = {g["size"][0].get<SINT32>(), g["size"][1].get<SINT32>()};
    for (const json& e : g["elements"]) frame.elements.push_back(placement_from_json(e));
    cairo_save(cr);
    cairo_translate(cr, g["rect"][0].get<double>(), g["rect"][1].get<double>());
    cairo_scale(cr, g["rect"][2].get<double>() / frame.size.x,
                g["rect"][3].get<double>() / frame.size.y);
    renderer.draw_gauge(cr, frame, night);
    cairo_restore(cr);
}

} // namespace

json panel_view_doc(const PanelConfig& cfg, const PanelWindow& w, const json& panel_report,
                    std::string_view module_name) {
    json problems = json::array();
    for (const PanelProblem& p : cfg.problems) problems.push_back(problem_json(p.line, p.message));
    json window{{"number", w.number}, {"title", w.title}, {"file", w.file}};
    const std::optional<Bitmap> background = background_of(cfg, w, window, problems);
    json gauges = json::array();
    for (const PanelGauge& g : w.gauges)
        gauges.push_back(gauge_entry(g, panel_report, module_name, problems));
    window["size"] = window_size(w, background, gauges);
    window["position"] = w.position ? json(*w.position) : json(nullptr);
    window["visible"] = w.visible;
    window["lights"] = lights_on(panel_report);
    std::stable_sort(problems.begin(), problems.end(), [](const json& a, const json& b) {
        return a["line"].get<int>() < b["line"].get<int>();
    });
    json doc;
    doc["panel_cfg"] = cfg.name;
    doc["window"] = window;
    doc["gauges"] = gauges;
    doc["problems"] = problems;
    return doc;
}

cairo_surface_t* render_panel_view(Renderer& renderer, const json& doc,
                                   const RenderOptions& options) {
    const json& window = doc.at("window");
    const int w = window.at("size").at(0).get<int>(), h = window.at("size").at(1).get<int>();
    const auto pixels = [&](int units) {
        return std::max(1, static_cast<int>(std::ceil(units * options.scale)));
    };
    SurfaceOwner surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(w), pixels(h)),
                         cairo_surface_destroy);
    ContextOwner context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* cr = context.get();
    cairo_scale(cr, options.scale, options.scale);
    draw_background(cr, doc, options.night, options.night && !window.at("lights").get<bool>());
    for (const json& g : doc.at("gauges")) {
        if (g["drawn"] == "gauge")
            draw_gauge_at(renderer, cr, g, options.night);
        else
            draw_outline(cr, g);
    }
    return surface.release();
}

} // namespace orvane::host
