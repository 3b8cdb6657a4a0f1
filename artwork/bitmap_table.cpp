// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/art_units.h"
#include "dial/bmp.h"

namespace orvane::artwork {

namespace {

// Every art unit's rows, joined and put in ascending id order at compile time.
constexpr std::size_t bitmap_count = 0
#define ORVANE_COUNT_ROWS(rows) +std::size(rows)
    ORVANE_ART_UNIT_ROWS(ORVANE_COUNT_ROWS)
#undef ORVANE_COUNT_ROWS
    ;

// ORDER: ascending ids, whatever order the units come in.
constexpr std::array<BitmapEntry, bitmap_count> bitmaps = [] {
    // The size and the rows come from the same unit list, so next ends at bitmap_count and no slot
    // keeps its empty value.
    std::array<BitmapEntry, bitmap_count> all{};
    std::size_t next = 0;
    for (const std::span<const BitmapEntry> rows : {
#define ORVANE_UNIT_SPAN(rows) std::span<const BitmapEntry>(rows),
             ORVANE_ART_UNIT_ROWS(ORVANE_UNIT_SPAN)
#undef ORVANE_UNIT_SPAN
         })
        for (const BitmapEntry& b : rows) all[next++] = b;
    // Sorting puts equal ids next to each other, which ids_valid needs to find duplicates by
    // comparing neighbours.
    std::sort(all.begin(), all.end(),
              [](const BitmapEntry& a, const BitmapEntry& b) { return a.id < b.id; });
    return all;
}();

// The low four bits are the last hex digit: 0x1063 gives 3 and passes, while 0x106A gives 10 and
// fails.
constexpr bool ids_valid() {
    for (std::size_t i = 0; i < bitmaps.size(); ++i) {
        const std::uint32_t id = bitmaps[i].id;
        if (id < 0x1000 || (id & 0xf) > 9) return false;
        if (i > 0 && id == bitmaps[i - 1].id) return false;
    }
    return true;
}

// A null draw routine or name stops the build here, so code that walks the table need not test for
// either.
constexpr bool rows_valid() {
    return std::all_of(bitmaps.begin(), bitmaps.end(), [](const BitmapEntry& b) {
        return (b.bits == 8 || b.bits == 24) && b.width > 0 && b.height > 0 && b.draw &&
               b.name != nullptr;
    });
}

// An empty table would pass both checks below, since their loops would find nothing to reject.
static_assert(bitmap_count > 0, "no art unit gives a bitmap row");
static_assert(ids_valid(), "ids from 0x1000, last hex digit 0..9, none in two rows");
static_assert(rows_valid(), "every bitmap is 8-bit or 24-bit, drawn, named and not empty");

} // namespace

// The span views a constant array with static storage, so it stays valid for the whole program.
std::span<const BitmapEntry> bitmap_table() { return bitmaps; }

// Scans the table from the front; the result points into the table itself, so the caller must not
// free it.
const BitmapEntry* find_bitmap(std::uint32_t id) {
    const auto it = std::find_if(std::begin(bitmaps), std::end(bitmaps),
                                 [id](const BitmapEntry& b) { return b.id == id; });
    return it == std::end(bitmaps) ? nullptr : &*it;
}

std::string resource_script() {
    std::string rc =
        "// Orvane bitmaps, written by orvane-artwork from its bitmap table: one line per\n"
        "// bitmap resource, id and generated file. ORDER: ascending id.\n";
    char line[160];
    for (const BitmapEntry& b : bitmaps) {
        // The clock face row ends in "// Clock: face, 150 x 150". The buffer holds 159 characters
        // and a terminator, and the newline comes last, so a name must be short enough to leave it
        // room.
        std::snprintf(line, sizeof line, "0x%04X BITMAP \"%s\" // %s, %d x %d\n",
                      static_cast<unsigned>(b.id), dial::bitmap_file_name(b.id).c_str(), b.name,
                      b.width, b.height);
        rc += line;
    }
    return rc;
}

} // namespace orvane::artwork
