// Orvane artwork: a face's text as data, so that where each numeral and legend stands can be
// measured as well as painted.
//
// USAGE
//   const std::vector<Label> labels = {
//       numeral_labels(scale, table_values(scale), 45, {Weight::bold, 13, paint::white}),
//       ...};
//   paint_labels(cr, labels);                  // each centred on its point, as paint_text
//   InkBox box = label_ink_box(labels[0]);     // the pixels its ink can reach
//
// A label's ink box is its glyph outline's bounding box, centred on `at` the way paint_text
// centres it; antialiasing touches at most the pixels that box overlaps.
#ifndef ORVANE_ARTWORK_LABEL_PAINT_H
#define ORVANE_ARTWORK_LABEL_PAINT_H

#include <cairo.h>

#include <span>
#include <string>
#include <vector>

#include "artwork/dial_paint.h"

namespace orvane::artwork {

// One numeral or legend of a face.
struct Label {
    Point at;         // centre of its ink box
    std::string text; // what it reads
    TextStyle style;  // weight, size, colour
};

// A box in Cairo coordinates.
struct InkBox {
    double x0; // left
    double y0; // top
    double x1; // right
    double y1; // bottom
};

// Where the label's ink lies.
InkBox label_ink_box(const Label& label);

void paint_label(cairo_t* cr, const Label& label);
void paint_labels(cairo_t* cr, std::span<const Label> labels);

// One numeral per value, reading the value itself, centred `radius` from the pivot in the
// direction the needle points for that value.
std::vector<Label> numeral_labels(const DialScale& scale, const std::vector<double>& values,
                                  double radius, TextStyle style);

// The values of the scale's table, in stored order: the points a face numbers.
std::vector<double> table_values(const DialScale& scale);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_LABEL_PAINT_H
