// Orvane artwork: Cairo surfaces and contexts with owners, and the B612 typeface.
//
// USAGE
//   Surface s = make_surface(w, h);            // ARGB32, fully transparent
//   Context cr = make_context(s);
//   cairo_set_font_face(cr.get(), b612(Weight::bold));
//
// The typeface is loaded from the font file through FreeType, found by fontconfig under
// the family name "B612", with hinting off, so text renders the same on every run.
#ifndef ORVANE_ARTWORK_CANVAS_H
#define ORVANE_ARTWORK_CANVAS_H

#include <cairo.h>

#include <memory>

#include "artwork/image.h"

namespace orvane::artwork {

struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

Surface make_surface(int width, int height);
Context make_context(const Surface& surface);

enum class Weight {
    regular, // B612 Regular
    bold,    // B612 Bold
};

// The B612 face of that weight; throws std::runtime_error if it is not installed.
cairo_font_face_t* b612(Weight weight);

// Sets the source colour, 8 bits a channel.
void set_colour(cairo_t* cr, Rgb c);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_CANVAS_H
