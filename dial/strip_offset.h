// Orvane moving images: the one rule that places a strip behind its window, shared by
// the panel host (where the strip moves) and the artwork generator (where a strip's
// numbers are laid out), so that a strip and the value it shows can never disagree.
//
// USAGE
//   double dy = strip_offset(strip_h, window_h, value, min, max);
//   The strip corner relative to the window corner on one axis, in pixels (<= 0).
//
// The rule
//   - The value is held to [min, max] and mapped linearly: the minimum shows the strip's
//     top (left) end at the window's top (left) edge, the maximum its bottom (right) end
//     at the window's bottom (right) edge.
//   - A range whose minimum equals its maximum, or a value that is not a number, gives 0.
#ifndef ORVANE_DIAL_STRIP_OFFSET_H
#define ORVANE_DIAL_STRIP_OFFSET_H

#include <cmath>

namespace orvane::dial {

inline double strip_offset(int strip, int window, double value, double min, double max) {
    if (!(max != min) || std::isnan(value)) return 0.0;
    double fraction = (value - min) / (max - min);
    fraction = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    return -static_cast<double>(strip - window) * fraction;
}

} // namespace orvane::dial

#endif // ORVANE_DIAL_STRIP_OFFSET_H
