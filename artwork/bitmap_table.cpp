// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/compass_art.h"
#include "artwork/flight_art.h"
#include "artwork/palette.h"
#include "artwork/vor1_art.h"
#include "gauges/flight/airspeed.h"
#include "gauges/nav/compass.h"
#include "gauges/nav/vor1.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
    {0x1047, 250, 250, 8, own_colour, draw_vor1_face, "VOR1: face"},
    {0x1048, 250, 250, 8, paint::dial_black, draw_vor1_card, "VOR1: course card"},
    {0x1049, 250, 250, 8, own_colour, draw_vor1_card_mask, "VOR1: course card mask"},
    {0x1050, 22, 7, 8, own_colour, draw_vor1_gs_flag_off, "VOR1: glide-slope flag, off"},
    {0x1051, 22, 7, 24, own_colour, draw_vor1_gs_flag_letters, "VOR1: glide-slope flag, GS"},
    {0x1052, 22, 7, 8, own_colour, draw_vor1_tofrom_flag_off, "VOR1: TO/FROM flag, off"},
    {0x1053, 22, 7, 8, own_colour, draw_vor1_tofrom_flag_to, "VOR1: TO/FROM flag, TO"},
    {0x1054, 22, 7, 8, own_colour, draw_vor1_tofrom_flag_from, "VOR1: TO/FROM flag, FROM"},
    {0x1055, 110, 6, 8, paint::dial_black, draw_vor1_glideslope_needle, "VOR1: glide-slope needle"},
    {0x1056, 100, 6, 8, paint::dial_black, draw_vor1_course_needle, "VOR1: course needle"},
    {0x1057, 250, 250, 8, own_colour, draw_compass_face, "Whiskey Compass: housing"},
    {0x1058, 1148, 50, 8, own_colour, draw_compass_card, "Whiskey Compass: card strip"},
    {0x1059, 166, 50, 8, own_colour, draw_compass_window, "Whiskey Compass: card window"},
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

// VOR1 and compass rows, by their gauges' ids and sizes.
constexpr bool row_is(std::uint32_t id, int width, int height) {
    for (const BitmapEntry& b : bitmaps) {
        if (b.id == id) return b.width == width && b.height == height;
    }
    return false;
}
static_assert(row_is(VOR1_FACE_BITMAP, VOR1_FACE_WIDTH_PX, VOR1_FACE_WIDTH_PX));
static_assert(row_is(VOR1_CARD_BITMAP, VOR1_FACE_WIDTH_PX, VOR1_FACE_WIDTH_PX));
static_assert(row_is(VOR1_CARD_MASK_BITMAP, VOR1_FACE_WIDTH_PX, VOR1_FACE_WIDTH_PX));
static_assert(row_is(VOR1_GS_FLAG_BITMAP, VOR1_FLAG_WIDTH_PX, VOR1_FLAG_HEIGHT_PX));
static_assert(row_is(VOR1_GS_FLAG_LETTERS_BITMAP, VOR1_FLAG_WIDTH_PX, VOR1_FLAG_HEIGHT_PX));
static_assert(row_is(VOR1_TOFROM_FLAG_BITMAP, VOR1_FLAG_WIDTH_PX, VOR1_FLAG_HEIGHT_PX));
static_assert(row_is(VOR1_TOFROM_FLAG_BITMAP + 1, VOR1_FLAG_WIDTH_PX, VOR1_FLAG_HEIGHT_PX));
static_assert(row_is(VOR1_TOFROM_FLAG_BITMAP + 2, VOR1_FLAG_WIDTH_PX, VOR1_FLAG_HEIGHT_PX));
static_assert(row_is(VOR1_GLIDESLOPE_NEEDLE_BITMAP, VOR1_GLIDESLOPE_NEEDLE_WIDTH_PX,
                     VOR1_NEEDLE_HEIGHT_PX));
static_assert(row_is(VOR1_COURSE_NEEDLE_BITMAP, VOR1_COURSE_NEEDLE_WIDTH_PX,
                     VOR1_NEEDLE_HEIGHT_PX));
static_assert(row_is(COMPASS_FACE_BITMAP, COMPASS_FACE_WIDTH_PX, COMPASS_FACE_WIDTH_PX));
static_assert(row_is(COMPASS_CARD_BITMAP, COMPASS_CARD_WIDTH_PX, COMPASS_CARD_HEIGHT_PX));
static_assert(row_is(COMPASS_WINDOW_BITMAP, COMPASS_WINDOW_WIDTH_PX, COMPASS_WINDOW_HEIGHT_PX));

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
