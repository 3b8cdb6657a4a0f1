// Orvane panel host: the largest picture the host draws, as the command line checks it and
// its help texts state it (no drawing library needed, so both programs read it).
#ifndef ORVANE_HOST_PICTURE_BOUNDS_H
#define ORVANE_HOST_PICTURE_BOUNDS_H

namespace orvane::host {

inline constexpr int max_render_scale_whole = 8;
inline constexpr double max_render_scale = max_render_scale_whole; // --scale, pixels per face pixel
// The most pixels a picture may have: the whole panel at the largest scale fits.
inline constexpr long long max_render_pixels = 100000000;
// The widest or tallest picture: Cairo's largest image surface.
inline constexpr int max_render_side = 32767;

} // namespace orvane::host

#endif // ORVANE_HOST_PICTURE_BOUNDS_H
