// Orvane panel host: one window of a panel configuration, previewed: its background and
// every gauge at its place and size, the gauges of this module drawn by the host.
//
// USAGE
//   ordered_json doc = panel_view_doc(cfg, window, panel_report, "Orvane");
//   cairo_surface_t* s = render_panel_view(renderer, doc, {scale, night});
//   panel_report: the eval report of every gauge of the module ({"gauges": [...]}).
//   The doc lists each gaugeNN= line with its rectangle in panel units; the gauges of
//   this module carry their placements, the others only their rectangle. Problems found
//   while building it (an unknown gauge, a missing background) are added to its
//   "problems", with the line they stand on.
#ifndef ORVANE_HOST_PANEL_VIEW_H
#define ORVANE_HOST_PANEL_VIEW_H

#include <cairo.h>

#include <string_view>

#include <nlohmann/json.hpp>

#include "host/panel_config.h"
#include "host/render.h"

namespace orvane::host {

nlohmann::ordered_json panel_view_doc(const PanelConfig& cfg, const PanelWindow& window,
                                      const nlohmann::ordered_json& panel_report,
                                      std::string_view module_name);

// Draws the doc's window; the background is read again from the doc's "background" path.
cairo_surface_t* render_panel_view(Renderer& renderer, const nlohmann::ordered_json& doc,
                                   const RenderOptions& options);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_VIEW_H
