// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/engine_art.h"
#include "artwork/flight_art.h"
#include "artwork/palette.h"
#include "gauges/engine/ammeter.h"
#include "gauges/engine/cht.h"
#include "gauges/engine/fuel_flow.h"
#include "gauges/engine/oil_pressure.h"
#include "gauges/engine/oil_temperature.h"
#include "gauges/engine/suction.h"
#include "gauges/flight/airspeed.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
    {0x1037, 150, 150, 8, own_colour, draw_suction_face, "Suction: face"},
    {0x1038, 73, 11, 8, paint::dial_black, draw_suction_needle, "Suction: needle"},
    {0x1039, 150, 150, 8, own_colour, draw_oil_temp_face, "Oil Temperature: face"},
    {0x1040, 96, 14, 8, paint::dial_black, draw_oil_temp_needle, "Oil Temperature: needle"},
    {0x1041, 150, 150, 8, own_colour, draw_oil_press_face, "Oil Pressure: face"},
    {0x1042, 95, 13, 8, paint::dial_black, draw_oil_press_needle, "Oil Pressure: needle"},
    {0x1043, 150, 150, 8, own_colour, draw_cht_face, "CH Temperature: face"},
    {0x1044, 95, 13, 8, paint::dial_black, draw_oil_press_needle, "CH Temperature: needle"},
    {0x1045, 150, 150, 8, own_colour, draw_ammeter_face, "Ammeter: face"},
    {0x1046, 79, 11, 8, paint::dial_black, draw_ammeter_needle, "Ammeter: needle"},
    {0x1067, 250, 250, 8, own_colour, draw_fuel_flow_face, "Fuel Flow: face"},
    {0x1068, 109, 12, 8, paint::dial_black, draw_fuel_flow_needle, "Fuel Flow: needle"},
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
// The engine instruments' rows, found by id wherever they stand; an id with no row does
// not compile.
constexpr const BitmapEntry& engine_row(std::uint32_t id) {
    for (const BitmapEntry& b : bitmaps) {
        if (b.id == id) return b;
    }
    throw "no bitmap row with this id";
}
static_assert(engine_row(SUCTION_FACE_BITMAP).width == SUCTION_FACE_WIDTH_PX);
static_assert(engine_row(SUCTION_NEEDLE_BITMAP).draw == draw_suction_needle);
static_assert(engine_row(OIL_TEMP_FACE_BITMAP).width == OIL_TEMP_FACE_WIDTH_PX);
static_assert(engine_row(OIL_TEMP_NEEDLE_BITMAP).draw == draw_oil_temp_needle);
static_assert(engine_row(OIL_PRESS_FACE_BITMAP).width == OIL_PRESS_FACE_WIDTH_PX);
static_assert(engine_row(OIL_PRESS_NEEDLE_BITMAP).draw == draw_oil_press_needle);
static_assert(engine_row(CHT_FACE_BITMAP).width == CHT_FACE_WIDTH_PX);
static_assert(engine_row(CHT_NEEDLE_BITMAP).draw == draw_oil_press_needle,
              "the cylinder head temperature needle is the oil pressure needle's picture");
static_assert(engine_row(AMMETER_FACE_BITMAP).width == AMMETER_FACE_WIDTH_PX);
static_assert(engine_row(AMMETER_NEEDLE_BITMAP).draw == draw_ammeter_needle);
static_assert(engine_row(FUEL_FLOW_FACE_BITMAP).width == FUEL_FLOW_FACE_WIDTH_PX);
static_assert(engine_row(FUEL_FLOW_NEEDLE_BITMAP).draw == draw_fuel_flow_needle);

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
