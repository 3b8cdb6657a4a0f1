// Orvane strip offsets: the one rule that places a moving image's strip behind its window,
// shared by the artwork generator (where a strip's marks are painted) and the panel host
// (where the strip is drawn), so that a strip and its reading can never disagree.
//
// USAGE
//   double dx = strip_offset(strip_w, window_w, value, min, max);
//   The offset is the strip's corner relative to the window's corner, in pixels along one
//   axis: 0 or negative.
//
// The rule
//   - The value is held to [min, max] and mapped linearly: min shows the strip's start
//     (left or top end) at the window's start edge, max its far end at the far edge.
//   - offset = -(strip - window) * (value - min) / (max - min).
//   - A range whose min equals its max, or a value that is not a number, gives 0.
#ifndef ORVANE_DIAL_STRIP_OFFSET_H
#define ORVANE_DIAL_STRIP_OFFSET_H

namespace orvane::dial {

// Strip offset on one axis: strip and window lengths, the value and its range.
double strip_offset(int strip, int window, double value, double min, double max);

} // namespace orvane::dial

#endif // ORVANE_DIAL_STRIP_OFFSET_H
