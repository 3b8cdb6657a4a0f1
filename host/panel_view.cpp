// Orvane panel host: previews of a panel configuration's window.
#include "host/panel_view.h"

#include "host/render.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "host/background_bmp.h"
#include "host/text.h"

namespace orvane::host {

namespace {

// Builds a PanelView, the description of one panel window, from a configuration and the module's
// eval report, then paints it with Cairo. panel_view comes first: it reads the background, turns
// the window's gauge lines into entries, settles the window's size from both and gathers problems
// in one list, sorted at the end. render_panel_view takes that finished view and paints back to
// front: sky, background bitmap, then the gauges in configuration order, either through the
// Renderer or as labelled outlines. The background's pixels travel inside the view, so drawing
// does not open its file again. Positions and sizes stay in panel units until the context's scale
// turns them into pixels.
constexpr int unknown_size = 64;      // box of a gauge whose size only its module knows
constexpr double outside_grey = 0.30; // what shows through the background's black
constexpr double outline_width = 1.5; // other modules' boxes, panel units
constexpr double label_size = 11.0;   // their labels, panel units
constexpr double hatch_step = 8.0;    // between the stripes of a gauge not loaded, panel units

// Returns a pointer into panel_report, so the report must outlive its use; the first match wins,
// and null means the module reported no such gauge.
const GaugeReport* find_report(const EvalReport& panel_report, std::string_view gauge) {
    for (const GaugeReport& g : panel_report.gauges) {
        if (same_text(g.gauge, gauge)) return &g;
    }
    return nullptr;
}

// Case-insensitive edits between a and b, stopping above 3.
int name_distance(std::string_view a, std::string_view b) {
    // Adding 3 to the other length, rather than subtracting the lengths, keeps the unsigned sizes
    // from wrapping below zero.
    if (a.size() > b.size() + 3 || b.size() > a.size() + 3) return 4;
    // One row of the edit-distance table is enough: row[j] holds the edits that turn the first i
    // letters of a into the first j letters of b. It starts as the row for an empty a, where
    // reaching j letters takes j insertions.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // The value up and to the left, saved here because the next assignment overwrites row[0].
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            const bool same = same_text(a.substr(i - 1, 1), b.substr(j - 1, 1));
            // The cheapest of dropping a letter of a, inserting one of b, or pairing the two at a
            // cost of 0 or 1. "asi" against "adi" pairs a and i for nothing and replaces s, so the
            // result is 1.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The module's gauge nearest to `gauge` by spelling, when it is near enough to be meant.
std::optional<std::string> nearest_gauge(const EvalReport& panel_report, std::string_view gauge) {
    std::optional<std::string> best;
    // Starts one above the largest distance allowed, so that the strict comparison below accepts
    // the limit itself. A name of 6 letters allows 2 edits and one of 9 letters allows 3. On a tie
    // the gauge listed first in the report stays.
    int best_distance = static_cast<int>(std::max<std::size_t>(2, gauge.size() / 3)) + 1;
    for (const GaugeReport& g : panel_report.gauges) {
        const int d = name_distance(gauge, g.gauge);
        if (d < best_distance) {
            best = g.gauge;
            best_distance = d;
        }
    }
    return best;
}

// The gauge line's entry: its rectangle, and this module's placements when it is ours.
PanelViewGauge gauge_entry(const PanelConfig& cfg, const PanelWindow& w, const PanelGauge& g,
                           const EvalReport& panel_report, std::string_view module_name,
                           std::vector<PanelProblem>& problems) {
    // Starts as neither drawn nor unknown, with an empty rectangle; the steps below fill in what
    // applies to this gauge.
    PanelViewGauge e{g.line, g.key,    g.module,    g.gauge, {}, false,
                     false,  g.loaded, g.parameter, {},      {}};
    const bool ours = same_text(g.module, module_name);
    // Stays null for another module's gauge as well as for a misspelt one of ours, so both take
    // the fallback size below; only the second is reported as a problem.
    const GaugeReport* report = ours ? find_report(panel_report, g.gauge) : nullptr;
    const auto problem = [&](PanelProblem::Severity severity, std::string message) {
        problems.push_back({severity, cfg.file, g.line, w.id, std::move(message)});
    };
    if (ours && report == nullptr) {
        const auto meant = nearest_gauge(panel_report, g.gauge);
        problem(PanelProblem::error,
                g.key + ": " + std::string(module_name) + " has no gauge '" + echoed(g.gauge) +
                    "'" +
                    (meant ? "; did you mean '" + *meant + "'?" : " (see orvane-panel list)"));
        // The entry is kept in spite of the error, so the preview still shows a box where the line
        // puts the gauge.
        e.unknown = true;
    }
    if (ours && g.parameter && !g.parameter->empty())
        problem(PanelProblem::warning, g.key + ": " + std::string(module_name) +
                                           " gauges take no parameter; '" + echoed(*g.parameter) +
                                           "' is ignored");
    // Without a report the natural size is not known: a missing width becomes unknown_size and a
    // missing height repeats the width. A line that gives only a width of 100 gets a box of 100 x
    // 100.
    int width = g.w.value_or(unknown_size), height = g.h.value_or(width);
    if (report != nullptr) {
        // The lower bound of 1 keeps the aspect computation below from dividing by zero.
        const int fw = std::max(1, report->size.x), fh = report->size.y;
        width = g.w.value_or(fw);
        // A missing height follows the gauge's own aspect. For a gauge of 200 x 100 with a
        // configured width of 300 this gives 300 * 100 / 200 = 150. A configured height is taken
        // as it is, even if it stretches the gauge.
        height = g.h.value_or(static_cast<int>(std::lround(static_cast<double>(width) * fh / fw)));
        // A gauge of ours that the simulator will not load keeps its natural size but is outlined,
        // not drawn.
        e.drawn = g.loaded;
        e.size = report->size;
        e.elements = report->elements;
    }
    e.rect = {g.x, g.y, width, height};
    return e;
}

// The gauges' extent, right and bottom edges, at least 1.
std::pair<std::int64_t, std::int64_t> gauges_extent(const std::vector<PanelViewGauge>& gauges) {
    // The sums are made in 64 bits, since a position and a size read from a configuration can pass
    // the range of int when added. Starting from 1 keeps the extent positive for a window with no
    // gauges, or with gauges wholly left of or above the origin.
    std::int64_t right = 1, bottom = 1;
    for (const PanelViewGauge& g : gauges) {
        right = std::max<std::int64_t>(right, std::int64_t{g.rect.x} + g.rect.w);
        bottom = std::max<std::int64_t>(bottom, std::int64_t{g.rect.y} + g.rect.h);
    }
    return {right, bottom};
}

// The window's extent in panel units: size_mm (its height following the background's
// aspect when only the width is given), else a virtual cockpit's pixel_size, else the
// background's size, else the gauges' extent.
void window_size(const PanelWindow& w, const std::vector<PanelViewGauge>& gauges,
                 PanelViewWindow& window) {
    // Needs read_background to have run and the gauge entries to be complete, since both feed the
    // choice. With size_w 400 and a background of 800 x 600 the height becomes 400 * 600 / 800 =
    // 300. With size_w but no background, the height stays that of the gauges' extent. A size_h
    // without size_w has no effect.
    const std::optional<Bitmap>& b = window.background_image;
    std::pair<std::int64_t, std::int64_t> size = gauges_extent(gauges);
    if (w.size_w && w.size_h)
        size = {*w.size_w, *w.size_h};
    else if (w.size_w && b)
        size = {*w.size_w, std::max<std::int64_t>(1, std::llround(static_cast<double>(*w.size_w) *
                                                                  b->height / b->width))};
    else if (w.size_w)
        size.first = *w.size_w;
    else if (w.pixel_w)
        size = {*w.pixel_w, *w.pixel_h};
    else if (b)
        size = {b->width, b->height};
    window.width = size.first;
    window.height = size.second;
}

// Fills background and background_image together or leaves both unset. A failure is recorded as a
// problem on the file's line and the preview goes on without a bitmap. A window that names no file
// is not a problem.
void read_background(const PanelConfig& cfg, const PanelWindow& w, PanelViewWindow& window,
                     std::vector<PanelProblem>& problems) {
    if (w.file.empty()) return;
    const auto problem = [&](const std::string& why) {
        problems.push_back({PanelProblem::error, cfg.file, w.file_line, w.id,
                            w.section + ": file '" + echoed(w.file) + "'" + why});
    };
    // The name is looked up relative to the aircraft; its root is worked out from the panel's
    // folder when the configuration does not carry one.
    const Resolved found = resolve_in_aircraft(
        cfg.folder, cfg.root.empty() ? aircraft_root(cfg.folder) : cfg.root, w.file);
    if (!found.path) {
        // Only the plain "is not found" is extended with the configuration's name; other reasons
        // are passed on as they stand.
        problem(" " + (found.why == "is not found" ? "is not found from " + cfg.name : found.why));
        return;
    }
    BackgroundRead b = read_background_bmp(*found.path);
    if (!b.bitmap) {
        // An error that begins with a verb continues the sentence after the file name; another
        // kind of text is set off by a colon.
        problem(b.error.starts_with("is ") || b.error.starts_with("cannot") ? " " + b.error
                                                                            : ": " + b.error);
        return;
    }
    window.background = found.path->string();
    window.background_image = std::move(b.bitmap);
}

// A note for every gauge that reaches outside its window: it is drawn clipped.
void clip_notes(const PanelConfig& cfg, const PanelWindow& w, const PanelView& view,
                std::vector<PanelProblem>& problems) {
    // Must follow window_size, as it compares with the final extent. An edge that meets the
    // window's edge still fits: x 300 with width 100 in a window 400 wide gives no note. When the
    // extent came from the gauges themselves, only a negative x or y can lead here.
    const std::int64_t width = view.window.width, height = view.window.height;
    for (const PanelViewGauge& g : view.gauges) {
        if (!g.loaded) continue;
        const PanelRect& r = g.rect;
        if (r.x >= 0 && r.y >= 0 && std::int64_t{r.x} + r.w <= width &&
            std::int64_t{r.y} + r.h <= height)
            continue;
        problems.push_back({PanelProblem::warning, cfg.file, g.line, w.id,
                            g.key + " reaches outside " + w.section + " (" + std::to_string(width) +
                                " x " + std::to_string(height) +
                                "); it is drawn clipped, as the simulator draws it"});
    }
}

// Whether the report's panel lights are on: the variable is any number but 0 (or not a
// number at all).
bool lights_on(const EvalReport& panel_report) {
    // The first gauge that carries the variable decides, and later ones are not looked at; without
    // the variable the lights count as off. Not-a-number compares unequal to 0.0, which is how it
    // comes out as on.
    for (const GaugeReport& g : panel_report.gauges) {
        for (const VariableValue& v : g.variables) {
            if (v.token == VAR_PANEL_LIGHTS) return v.value != 0.0;
        }
    }
    return false;
}

// The files in the order they were read (an alias first), lines in order within each.
void sort_problems(const PanelConfig& cfg, std::vector<PanelProblem>& problems) {
    std::map<std::string, std::size_t> ranks;
    // Ranks come from the configuration's whole problem list, not just from the entries that
    // concern this window. emplace ignores a file already present, so each file keeps the rank of
    // its first appearance and ranks run 0, 1, 2 without gaps.
    for (const PanelProblem& p : cfg.problems) ranks.emplace(p.file, ranks.size());
    ranks.emplace(cfg.file, ranks.size());
    const auto rank = [&](const std::string& file) {
        const auto found = ranks.find(file);
        // A file without a rank sorts behind the ranked ones.
        return found != ranks.end() ? found->second : ranks.size();
    };
    // Stable, so that several problems on one line keep the order in which they were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [&](const PanelProblem& a, const PanelProblem& b) {
                         const std::size_t ra = rank(a.file), rb = rank(b.file);
                         return ra != rb ? ra < rb : a.line < b.line;
                     });
}

using SurfaceOwner = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using ContextOwner = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// The sky behind the windshield, by day or by night.
void draw_sky(cairo_t* cr, double h, bool night) {
    // One factor on all three channels darkens the sky without changing its hue.
    const double k = night ? night_factor : 1.0;
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.36 * k, 0.52 * k, 0.72 * k);
    cairo_pattern_add_color_stop_rgb(sky, 0.6, 0.62 * k, 0.72 * k, 0.82 * k);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, outside_grey * k, outside_grey * k,
                                     outside_grey * k);
    cairo_set_source(cr, sky);
    // Fills the whole surface, as no clip is set yet when render_panel_view gets here. The context
    // holds its own reference to the pattern, so it can be released right after.
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
}

// Takes two switches because the panel lights act on the bitmap alone: at night with the lights
// on, night is true and dark is false, giving a dark sky behind a bitmap in its full colours.
void draw_background(cairo_t* cr, const PanelViewWindow& window, bool night, bool dark) {
    const double w = static_cast<double>(window.width), h = static_cast<double>(window.height);
    draw_sky(cr, h, night); // what shows through the background's black
    if (!window.background_image) return;
    const Bitmap* b = &*window.background_image;
    SurfaceOwner s(bitmap_surface(*b, dark), cairo_surface_destroy);
    cairo_save(cr);
    // Stretches the bitmap over the window, each axis on its own: a bitmap 1024 wide in a window
    // of 512 units is drawn at 0.5. The restore below returns to panel units for the gauges.
    cairo_scale(cr, w / b->width, h / b->height);
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The box's colour: other modules' amber, an unknown gauge of this module magenta, a gauge
// the simulator will not load grey.
void box_colour(cairo_t* cr, const PanelViewGauge& g) {
    // Tested before unknown, so a misspelt gauge that is also not loaded comes out grey.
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
    // A label wider than the box would centre to a negative inset; the minimum of 3 keeps its
    // beginning visible and lets the end run out on the right. In a box 100 wide, text 40 wide
    // starts at 30, while text 98 wide starts at 3 and not at 1.
    const double left = x + std::max(3.0, (w - ext.width) / 2);
    const double top = y + h / 2 - ext.height / 2;
    if (plate) {
        // The save and restore keep the plate's black from replacing the source colour set by the
        // caller, which the text is drawn in.
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.8);
        cairo_rectangle(cr, left - 3, top - 2, ext.width + 6, ext.height + 4);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Cairo places text by its origin on the baseline, not by the corner of its ink; taking off
    // the bearings moves the ink's top left corner to (left, top).
    cairo_move_to(cr, left - ext.x_bearing, top - ext.y_bearing);
    cairo_show_text(cr, label.c_str());
}

// A box for a gauge the host does not draw: labelled with its name, and hatched with
// "not loaded" when the simulator will not load it.
void draw_outline(cairo_t* cr, const PanelViewGauge& g) {
    const double x = g.rect.x, y = g.rect.y, w = g.rect.w, h = g.rect.h;
    cairo_save(cr);
    // Inset by half the line width, so the stroke's outer edge falls on the gauge's rectangle and
    // not outside it.
    cairo_rectangle(cr, x + outline_width / 2, y + outline_width / 2, w - outline_width,
                    h - outline_width);
    box_colour(cr, g);
    cairo_set_line_width(cr, outline_width);
    // The path is kept because the clip on the next line reuses it; hatching and long labels are
    // then cut at the box until the final restore.
    cairo_stroke_preserve(cr);
    cairo_clip(cr);
    const std::string name = g.module + "!" + g.gauge;
    if (!g.loaded) {
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.55);
        cairo_paint(cr);
        // The dimming layer replaced the source colour, so the box's colour is set again for the
        // stripes.
        box_colour(cr, g);
        cairo_set_line_width(cr, outline_width);
        // Each stripe climbs at 45 degrees from the bottom edge to the top. Starting at -h covers
        // the upper left corner: a box of 40 x 16 gets stripes at d = -16, -8, 0 and so on up to
        // 32, seven in all.
        for (double d = -h; d < w; d += hatch_step) {
            cairo_move_to(cr, x + d, y + h);
            cairo_line_to(cr, x + d + h, y);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
        // The two lines stand either side of the box's middle. The reduced height lifts the centre
        // of "not loaded" by 1.1 label sizes and the raised y lowers the name by as much, so their
        // centres are 2.2 label sizes apart.
        draw_label(cr, "not loaded", x, y, w, h - 2.2 * label_size, true);
        draw_label(cr, name, x, y + 1.1 * label_size, w, h, true);
    } else {
        draw_label(cr, g.unknown ? name + " ?" : name, x, y, w, h);
    }
    cairo_restore(cr);
}

// Maps the gauge's own pixels onto its rectangle: a gauge 200 wide in a rectangle 300 wide is
// drawn at 1.5. The two axes may differ. The elements follow night whatever the panel lights say,
// unlike the background.
void draw_gauge_at(Renderer& renderer, cairo_t* cr, const PanelViewGauge& g, bool night) {
    cairo_save(cr);
    cairo_translate(cr, g.rect.x, g.rect.y);
    cairo_scale(cr, static_cast<double>(g.rect.w) / g.size.x,
                static_cast<double>(g.rect.h) / g.size.y);
    renderer.draw_elements(cr, g.elements, night);
    cairo_restore(cr);
}

// The picture's size in pixels, at least 1 x 1; a HostError past Cairo's largest.
std::pair<int, int> picture_size(const PanelViewWindow& window, double scale) {
    // Rounded up so that a partly covered last pixel is kept: 401 units at a scale of 0.5 make 201
    // pixels. The limit is tested on the doubles, before the conversion to int could overflow.
    const double w = std::ceil(static_cast<double>(window.width) * scale),
                 h = std::ceil(static_cast<double>(window.height) * scale);
    if (w > max_render_side || h > max_render_side)
        throw HostError("cannot draw a picture of " + std::to_string(static_cast<long long>(w)) +
                        " x " + std::to_string(static_cast<long long>(h)) + " pixels");
    return {std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h))};
}

} // namespace

// The order of steps matters: the background and the gauge entries must exist before window_size,
// and the size before clip_notes. Problems do not stop the build; a view always comes back with
// whatever could be worked out.
PanelView panel_view(const PanelConfig& cfg, const PanelWindow& w, const EvalReport& panel_report,
                     std::string_view module_name) {
    PanelView view;
    view.panel_cfg = cfg.name;
    // Problems found while reading the configuration are carried over only where they concern this
    // window.
    for (const PanelProblem& p : cfg.problems) {
        if (p.concerns(w)) view.problems.push_back(p);
    }
    view.window.number = w.number;
    view.window.section = w.section;
    view.window.vcockpit = w.id.kind == PanelSectionId::vcockpit;
    view.window.pixel_w = w.pixel_w;
    view.window.pixel_h = w.pixel_h;
    view.window.texture = w.texture;
    view.window.title = w.title;
    view.window.file = w.file;
    read_background(cfg, w, view.window, view.problems);
    for (const PanelGauge& g : w.gauges)
        view.gauges.push_back(gauge_entry(cfg, w, g, panel_report, module_name, view.problems));
    window_size(w, view.gauges, view.window);
    clip_notes(cfg, w, view, view.problems);
    view.window.position = w.position;
    view.window.visible = w.visible;
    view.window.lights = lights_on(panel_report);
    view.vcockpits = cfg.vcockpits;
    // Last, after each step that can add a problem.
    sort_problems(cfg, view.problems);
    return view;
}

// The caller owns the returned surface and must destroy it. Until the release at the end the
// owners hold surface and context, so an exception from a gauge's drawing frees both.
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
    // Painted before the clip, so the sky also fills the part of the last pixel row and column
    // that the rounded-up picture size adds beyond the window.
    draw_background(cr, window, options.night, options.night && !window.lights);
    // Gauges reaching outside the window are clipped to it, as the simulator draws them.
    cairo_rectangle(cr, 0, 0, static_cast<double>(window.width),
                    static_cast<double>(window.height));
    cairo_clip(cr);
    // Later gauges cover earlier ones where they overlap.
    for (const PanelViewGauge& g : view.gauges) {
        if (g.drawn)
            draw_gauge_at(renderer, cr, g, options.night);
        else
            draw_outline(cr, g);
    }
    return surface.release();
}

} // namespace orvane::host
