// Orvane artwork: a deterministic palette for an 8-bit image, with index 0 kept for the key.
//
// USAGE
//   IndexedImage img = quantise(picture);
//
// Index 0 is pure black and only transparent pixels use it. A picture with at most 255
// distinct visible colours keeps them exactly (a mask's 1, 1, 1 stays 1, 1, 1); otherwise
// a median cut chooses 255 colours (splitting the widest boxes first, at their pixel-
// weighted median) and every pixel takes the nearest one.
// No visible colour of the palette is pure black. Same picture, same bytes.
#ifndef ORVANE_ARTWORK_QUANTISE_H
#define ORVANE_ARTWORK_QUANTISE_H

#include "artwork/image.h"
#include "artwork/picture.h"

namespace orvane::artwork {

// Palette entries free for visible colours (index 0 is the key).
inline constexpr int visible_palette_size = 255;

IndexedImage quantise(const Picture& picture);

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_QUANTISE_H
