// Orvane artwork: a drawn picture reduced to the host's terms, each pixel either a visible
// colour (never pure black) or transparent (pure black, the host's key).
//
// USAGE
//   Picture p = flatten_argb(data, stride_bytes, w, h, matte);  // from a Cairo ARGB32 surface
//   RgbImage img = to_rgb(p);                                    // for 24-bit files
//   IndexedImage img = quantise(p);                              // for 8-bit files (quantise.h)
//
// The coverage rule: a pixel whose alpha is at least one half is visible, one with less
// coverage is transparent. A visible pixel's colour is what was drawn, composited over
// the matte: for a part that lies over a dial (a needle), the dial's colour, so its
// antialiased edges blend towards the dial; with no matte (a face's outer edge, which
// lies on the panel), the drawn colour itself at full strength. Either way edges never
// blend towards the key, so there is no dark halo. A visible colour that would come out
// pure black is lifted to 1, 1, 1.
#ifndef ORVANE_ARTWORK_PICTURE_H
#define ORVANE_ARTWORK_PICTURE_H

#include <cstdint>
#include <optional>
#include <vector>

#include "artwork/image.h"

namespace orvane::artwork {

// The darkest colour a visible pixel may have.
inline constexpr Rgb darkest_visible{1, 1, 1};

// A picture decided pixel by pixel: visible colour or transparent.
struct Picture {
    int width;                         // pixels
    int height;                        // pixels
    std::vector<Rgb> colour;           // visible colour, or transparent_key; top row first
    std::vector<std::uint8_t> visible; // 1 where the pixel shows, 0 where transparent
};

// What partly covered edge pixels are composited over; nullopt: nothing (own colour).
using Matte = std::optional<Rgb>;

// A picture from premultiplied 32-bit ARGB pixels (native-endian words, as Cairo keeps them).
Picture flatten_argb(const std::uint8_t* data, int stride_bytes, int width, int height,
                     Matte matte);

// A visible colour kept clear of the key.
Rgb clear_of_key(Rgb c);

// The picture as a 24-bit image: transparent pixels pure black.
RgbImage to_rgb(const Picture& picture);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_PICTURE_H
