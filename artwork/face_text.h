// Orvane artwork: a face's numerals and legends as data, so that a face can paint them and
// a check can measure them from the same layout.
//
// USAGE
//   std::vector<FaceText> texts = numeral_texts(scale, {500, 1500, 500}, 82, style, 100);
//   texts.push_back({{125, 85}, "VERTICAL SPEED", legend});
//   paint_face_texts(cr, texts);
//   InkBox box = text_ink_box(texts[0]);          // where its ink lies on the face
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

// One numeral or legend of a face.
struct FaceText {
    Point at;         // centre of its ink box, face pixels
    std::string text; // what it reads
    TextStyle style;  // weight, size, colour
};

// An axis-aligned box in face pixels.
struct InkBox {
    double x0; // left
    double y0; // top
    double x1; // right
    double y1; // bottom
};

// The numerals value / divisor at `radius` in the direction of each value.
std::vector<FaceText> numeral_texts(const DialScale& scale, ValueRange values, double radius,
                                    TextStyle style, double divisor = 1.0);

void paint_face_texts(cairo_t* cr, std::span<const FaceText> texts);

// Where the text's ink lies once painted.
InkBox text_ink_box(const FaceText& text);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_FACE_TEXT_H
