// Orvane artwork: the table of every bitmap the module carries, and how each is drawn,
// gathered from the rows each instrument's art header writes beside its drawing routines.
//
// USAGE
//   for (const BitmapEntry& b : bitmap_table()) render_bmp(b);
//   const BitmapEntry* face = find_bitmap(0x1000);
#ifndef ORVANE_ARTWORK_BITMAP_TABLE_H
#define ORVANE_ARTWORK_BITMAP_TABLE_H

#include <cstdint>
#include <span>
#include <string>

#include "artwork/bitmap_entry.h"

namespace orvane::artwork {

// Every instrument's rows (artwork/<group>/<unit>.h), in ascending id order.
std::span<const BitmapEntry> bitmap_table();

// The row for `id`, or null.
const BitmapEntry* find_bitmap(std::uint32_t id);

// The module's resource lines for every bitmap of the table: the text of bitmaps.rc,
// which the Windows build includes from the generated folder.
std::string resource_script();

} // namespace orvane::artwork

#endif // ORVANE_ARTWORK_BITMAP_TABLE_H
