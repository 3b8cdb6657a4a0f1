// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/flight_art.h"
#include "artwork/palette.h"
#include "gauges/flight/airspeed.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
};

constexpr bool ids_valid() {
    for (std::size_t i = 0; i < std::size(bitmaps); ++i) {
        const std::uint32_t id = bitmaps[i].id;
        if (id < 0x1000 || id > 0x1068 || (id & 0xf) > 9) return false;
        if (i > 0 && id <= bitmaps[i - 1].id) return false;
    }
    return true;
}

constexpr bool depths_valid() {
    return std::all_of(std::begin(bitmaps), std::end(bitmaps), [](const BitmapEntry& b) {
        return b.bits == (b.id == 0x1051 ? 24 : 8) && b.width > 0 && b.height > 0 && b.draw &&
               b.name != nullptr;
    });
}

static_assert(ids_valid(), "ids ascend within 0x1000..0x1068, last hex digit 0..9");
static_assert(depths_valid(), "every bitmap is 8-bit but 0x1051, which is 24-bit");
static_assert(bitmaps[0].id == AIRSPEED_FACE_BITMAP && bitmaps[0].width == AIRSPEED_FACE_WIDTH_PX);
static_assert(bitmaps[1].id == AIRSPEED_NEEDLE_BITMAP);

} // namespace

std::span<const BitmapEntry> bitmap_table() { return bitmaps; }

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
        std::snprintf(line, sizeof line, "0x%04X BITMAP \"%04x.bmp\" // %s, %d x %d\n",
                      static_cast<unsigned>(b.id), static_cast<unsigned>(b.id), b.name, b.width,
                      b.height);
        rc += line;
    }
    return rc;
}

} // namespace orvane::artwork
