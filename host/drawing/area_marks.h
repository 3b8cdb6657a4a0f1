// Orvane panel host: outlines over a drawn gauge where a click area has no knob drawn, so
// that a picture of the gauge shows where to click.
//
// USAGE
//   mark_areas(surface, undrawn_knobs(module, "VOR1"), scale);  // after render_gauge
//   Each box (face pixels) gets a dashed amber outline on a dark edge, drawn just inside it.
#ifndef ORVANE_HOST_AREA_MARKS_H
#define ORVANE_HOST_AREA_MARKS_H

#include <cairo.h>

#include <span>

#include "frame/host_interface.h"

namespace orvane::host {

void mark_areas(cairo_surface_t* surface, std::span<const PIXBOX> boxes, double scale);

} // namespace orvane::host

#endif // ORVANE_HOST_AREA_MARKS_H
