// Orvane artwork: the least width at which every numeral of a gauge's face reads on a panel
// shown at its own size, as the install guides give it.
//
// USAGE
//   std::optional<SmallestNumeral> n = smallest_numeral("Airspeed");  // none: no numerals
//   std::optional<int> w = readable_width("Airspeed");  // 138; none: any width reads
//   std::vector<const BitmapEntry*> b = bitmaps_of("Left Fuel Quantity");  // its bitmaps
// A gauge's bitmaps are those named "<gauge>: ..." ("Fuel Quantity: ..." serves both tanks);
// a numeral is a text of digits, with signs, points, separators or a fraction bar; its
// height is its ink's, in the text's own upright direction.
#ifndef ORVANE_ARTWORK_READABLE_WIDTH_H
#define ORVANE_ARTWORK_READABLE_WIDTH_H

#include <optional>
#include <string>
#include <vector>

#include "artwork/bitmap_table.h"

namespace orvane::artwork {

// The least height, in panel pixels, a pilot reads at a glance on a panel shown at 1:1.
inline constexpr double smallest_numeral_px = 8.0;

// The smallest numeral of a gauge's artwork: its height in pixels of the bitmap, and where.
struct SmallestNumeral {
    double height_px = 0; // ink height, in the text's own upright direction
    std::string text;     // the numeral
    std::string bitmap;   // the bitmap it is painted on
};

// The bitmaps drawn for a gauge, in table order (its face first).
std::vector<const BitmapEntry*> bitmaps_of(const std::string& gauge);

// Whether a text is a numeral.
bool is_numeral(const std::string& text);

std::optional<SmallestNumeral> smallest_numeral(const std::string& gauge);

// The least width, in panel units, at which the gauge's smallest numeral stands
// smallest_numeral_px tall; none when its face has no numeral. `own_width` is the
// gauge's own width (its size_x_mm).
std::optional<int> readable_width(const std::string& gauge, double own_width);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_READABLE_WIDTH_H
