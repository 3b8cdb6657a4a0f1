// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/flight_art.h"
#include "artwork/palette.h"
#include "artwork/tachometer_art.h"
#include "artwork/vertical_speed_art.h"
#include "gauges/engine/tachometer.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/vertical_speed.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
    {0x1023, 250, 250, 8, own_colour, draw_vsi_face, "Vertical Speed: face"},
    {0x1024, 144, 12, 8, paint::dial_black, draw_vsi_needle, "Vertical Speed: needle"},
    {0x1025, 250, 250, 8, own_colour, draw_tach_face, "Tachometer: face"},
    {0x1026, 16, 264, 8, own_colour, draw_tach_tenths_strip, "Tachometer: tenths drum"},
    {0x1027, 16, 25, 8, own_colour, draw_tach_window, "Tachometer: tenths window"},
    {0x1028, 16, 264, 8, own_colour, draw_tach_hours_strip, "Tachometer: hours drum"},
    {0x1029, 16, 25, 8, own_colour, draw_tach_window, "Tachometer: hours window"},
    {0x1030, 16, 264, 8, own_colour, draw_tach_hours_strip, "Tachometer: tens drum"},
    {0x1031, 16, 25, 8, own_colour, draw_tach_window, "Tachometer: tens window"},
    {0x1032, 16, 264, 8, own_colour, draw_tach_hours_strip, "Tachometer: hundreds drum"},
    {0x1033, 16, 25, 8, own_colour, draw_tach_window, "Tachometer: hundreds window"},
    {0x1034, 16, 264, 8, own_colour, draw_tach_hours_strip, "Tachometer: thousands drum"},
    {0x1035, 16, 25, 8, own_colour, draw_tach_window, "Tachometer: thousands window"},
    {0x1036, 121, 19, 8, paint::dial_black, draw_tach_needle, "Tachometer: needle"},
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
static_assert(bitmaps[2].id == VSI_FACE_BITMAP && bitmaps[2].width == VSI_FACE_WIDTH_PX);
static_assert(bitmaps[3].id == VSI_NEEDLE_BITMAP && bitmaps[3].width == VSI_NEEDLE_WIDTH_PX &&
              bitmaps[3].height == VSI_NEEDLE_HEIGHT_PX);
static_assert(bitmaps[4].id == TACH_FACE_BITMAP && bitmaps[4].width == TACH_FACE_WIDTH_PX);
// Each drum's strip, then its window, the next id (tenths first).
constexpr std::uint32_t tach_strips[TACH_DRUM_COUNT] = {
    TACH_TENTHS_STRIP_BITMAP, TACH_HOURS_STRIP_BITMAP, TACH_TENS_STRIP_BITMAP,
    TACH_HUNDREDS_STRIP_BITMAP, TACH_THOUSANDS_STRIP_BITMAP};
constexpr bool tach_drums_valid() {
    for (std::size_t i = 0; i < TACH_DRUM_COUNT; ++i) {
        const BitmapEntry& strip = bitmaps[5 + 2 * i];
        const BitmapEntry& window = bitmaps[6 + 2 * i];
        if (strip.id != tach_strips[i] || window.id != strip.id + 1 ||
            strip.width != TACH_STRIP_WIDTH_PX || strip.height != TACH_STRIP_HEIGHT_PX ||
            window.width != TACH_WINDOW_WIDTH_PX || window.height != TACH_WINDOW_HEIGHT_PX)
            return false;
    }
    return true;
}
static_assert(tach_drums_valid());
static_assert(bitmaps[15].id == TACH_NEEDLE_BITMAP && bitmaps[15].width == TACH_NEEDLE_WIDTH_PX &&
              bitmaps[15].height == TACH_NEEDLE_HEIGHT_PX);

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
