// Orvane artwork: numerals and legends as data (placement, painting, ink boxes).
#include "artwork/face_text.h"

#include <cmath>

#include "artwork/canvas.h"

namespace orvane::artwork {

std::vector<FaceText> numeral_texts(const DialScale& scale, ValueRange values, double radius,
                                    TextStyle style, double divisor) {
    std::vector<FaceText> texts;
    for (int i = 0; i < value_count(values); ++i) {
        const double v = value_at(values, i);
        texts.push_back({scale.at(v, radius), std::to_string(std::lround(v / divisor)), style});
    }
    return texts;
}

void paint_face_texts(cairo_t* cr, std::span<const FaceText> texts) {
    for (const FaceText& t : texts) paint_text(cr, t.at, t.text, t.style);
}

InkBox text_ink_box(const FaceText& text) {
    const Surface scratch = make_surface(1, 1);
    const Context cr = make_context(scratch);
    cairo_set_font_face(cr.get(), b612(text.style.weight));
    cairo_set_font_size(cr.get(), text.style.size);
    cairo_text_extents_t ink{};
    cairo_text_extents(cr.get(), text.text.c_str(), &ink);
    return {text.at.x - ink.width / 2, text.at.y - ink.height / 2, text.at.x + ink.width / 2,
            text.at.y + ink.height / 2};
}

} // namespace orvane::artwork
