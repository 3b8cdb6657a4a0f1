// Orvane artwork: one row of the bitmap table, as each instrument's art header writes its
// own rows beside its drawing routines (artwork/<group>/<unit>.h, `<unit>_bitmaps`).
//
// USAGE
//   inline constexpr BitmapEntry airspeed_bitmaps[] = {
//       {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"}, ...};
//   static_assert(bitmap_row(airspeed_bitmaps, AIRSPEED_FACE_BITMAP).width == ...);
// The build gathers every art header's rows into the one table (bitmap_table.h), in id order.
#ifndef ORVANE_ARTWORK_BITMAP_ENTRY_H
#define ORVANE_ARTWORK_BITMAP_ENTRY_H

#include <cairo.h>

#include <cstdint>
#include <span>

#include "artwork/picture.h"

namespace orvane::artwork {

// Edges keep their drawn colour: for faces, whose outer edge lies on the panel.
inline constexpr Matte own_colour = std::nullopt;

// Draws a bitmap onto a transparent surface of its size.
using DrawRoutine = void (*)(cairo_t* cr);

// One bitmap resource.
struct BitmapEntry {
    std::uint32_t id; // resource id, from 0x1000, last hex digit 0 to 9
    int width;        // pixels
    int height;       // pixels
    int bits;         // 8 (palettised) or 24
    Matte matte;      // what its edges lie on (picture.h); faces: own_colour
    DrawRoutine draw; // the artwork
    const char* name; // "Instrument: picture", the resource line's comment
};

// The row of `rows` with this id; an id with no row does not compile where it is asked
// for at compile time.
constexpr const BitmapEntry& bitmap_row(std::span<const BitmapEntry> rows, std::uint32_t id) {
    for (const BitmapEntry& b : rows)
        if (b.id == id) return b;
    throw "no bitmap row with this id";
}

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_BITMAP_ENTRY_H
