// Orvane strip offsets: value to strip position behind a window.
#include "dial/strip_offset.h"

#include <cmath>

namespace orvane::dial {

double strip_offset(int strip, int window, double value, double min, double max) {
    if (!(max != min) || std::isnan(value)) return 0.0;
    double fraction = (value - min) / (max - min);
    fraction = fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction);
    return -static_cast<double>(strip - window) * fraction;
}

} // namespace orvane::dial
