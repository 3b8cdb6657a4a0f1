// Orvane artwork: the coverage rule that turns drawn pixels into visible colours or the key.
#include "artwork/picture.h"

#include <cmath>
#include <cstring>

namespace orvane::artwork {

namespace {

// The smallest 8-bit alpha that reaches half: 127/255 is 0.498, 128/255 is 0.502. It also keeps
// zero alpha away from the division in unpremultiply.
constexpr std::uint32_t min_visible_alpha = 128; // alpha >= 0.5

// One premultiplied channel composited over the matte's channel.
std::uint8_t over(std::uint32_t premultiplied, std::uint32_t alpha, std::uint8_t matte) {
    // The drawn channel already carries its alpha, so only the matte is weighted: 100 at alpha 128
    // over matte 17 gives 100 + 127 * 17 / 255, rounded to 108.
    const double v = premultiplied + (255.0 - alpha) * matte / 255.0;
    return static_cast<std::uint8_t>(std::lround(std::fmin(v, 255.0)));
}

// One premultiplied channel at full strength.
std::uint8_t unpremultiply(std::uint32_t premultiplied, std::uint32_t alpha) {
    // Undoes the premultiplication: 100 at alpha 128 becomes 199. The alpha must not be zero.
    const double v = premultiplied * 255.0 / alpha;
    return static_cast<std::uint8_t>(std::lround(std::fmin(v, 255.0)));
}

Rgb composite(std::uint32_t argb, Matte matte) {
    const std::uint32_t a = argb >> 24;
    const std::uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
    // Tests whether a matte was given, not its colour, so a black matte still composites.
    if (!matte)
        return clear_of_key({unpremultiply(r, a), unpremultiply(g, a), unpremultiply(b, a)});
    return clear_of_key({over(r, a, matte->r), over(g, a, matte->g), over(b, a, matte->b)});
}

} // namespace

Rgb clear_of_key(Rgb c) { return c == transparent_key ? darkest_visible : c; }

Picture flatten_argb(const std::uint8_t* data, int stride_bytes, int width, int height,
                     Matte matte) {
    Picture p{width, height, {}, {}};
    p.colour.reserve(static_cast<std::size_t>(width * height));
    p.visible.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by the stride, which may exceed width * 4; widening y first keeps the
        // product out of int range limits.
        const std::uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * stride_bytes;
        for (int x = 0; x < width; ++x) {
            std::uint32_t argb = 0;
            // Copying the word needs no alignment and keeps native byte order, which the alpha
            // shift relies on.
            std::memcpy(&argb, row + x * 4, sizeof argb);
            const bool shows = (argb >> 24) >= min_visible_alpha;
            p.visible.push_back(shows ? 1 : 0);
            // Both vectors grow once per pixel, so one index serves both.
            p.colour.push_back(shows ? composite(argb, matte) : transparent_key);
        }
    }
    return p;
}

// No masking is needed, as flatten_argb already stored the key in hidden pixels.
RgbImage to_rgb(const Picture& picture) { return {picture.width, picture.height, picture.colour}; }

} // namespace orvane::artwork
