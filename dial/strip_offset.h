// Orvane strip offsets: the one rule that turns a value into the offset of a moving
// image's strip behind its window, shared by the artwork generator (where a strip's
// digits are painted) and the panel host (where the strip is moved), so that a drum and
// the value it shows can never disagree.
//
// USAGE
//   double dy = strip_offset(strip_px, window_px, value, min, max);
//   The result is the strip's corner relative to the window's corner on one axis, in
//   pixels, 0 or negative: the strip point that stands at the window's edge is -dy.
//
// The rule
//   - The value is held to [min, max] and mapped linearly: min shows the strip's top
//     (left) end at the window's top (left) edge, max its bottom (right) end at the
//     window's bottom (right) edge: -(strip - window) * (value - min) / (max - min).
//   - A range whose minimum equals its maximum, or a value that is not a number, gives 0
//     (the minimum's end).
#ifndef ORVANE_DIAL_STRIP_OFFSET_H
#define ORVANE_DIAL_STRIP_OFFSET_H

namespace orvane::dial {

// Strip offset on one axis: strip and window lengths, the value and its range.
double strip_offset(int strip, int window, double value, double min, double max);

} // namespace orvane::dial

#endif // ORVANE_DIAL_STRIP_OFFSET_H
