// Orvane artwork: a face's texts laid out before they are painted, so that the drawing
// and the tests that check clearance round the texts read one layout.
//
// USAGE
//   std::vector<FaceText> texts = {{"12", {Weight::bold, 16, white}, {75, 29}}, ...};
//   for (const FaceText& t : texts) paint_face_text(cr, t);
//   InkBox box = ink_box(texts[0]);        // face pixels, Cairo coordinates
//   std::vector<FaceText> n = numeral_texts(scale, {500, 1500, 500}, 82, style, 100);
//   paint_face_texts(cr, n);
//
// A text's ink box is centred on its point, as paint_text centres it.
#ifndef ORVANE_ARTWORK_FACE_TEXT_H
#define ORVANE_ARTWORK_FACE_TEXT_H

#include <cairo.h>

#include <span>
#include <string>
#include <vector>

#include "artwork/dial_paint.h"

namespace orvane::artwork {

// One numeral, label or legend of a face.
struct FaceText {
    std::string text; // what is painted
    TextStyle style;  // weight, size, colour
    Point centre;     // centre of its ink box, face pixels
};

// The box the ink of a text covers.
struct InkBox {
    double x0; // left
    double y0; // top
    double x1; // right
    double y1; // bottom
};

// Width and height of the ink of `text` in `style`.
Point ink_size(const std::string& text, TextStyle style);

InkBox ink_box(const FaceText& text);

void paint_face_text(cairo_t* cr, const FaceText& text);
void paint_face_texts(cairo_t* cr, std::span<const FaceText> texts);

// The numerals value / divisor centred at `radius` in the direction of each value.
std::vector<FaceText> numeral_texts(const DialScale& scale, ValueRange values, double radius,
                                    TextStyle style, double divisor = 1.0);
std::vector<FaceText> numeral_texts(const DialScale& scale, std::span<const double> values,
                                    double radius, TextStyle style);

// The values of the scale's table, in stored order: the points a face numbers.
std::vector<double> table_values(const DialScale& scale);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FACE_TEXT_H
