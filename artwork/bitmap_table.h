// Orvane artwork: the table of every bitmap the module carries, and how each is drawn.
//
// USAGE
//   for (const BitmapEntry& b : bitmap_table()) render_bmp(b);
//   const BitmapEntry* face = find_bitmap(0x1000);
#ifndef ORVANE_ARTWORK_BITMAP_TABLE_H
#define ORVANE_ARTWORK_BITMAP_TABLE_H

#include <cairo.h>

#include <cstdint>
#include <span>
#include <string>

#include "artwork/image.h"
#include "artwork/picture.h"

namespace orvane::artwork {

// Edges keep their drawn colour: for faces, whose outer edge lies on the panel.
inline constexpr Matte own_colour = std::nullopt;

// Draws a bitmap onto a transparent surface of its size.
using DrawRoutine = void (*)(cairo_t* cr);

// One bitmap resource.
struct BitmapEntry {
    std::uint32_t id; // resource id, 0x1000 to 0x1068
    int width;        // pixels
    int height;       // pixels
    int bits;         // 8 (palettised) or 24
    Matte matte;      // what its edges lie on (picture.h); faces: own_colour
    DrawRoutine draw; // the artwork
    const char* name; // "Instrument: picture", the resource line's comment
};

std::span<const BitmapEntry> bitmap_table();

// The row for `id`, or null.
const BitmapEntry* find_bitmap(std::uint32_t id);

// The module's resource lines for every bitmap of the table: the text of bitmaps.rc,
// which the Windows build includes from the generated folder.
std::string resource_script();

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_BITMAP_TABLE_H
