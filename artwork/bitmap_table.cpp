// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/altimeter_art.h"
#include "artwork/flight_art.h"
#include "artwork/heading_art.h"
#include "artwork/palette.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeter.h"
#include "gauges/flight/heading.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
    {0x1010, 250, 270, 8, own_colour, draw_altimeter_face, "Altimeter: face"},
    {0x1011, 34, 460, 8, own_colour, draw_altimeter_drum, "Altimeter: pressure-setting strip"},
    {0x1012, 41, 47, 8, own_colour, draw_altimeter_window, "Altimeter: drum window"},
    {0x1013, 50, 4, 8, altimeter_grey, draw_altimeter_pointer, "Altimeter: ten-thousands pointer"},
    {0x1014, 108, 18, 8, altimeter_grey, draw_altimeter_thousands, "Altimeter: thousands hand"},
    {0x1015, 146, 12, 8, altimeter_grey, draw_altimeter_hundreds, "Altimeter: hundreds hand"},
    {0x1016, 250, 250, 8, own_colour, draw_heading_face, "Heading Indicator: face"},
    {0x1017, 250, 250, 8, heading_face_grey, draw_heading_card, "Heading Indicator: compass card"},
    {0x1018, 250, 250, 8, own_colour, draw_heading_mask, "Heading Indicator: card mask"},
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
static_assert(bitmaps[2].id == ALTIMETER_FACE_BITMAP &&
              bitmaps[2].width == ALTIMETER_FACE_WIDTH_PX &&
              bitmaps[2].height == ALTIMETER_FACE_HEIGHT_PX);
static_assert(bitmaps[3].id == ALTIMETER_DRUM_BITMAP &&
              bitmaps[3].width == ALTIMETER_DRUM_WIDTH_PX &&
              bitmaps[3].height == ALTIMETER_DRUM_HEIGHT_PX);
static_assert(bitmaps[4].id == ALTIMETER_WINDOW_BITMAP &&
              bitmaps[4].width == ALTIMETER_WINDOW_WIDTH_PX &&
              bitmaps[4].height == ALTIMETER_WINDOW_HEIGHT_PX);
static_assert(bitmaps[5].id == ALTIMETER_TEN_THOUSANDS_BITMAP);
static_assert(bitmaps[6].id == ALTIMETER_THOUSANDS_BITMAP);
static_assert(bitmaps[7].id == ALTIMETER_HUNDREDS_BITMAP);
static_assert(bitmaps[8].id == HEADING_FACE_BITMAP && bitmaps[8].width == HEADING_FACE_WIDTH_PX);
static_assert(bitmaps[9].id == HEADING_CARD_BITMAP && bitmaps[9].width == HEADING_CARD_SIZE_PX &&
              bitmaps[9].height == HEADING_CARD_SIZE_PX);
static_assert(bitmaps[10].id == HEADING_MASK_BITMAP && bitmaps[10].width == HEADING_CARD_SIZE_PX);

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
