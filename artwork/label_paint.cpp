// Orvane artwork: labels (numerals and legends) painted and measured the same way.
#include "artwork/label_paint.h"

#include <cmath>

#include "artwork/canvas.h"

namespace orvane::artwork {

// Measuring needs a context with the font set but paints nothing, so a one-pixel surface is
// enough. Face and size must be set before the extents are read. Only the ink's width and height
// are used, never its bearings, because the box is centred on the label's point: ink 20 by 10 at
// (50, 40) gives 40, 35 to 60, 45.
InkBox label_ink_box(const Label& label) {
    const Surface scratch = make_surface(1, 1);
    const Context cr = make_context(scratch);
    cairo_set_font_face(cr.get(), b612(label.style.weight));
    cairo_set_font_size(cr.get(), label.style.size);
    cairo_text_extents_t ink{};
    cairo_text_extents(cr.get(), label.text.c_str(), &ink);
    return {label.at.x - ink.width / 2, label.at.y - ink.height / 2, label.at.x + ink.width / 2,
            label.at.y + ink.height / 2};
}

void paint_label(cairo_t* cr, const Label& label) {
    paint_text(cr, label.at, label.text, label.style);
}

void paint_labels(cairo_t* cr, std::span<const Label> labels) {
    for (const Label& l : labels) paint_label(cr, l);
}

std::vector<Label> numeral_labels(const DialScale& scale, const std::vector<double>& values,
                                  double radius, TextStyle style) {
    std::vector<Label> out;
    // The text is the nearest whole number, halves going away from zero, so 2.5 reads 3 and -2.5
    // reads -3.
    for (double v : values)
        out.push_back({scale.at(v, radius), std::to_string(std::lround(v)), style});
    return out;
}

std::vector<double> table_values(const DialScale& scale) {
    std::vector<double> values;
    for (const NONLINEARITY& n : scale.table) values.push_back(n.value);
    return values;
}

} // namespace orvane::artwork
