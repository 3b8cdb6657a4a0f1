// Orvane artwork: a drawn picture reduced to the host's terms, each pixel either a visible
// colour (never pure black) or transparent (pure black, the host's key).
//
// USAGE
//   Picture p = flatten_argb(data, stride_bytes, w, h, matte);  // from a Cairo ARGB32 surface
//   RgbImage img = to_rgb(p);                                    // for 24-bit files
//   IndexedImage img = quantise(p);                              // for 8-bit files (quantise.h)
//
// The coverage rule: a pixel whose alpha is at least one half is visible; its colour is
// what was drawn, composited over `matte` (the background the picture will lie on in the
// gauge), so antialiased edges blend towards the dial instead of towards the key. A
// visible colour that would come out pure black is lifted to 1, 1, 1. A pixel with less
// coverage is transparent.
#ifndef ORVANE_ARTWORK_PICTURE_H
#define ORVANE_ARTWORK_PICTURE_H

#include <cstdint>
#include <vector>

#include "artwork/bmp.h"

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

// A picture from premultiplied 32-bit ARGB pixels (native-endian words, as Cairo keeps them).
Picture flatten_argb(const std::uint8_t* data, int stride_bytes, int width, int height, Rgb matte);

// A visible colour kept clear of the key.
Rgb clear_of_key(Rgb c);

// The picture as a 24-bit image: transparent pixels pure black.
RgbImage to_rgb(const Picture& picture);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_PICTURE_H
