// Orvane panel host: dashed outlines of the click areas a face draws no knob on.
#include "host/drawing/area_marks.h"

namespace orvane::host {

void mark_areas(cairo_surface_t* surface, std::span<const PIXBOX> boxes, double scale) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    constexpr double dash[] = {3.0, 2.0}; // face pixels
    for (const PIXBOX& b : boxes) {
        // A dark edge under the amber dashes reads on the black dial and the grey bezel.
        cairo_rectangle(cr, b.x + 1.0, b.y + 1.0, b.w - 2.0, b.h - 2.0);
        cairo_set_dash(cr, nullptr, 0, 0.0);
        cairo_set_line_width(cr, 2.0);
        cairo_set_source_rgba(cr, 0.0, 0.0, 0.0, 0.6);
        cairo_stroke_preserve(cr);
        cairo_set_dash(cr, dash, 2, 0.0);
        cairo_set_line_width(cr, 1.0);
        cairo_set_source_rgb(cr, 1.0, 0.76, 0.1);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

} // namespace orvane::host
