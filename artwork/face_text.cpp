// Orvane artwork: face texts, their ink boxes and their painting.
#include "artwork/face_text.h"

#include <cmath>

#include "artwork/canvas.h"

namespace orvane::artwork {

// Measures face texts, lays out numerals round a dial and paints the result. A text carries the
// centre of its ink, so the box and the painting both work from that one point. The numeral
// builders take values from a range or a list and ask the scale for each position.
Point ink_size(const std::string& text, TextStyle style) {
    // Measuring paints nothing, so one pixel is enough and the surface is kept between calls; the
    // context is new each time, so no font setting carries over.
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

void paint_face_texts(cairo_t* cr, std::span<const FaceText> texts) {
    for (const FaceText& t : texts) paint_face_text(cr, t);
}

std::vector<FaceText> numeral_texts(const DialScale& scale, ValueRange values, double radius,
                                    TextStyle style, double divisor) {
    std::vector<FaceText> texts;
    for (int i = 0; i < value_count(values); ++i) {
        // The divisor changes only the label; the position uses the full value. With 100, 1500
        // prints 15 but stands at 1500.
        const double v = value_at(values, i);
        texts.push_back({std::to_string(std::lround(v / divisor)), style, scale.at(v, radius)});
    }
    return texts;
}

std::vector<FaceText> numeral_texts(const DialScale& scale, std::span<const double> values,
                                    double radius, TextStyle style) {
    std::vector<FaceText> texts;
    // Labels are rounded to whole numbers while positions are not: 12.5 would print 13 at the
    // place of 12.5.
    for (const double v : values)
        texts.push_back({std::to_string(std::lround(v)), style, scale.at(v, radius)});
    return texts;
}

std::vector<double> table_values(const DialScale& scale) {
    std::vector<double> values;
    for (const NONLINEARITY& n : scale.table) values.push_back(n.value);
    return values;
}

} // namespace orvane::artwork
