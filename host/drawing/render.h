// Orvane panel host: drawing placed elements with Cairo, one gauge or the whole panel.
//
// USAGE
//   Renderer r(bitmaps);                          // bitmaps: id -> Bitmap*, null if none
//   EvalReport report = run_eval(module, request);
//   cairo_surface_t* s = r.render_gauge(report.gauges[0], {scale, night});
//   cairo_surface_t* p = r.render_panel(report.gauges, {scale, night});
//   encode_png(s, [&](std::string_view piece) { return send(piece); });   // the PNG's bytes
//   cairo_surface_destroy(s);
#ifndef ORVANE_HOST_RENDER_H
#define ORVANE_HOST_RENDER_H

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/module.h"
#include "host/core/report.h"
#include "host/drawing/picture_bounds.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

struct RenderOptions {
    double scale = 1.0; // output pixels per face pixel
    bool night = false; // ambient light: unlit elements drawn dark
};

// The drawing's shared numbers (host/drawing/drawing.def): night_factor, the part of each
// colour an unlit element keeps at night; panel_columns and panel_margin, the panel view's
// cells in a row and the margin round each gauge.
#define ORVANE_NIGHT_FACTOR(factor) inline constexpr double night_factor = factor;
#define ORVANE_PANEL_CELLS(columns, margin)                                                        \
    inline constexpr int panel_columns = columns;                                                  \
    inline constexpr int panel_margin = margin;
#include "host/drawing/drawing.def"

using BitmapSource = std::function<const Bitmap*(UINT32 id)>;

class Renderer {
  public:
    explicit Renderer(BitmapSource bitmaps);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    cairo_surface_t* render_gauge(const GaugeReport& gauge, const RenderOptions& options);
    cairo_surface_t* render_panel(const std::vector<GaugeReport>& gauges,
                                  const RenderOptions& options);
    // Draws placed elements with the face's top-left corner at the context's origin, in
    // face pixels.
    void draw_elements(cairo_t* cr, const std::vector<Placement>& elements, bool night);

  private:
    cairo_surface_t* image(UINT32 id, bool dark);
    cairo_surface_t* mask(UINT32 id);
    cairo_surface_t* scratch(cairo_t* cr);
    const Bitmap& bitmap(UINT32 id);
    void draw_element(cairo_t* cr, const Placement& p, bool night);

    BitmapSource bitmaps_;                                       // the module's bitmaps
    std::map<std::pair<UINT32, bool>, cairo_surface_t*> images_; // (id, dark) -> ARGB surface
    std::map<UINT32, cairo_surface_t*> masks_;                   // id -> A8 surface
    cairo_surface_t* scratch_ = nullptr; // clear, the output's size: masked groups' pixels
};

// The pixels drawing `view` at `scale` works through: the window and each gauge's box (at
// least min_gauge_pixels), whether drawn, outlined or hatched.
double drawn_pixels(const PanelView& view, double scale);

// Draws a panel configuration's window (host/panel/panel_view.h) with its gauges.
cairo_surface_t* render_panel_view(Renderer& renderer, const PanelView& view,
                                   const RenderOptions& options);

// A bitmap as an ARGB surface, pure black transparent; `dark`: at the night factor.
// The caller destroys it.
cairo_surface_t* bitmap_surface(const Bitmap& bitmap, bool dark);

// The picture as a PNG file's bytes, handed to `sink` a piece at a time in order; a sink
// that returns false stops the encoding. "" when every piece was handed over, else Cairo's
// reason. Drawing writes no file: the caller puts the bytes where they go.
using PngSink = std::function<bool(std::string_view bytes)>;
std::string encode_png(cairo_surface_t* surface, const PngSink& sink);

} // namespace orvane::host

#endif // ORVANE_HOST_RENDER_H
