// Orvane artwork: a face's texts laid out before they are painted, so that the drawing
// and the tests that check clearance round the texts read one layout.
//
// USAGE
//   std::vector<FaceText> texts = {{"12", {Weight::bold, 16, white}, {75, 29}}, ...};
//   for (const FaceText& t : texts) paint_face_text(cr, t);
//   InkBox box = ink_box(texts[0]);        // face pixels, Cairo coordinates
//
// A text's ink box is centred on its point, as paint_text centres it.
#ifndef ORVANE_ARTWORK_FACE_TEXT_H
#define ORVANE_ARTWORK_FACE_TEXT_H

#include <cairo.h>

#include <string>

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

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FACE_TEXT_H
