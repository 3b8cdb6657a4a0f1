// Orvane artwork: the paint colours the instruments share.
#ifndef ORVANE_ARTWORK_PALETTE_H
#define ORVANE_ARTWORK_PALETTE_H

#include "artwork/image.h"

namespace orvane::artwork::paint {

inline constexpr Rgb dial_black{17, 17, 19};   // a black dial, clear of the key
inline constexpr Rgb white{244, 244, 240};     // marks, numerals, pointers
inline constexpr Rgb arc_white{236, 236, 232}; // white range arcs
inline constexpr Rgb green{38, 168, 72};       // normal range
inline constexpr Rgb yellow{238, 196, 32};     // caution range
inline constexpr Rgb red{222, 40, 34};         // limit lines
inline constexpr Rgb needle_dark{52, 52, 56};  // counterweights and hubs
inline constexpr Rgb hub_cap{96, 96, 100};     // the cap over a hub
inline constexpr Rgb mask{1, 1, 1};            // masks and windows: "show here"

} // namespace orvane::artwork::paint

#endif // ORVANE_ARTWORK_PALETTE_H
