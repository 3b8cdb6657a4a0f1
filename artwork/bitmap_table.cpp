// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/attitude_art.h"
#include "artwork/flight_art.h"
#include "artwork/palette.h"
#include "artwork/turn_coordinator_art.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/attitude.h"
#include "gauges/flight/turn_coordinator.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
    {0x1002, 250, 250, 8, own_colour, draw_attitude_case, "Attitude Indicator: case"},
    {0x1003, 250, 250, 8, ring_matte, draw_attitude_ring, "Attitude Indicator: bank ring"},
    {0x1004, 250, 250, 8, own_colour, draw_attitude_ring_mask, "Attitude Indicator: ring mask"},
    {0x1005, 250, 400, 8, own_colour, draw_attitude_card, "Attitude Indicator: horizon card"},
    {0x1006, 250, 250, 8, own_colour, draw_attitude_card_mask, "Attitude Indicator: card mask"},
    {0x1007, 142, 86, 8, own_colour, draw_attitude_bar, "Attitude Indicator: aircraft bar"},
    {0x1008, 250, 250, 8, own_colour, draw_attitude_pedestal, "Attitude Indicator: pedestal"},
    {0x1009, 15, 15, 8, own_colour, draw_attitude_pointer, "Attitude Indicator: bank pointer"},
    {0x1019, 250, 250, 8, own_colour, draw_turn_face, "Turn Coordinator: face"},
    {0x1020, 22, 27, 8, ball_matte, draw_turn_ball, "Turn Coordinator: ball"},
    {0x1021, 166, 37, 8, aircraft_matte, draw_turn_aircraft, "Turn Coordinator: aircraft"},
    {0x1022, 250, 250, 8, own_colour, draw_turn_aircraft_mask, "Turn Coordinator: aircraft mask"},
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
// The attitude indicator's and turn coordinator's rows, found by id wherever they stand.
constexpr auto attitude_turn_row_is = [](std::uint32_t id, int width, int height) {
    return std::any_of(std::begin(bitmaps), std::end(bitmaps), [=](const BitmapEntry& b) {
        return b.id == id && b.width == width && b.height == height;
    });
};
static_assert(attitude_turn_row_is(ATTITUDE_CASE_BITMAP, ATTITUDE_FACE_WIDTH_PX, 250));
static_assert(attitude_turn_row_is(ATTITUDE_RING_BITMAP, 250, 250));
static_assert(attitude_turn_row_is(ATTITUDE_RING_MASK_BITMAP, 250, 250));
static_assert(attitude_turn_row_is(ATTITUDE_CARD_BITMAP, 250, ATTITUDE_CARD_HEIGHT_PX));
static_assert(attitude_turn_row_is(ATTITUDE_CARD_MASK_BITMAP, 250, 250));
static_assert(attitude_turn_row_is(ATTITUDE_BAR_BITMAP, ATTITUDE_BAR_WIDTH_PX,
                                   ATTITUDE_BAR_HEIGHT_PX));
static_assert(attitude_turn_row_is(ATTITUDE_PEDESTAL_BITMAP, 250, 250));
static_assert(attitude_turn_row_is(ATTITUDE_POINTER_BITMAP, ATTITUDE_POINTER_SIZE_PX,
                                   ATTITUDE_POINTER_SIZE_PX));
static_assert(attitude_turn_row_is(TURN_FACE_BITMAP, TURN_FACE_WIDTH_PX, 250));
static_assert(attitude_turn_row_is(TURN_BALL_BITMAP, TURN_BALL_WIDTH_PX, TURN_BALL_HEIGHT_PX));
static_assert(attitude_turn_row_is(TURN_AIRCRAFT_BITMAP, TURN_AIRCRAFT_WIDTH_PX,
                                   TURN_AIRCRAFT_HEIGHT_PX));
static_assert(attitude_turn_row_is(TURN_AIRCRAFT_MASK_BITMAP, 250, 250));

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
