// Orvane panel host: the largest picture the host draws, as the command line checks it and
// its help texts state it (no drawing library needed, so both programs read it).
#ifndef ORVANE_HOST_PICTURE_BOUNDS_H
#define ORVANE_HOST_PICTURE_BOUNDS_H

#include <string>

#include "host/core/text.h"

namespace orvane::host {

// --scale: output pixels per face pixel or panel unit.
inline constexpr double min_render_scale = 0.01;
inline constexpr int max_render_scale_whole = 8;
inline constexpr double max_render_scale = max_render_scale_whole;
// The most pixels a picture may have: the whole panel at the largest scale fits.
inline constexpr long long max_render_pixels = 100000000;
// The widest or tallest picture: Cairo's largest image surface.
inline constexpr int max_render_side = 32767;
// The most pixels a panel configuration's window may draw, its gauges' areas at the scale
// asked added up (drawn_pixels): five of the largest pictures, a few seconds of drawing. A
// window of 1600 x 1200 panel units whose gauges cover it twice over draws 5.8 million
// pixels at --scale 1 and 369 million at --scale 8.
inline constexpr long long max_drawn_pixels = 500000000;
// What a gauge counts at least, however small: a box of 64 x 64 pixels, for the work of its
// elements or its label.
inline constexpr long long min_gauge_pixels = 64 * 64;

// Why a picture of `w` x `h` pixels is not drawn (more than max_render_pixels, or a side
// past max_render_side), or "" when it may be: the one rule of the command line's render
// and the page's canvas, each adding how its own user makes the picture smaller.
inline std::string picture_size_refusal(double w, double h) {
    const std::string size = std::to_string(static_cast<long long>(w)) + " x " +
                             std::to_string(static_cast<long long>(h)) + " pixels";
    if (w * h > static_cast<double>(max_render_pixels))
        return "the window's picture would be " + size + ", more than the " +
               std::to_string(max_render_pixels) + " a picture may have";
    if (w > max_render_side || h > max_render_side)
        return "the window's picture would be " + size + ", more than the " +
               std::to_string(max_render_side) + " pixels a picture's side may have";
    return {};
}

// "0.01 to 8", the --scale range.
inline std::string scale_range_text() {
    return number_text(min_render_scale) + " to " + number_text(max_render_scale);
}

} // namespace orvane::host

#endif // ORVANE_HOST_PICTURE_BOUNDS_H
