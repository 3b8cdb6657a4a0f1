// Orvane panel host: drawing placed elements with Cairo, one gauge or the whole panel.
//
// USAGE
//   Renderer r(bitmaps);                          // bitmaps: id -> Bitmap*, null if none
//   GaugeFrame f = gauge_frame_from_json(doc);    // an eval report of one gauge
//   cairo_surface_t* s = r.render_gauge(f, {scale, night});
//   cairo_surface_t* p = r.render_panel(frames, {scale, night});
//   write_png(s, "out.png");                      // temp file, then rename
//   cairo_surface_destroy(s);
#ifndef ORVANE_HOST_RENDER_H
#define ORVANE_HOST_RENDER_H

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/bitmap.h"
#include "host/placement.h"

namespace orvane::host {

// One gauge as the last cycle placed it.
struct GaugeFrame {
    std::string name;                // gauge name
    PIXPOINT size{};                 // face pixels
    std::vector<Placement> elements; // in drawing order
};

struct RenderOptions {
    double scale = 1.0; // output pixels per face pixel
    bool night = false; // ambient light: unlit elements drawn dark
};

inline constexpr double max_render_scale = 8.0;
inline constexpr double night_factor = 0.25; // colour left to an unlit element at night

GaugeFrame gauge_frame_from_json(const nlohmann::ordered_json& doc);
std::vector<GaugeFrame> gauge_frames_from_json(const nlohmann::ordered_json& doc);

using BitmapSource = std::function<const Bitmap*(UINT32 id)>;

class Renderer {
  public:
    explicit Renderer(BitmapSource bitmaps);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    cairo_surface_t* render_gauge(const GaugeFrame& frame, const RenderOptions& options);
    cairo_surface_t* render_panel(const std::vector<GaugeFrame>& frames,
                                  const RenderOptions& options);
    // Draws `frame` with its top-left corner at the context's origin, in face pixels.
    void draw_gauge(cairo_t* cr, const GaugeFrame& frame, bool night);

  private:
    cairo_surface_t* image(UINT32 id, bool dark);
    cairo_surface_t* mask(UINT32 id);
    const Bitmap& bitmap(UINT32 id);
    void draw_element(cairo_t* cr, const Placement& p, bool night);

    BitmapSource bitmaps_;                                       // the module's bitmaps
    std::map<std::pair<UINT32, bool>, cairo_surface_t*> images_; // (id, dark) -> ARGB surface
    std::map<UINT32, cairo_surface_t*> masks_;                   // id -> A8 surface
};

// The panel view's cell layout: columns per row, and the margin around each gauge.
inline constexpr int panel_columns = 6;
inline constexpr int panel_margin = 16;

// A bitmap as an ARGB surface, pure black transparent; `dark`: at the night factor.
// The caller destroys it.
cairo_surface_t* bitmap_surface(const Bitmap& bitmap, bool dark);

// Writes a PNG to a temporary file beside `path`, then renames it; throws HostError.
void write_png(cairo_surface_t* surface, const std::filesystem::path& path);

} // namespace orvane::host

#endif // ORVANE_HOST_RENDER_H
