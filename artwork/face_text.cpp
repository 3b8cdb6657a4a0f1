// Orvane artwork: face texts, their ink boxes and their painting.
#include "artwork/face_text.h"

#include "artwork/canvas.h"

namespace orvane::artwork {

Point ink_size(const std::string& text, TextStyle style) {
    static const Surface scratch = make_surface(1, 1);
    const Context cr = make_context(scratch);
    cairo_set_font_face(cr.get(), b612(style.weight));
    cairo_set_font_size(cr.get(), style.size);
    cairo_text_extents_t ink{};
    cairo_text_extents(cr.get(), text.c_str(), &ink);
    return {ink.width, ink.height};
}

InkBox ink_box(const FaceText& text) {
    const Point size = ink_size(text.text, text.style);
    return {text.centre.x - size.x / 2, text.centre.y - size.y / 2, text.centre.x + size.x / 2,
            text.centre.y + size.y / 2};
}

void paint_face_text(cairo_t* cr, const FaceText& text) {
    paint_text(cr, text.centre, text.text, text.style);
}

} // namespace orvane::artwork
