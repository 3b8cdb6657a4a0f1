// Orvane artwork: the bitmap table, one row per resource id, in id order.
#include "artwork/bitmap_table.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "artwork/cabin/clock.h"
#include "artwork/engine/engine_dials.h"
#include "artwork/engine/fuel_quantity.h"
#include "artwork/engine/tachometer.h"
#include "artwork/flight/airspeed.h"
#include "artwork/flight/altimeter.h"
#include "artwork/flight/attitude_indicator.h"
#include "artwork/flight/heading_indicator.h"
#include "artwork/flight/turn_coordinator.h"
#include "artwork/flight/vertical_speed.h"
#include "artwork/nav/vor1.h"
#include "artwork/nav/whiskey_compass.h"
#include "artwork/palette.h"
#include "dial/bmp.h"
#include "gauges/cabin/clock.h"
#include "gauges/engine/ammeter.h"
#include "gauges/engine/ch_temperature.h"
#include "gauges/engine/fuel_flow.h"
#include "gauges/engine/fuel_quantity.h"
#include "gauges/engine/oil_pressure.h"
#include "gauges/engine/oil_temperature.h"
#include "gauges/engine/suction.h"
#include "gauges/engine/tachometer.h"
#include "gauges/flight/airspeed.h"
#include "gauges/flight/altimeter.h"
#include "gauges/flight/attitude_indicator.h"
#include "gauges/flight/heading_indicator.h"
#include "gauges/flight/turn_coordinator.h"
#include "gauges/flight/vertical_speed.h"
#include "gauges/nav/vor1.h"
#include "gauges/nav/whiskey_compass.h"

namespace orvane::artwork {

namespace {

// ORDER: ascending ids. The build reads the ids from the lines that open with "    {0x".
constexpr BitmapEntry bitmaps[] = {
    {0x1000, 250, 250, 8, own_colour, draw_airspeed_face, "Airspeed: face"},
    {0x1001, 136, 12, 8, paint::dial_black, draw_airspeed_needle, "Airspeed: needle"},
    {0x1002, 250, 250, 8, own_colour, draw_attitude_indicator_case, "Attitude Indicator: case"},
    {0x1003, 250, 250, 8, ring_matte, draw_attitude_indicator_ring,
     "Attitude Indicator: bank ring"},
    {0x1004, 250, 250, 8, own_colour, draw_attitude_indicator_ring_mask,
     "Attitude Indicator: ring mask"},
    {0x1005, 250, 400, 8, own_colour, draw_attitude_indicator_card,
     "Attitude Indicator: horizon card"},
    {0x1006, 250, 250, 8, own_colour, draw_attitude_indicator_card_mask,
     "Attitude Indicator: card mask"},
    {0x1007, 142, 86, 8, own_colour, draw_attitude_indicator_bar,
     "Attitude Indicator: aircraft bar"},
    {0x1008, 250, 250, 8, own_colour, draw_attitude_indicator_pedestal,
     "Attitude Indicator: pedestal"},
    {0x1009, 15, 15, 8, own_colour, draw_attitude_indicator_pointer,
     "Attitude Indicator: bank pointer"},
    {0x1010, 250, 270, 8, own_colour, draw_altimeter_face, "Altimeter: face"},
    {0x1011, 34, 460, 8, own_colour, draw_altimeter_drum, "Altimeter: pressure-setting strip"},
    {0x1012, 41, 47, 8, own_colour, draw_altimeter_window, "Altimeter: drum window"},
    {0x1013, 50, 4, 8, altimeter_grey, draw_altimeter_pointer, "Altimeter: ten-thousands pointer"},
    {0x1014, 108, 18, 8, altimeter_grey, draw_altimeter_thousands, "Altimeter: thousands hand"},
    {0x1015, 146, 12, 8, altimeter_grey, draw_altimeter_hundreds, "Altimeter: hundreds hand"},
    {0x1016, 250, 250, 8, own_colour, draw_heading_indicator_face, "Heading Indicator: face"},
    {0x1017, 250, 250, 8, heading_face_grey, draw_heading_indicator_card,
     "Heading Indicator: compass card"},
    {0x1018, 250, 250, 8, own_colour, draw_heading_indicator_mask, "Heading Indicator: card mask"},
    {0x1019, 250, 250, 8, own_colour, draw_turn_coordinator_face, "Turn Coordinator: face"},
    {0x1020, 22, 27, 8, ball_matte, draw_turn_coordinator_ball, "Turn Coordinator: ball"},
    {0x1021, 166, 37, 8, aircraft_matte, draw_turn_coordinator_aircraft,
     "Turn Coordinator: aircraft"},
    {0x1022, 250, 250, 8, own_colour, draw_turn_coordinator_aircraft_mask,
     "Turn Coordinator: aircraft mask"},
    {0x1023, 250, 250, 8, own_colour, draw_vertical_speed_face, "Vertical Speed: face"},
    {0x1024, 144, 12, 8, paint::dial_black, draw_vertical_speed_needle, "Vertical Speed: needle"},
    {0x1025, 250, 250, 8, own_colour, draw_tachometer_face, "Tachometer: face"},
    {0x1026, 16, 264, 8, own_colour, draw_tachometer_tenths_strip, "Tachometer: tenths drum"},
    {0x1027, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: tenths window"},
    {0x1028, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: hours drum"},
    {0x1029, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: hours window"},
    {0x1030, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: tens drum"},
    {0x1031, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: tens window"},
    {0x1032, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: hundreds drum"},
    {0x1033, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: hundreds window"},
    {0x1034, 16, 264, 8, own_colour, draw_tachometer_hours_strip, "Tachometer: thousands drum"},
    {0x1035, 16, 25, 8, own_colour, draw_tachometer_window, "Tachometer: thousands window"},
    {0x1036, 121, 19, 8, paint::dial_black, draw_tachometer_needle, "Tachometer: needle"},
    {0x1037, 150, 150, 8, own_colour, draw_suction_face, "Suction: face"},
    {0x1038, 73, 11, 8, paint::dial_black, draw_suction_needle, "Suction: needle"},
    {0x1039, 150, 150, 8, own_colour, draw_oil_temperature_face, "Oil Temperature: face"},
    {0x1040, 96, 14, 8, paint::dial_black, draw_oil_temperature_needle, "Oil Temperature: needle"},
    {0x1041, 150, 150, 8, own_colour, draw_oil_pressure_face, "Oil Pressure: face"},
    {0x1042, 95, 13, 8, paint::dial_black, draw_oil_pressure_needle, "Oil Pressure: needle"},
    {0x1043, 150, 150, 8, own_colour, draw_ch_temperature_face, "CH Temperature: face"},
    {0x1044, 95, 13, 8, paint::dial_black, draw_oil_pressure_needle, "CH Temperature: needle"},
    {0x1045, 150, 150, 8, own_colour, draw_ammeter_face, "Ammeter: face"},
    {0x1046, 79, 11, 8, paint::dial_black, draw_ammeter_needle, "Ammeter: needle"},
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
    {0x1057, 250, 250, 8, own_colour, draw_whiskey_compass_face, "Whiskey Compass: housing"},
    {0x1058, 1148, 50, 8, own_colour, draw_whiskey_compass_card, "Whiskey Compass: card strip"},
    {0x1059, 166, 50, 8, own_colour, draw_whiskey_compass_window, "Whiskey Compass: card window"},
    {0x1060, 150, 150, 8, own_colour, draw_clock_face, "Clock: face"},
    {0x1061, 47, 9, 8, paint::dial_black, draw_clock_hour_hand, "Clock: hour hand"},
    {0x1062, 61, 9, 8, paint::dial_black, draw_clock_minute_hand, "Clock: minute hand"},
    {0x1063, 83, 7, 8, paint::dial_black, draw_clock_second_hand, "Clock: second hand"},
    {0x1064, 150, 150, 8, own_colour, draw_fuel_quantity_face, "Fuel Quantity: face"},
    {0x1065, 83, 10, 8, paint::dial_black, draw_fuel_quantity_needle, "Fuel Quantity: needle"},
    {0x1066, 150, 150, 8, own_colour, draw_fuel_quantity_cover, "Fuel Quantity: cover plate"},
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

static_assert(std::size(bitmaps) == 69, "one row for each of the module's 69 bitmaps");
static_assert(ids_valid(), "ids ascend within 0x1000..0x1068, last hex digit 0..9");
static_assert(depths_valid(), "every bitmap is 8-bit but 0x1051, which is 24-bit");
// Whether the table has a row for `id` of that size (0: any width or height).
constexpr bool has_row(std::uint32_t id, int width, int height = 0) {
    return std::any_of(std::begin(bitmaps), std::end(bitmaps), [=](const BitmapEntry& b) {
        return b.id == id && (width == 0 || b.width == width) &&
               (height == 0 || b.height == height);
    });
}
static_assert(has_row(AIRSPEED_FACE_BITMAP, AIRSPEED_FACE_WIDTH_PX) &&
              has_row(AIRSPEED_NEEDLE_BITMAP, 0));
static_assert(has_row(ALTIMETER_FACE_BITMAP, ALTIMETER_FACE_WIDTH_PX, ALTIMETER_FACE_HEIGHT_PX) &&
              has_row(ALTIMETER_DRUM_BITMAP, ALTIMETER_DRUM_WIDTH_PX, ALTIMETER_DRUM_HEIGHT_PX) &&
              has_row(ALTIMETER_WINDOW_BITMAP, ALTIMETER_WINDOW_WIDTH_PX,
                      ALTIMETER_WINDOW_HEIGHT_PX) &&
              has_row(ALTIMETER_TEN_THOUSANDS_BITMAP, 0) &&
              has_row(ALTIMETER_THOUSANDS_BITMAP, 0) && has_row(ALTIMETER_HUNDREDS_BITMAP, 0));
static_assert(has_row(HEADING_FACE_BITMAP, HEADING_FACE_WIDTH_PX) &&
              has_row(HEADING_CARD_BITMAP, HEADING_CARD_SIZE_PX, HEADING_CARD_SIZE_PX) &&
              has_row(HEADING_MASK_BITMAP, HEADING_CARD_SIZE_PX));
static_assert(has_row(CLOCK_FACE_BITMAP, CLOCK_FACE_WIDTH_PX) &&
              has_row(CLOCK_HOUR_HAND_BITMAP, 0) && has_row(CLOCK_MINUTE_HAND_BITMAP, 0) &&
              has_row(CLOCK_SECOND_HAND_BITMAP, 0));
static_assert(has_row(FUEL_FACE_BITMAP, FUEL_FACE_WIDTH_PX) &&
              has_row(FUEL_NEEDLE_BITMAP, FUEL_NEEDLE_WIDTH_PX) &&
              has_row(FUEL_COVER_BITMAP, FUEL_FACE_WIDTH_PX));
static_assert(has_row(VSI_FACE_BITMAP, VSI_FACE_WIDTH_PX) &&
              has_row(VSI_NEEDLE_BITMAP, VSI_NEEDLE_WIDTH_PX, VSI_NEEDLE_HEIGHT_PX));
static_assert(has_row(TACH_FACE_BITMAP, TACH_FACE_WIDTH_PX) &&
              has_row(TACH_NEEDLE_BITMAP, TACH_NEEDLE_WIDTH_PX, TACH_NEEDLE_HEIGHT_PX));
// Each drum's strip, then its window, the next id (tenths first).
constexpr std::uint32_t tach_strips[TACH_DRUM_COUNT] = {
    TACH_TENTHS_STRIP_BITMAP, TACH_HOURS_STRIP_BITMAP, TACH_TENS_STRIP_BITMAP,
    TACH_HUNDREDS_STRIP_BITMAP, TACH_THOUSANDS_STRIP_BITMAP};
constexpr bool tach_drums_valid() {
    for (const std::uint32_t strip : tach_strips) {
        if (!has_row(strip, TACH_STRIP_WIDTH_PX, TACH_STRIP_HEIGHT_PX) ||
            !has_row(strip + 1, TACH_WINDOW_WIDTH_PX, TACH_WINDOW_HEIGHT_PX))
            return false;
    }
    return true;
}
static_assert(tach_drums_valid());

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
static_assert(engine_row(OIL_TEMP_NEEDLE_BITMAP).draw == draw_oil_temperature_needle);
static_assert(engine_row(OIL_PRESS_FACE_BITMAP).width == OIL_PRESS_FACE_WIDTH_PX);
static_assert(engine_row(OIL_PRESS_NEEDLE_BITMAP).draw == draw_oil_pressure_needle);
static_assert(engine_row(CHT_FACE_BITMAP).width == CHT_FACE_WIDTH_PX);
static_assert(engine_row(CHT_NEEDLE_BITMAP).draw == draw_oil_pressure_needle,
              "the cylinder head temperature needle is the oil pressure needle's picture");
static_assert(engine_row(AMMETER_FACE_BITMAP).width == AMMETER_FACE_WIDTH_PX);
static_assert(engine_row(AMMETER_NEEDLE_BITMAP).draw == draw_ammeter_needle);
static_assert(engine_row(FUEL_FLOW_FACE_BITMAP).width == FUEL_FLOW_FACE_WIDTH_PX);
static_assert(engine_row(FUEL_FLOW_NEEDLE_BITMAP).draw == draw_fuel_flow_needle);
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
        std::snprintf(line, sizeof line, "0x%04X BITMAP \"%s\" // %s, %d x %d\n",
                      static_cast<unsigned>(b.id), dial::bitmap_file_name(b.id).c_str(), b.name,
                      b.width, b.height);
        rc += line;
    }
    return rc;
}

} // namespace orvane::artwork
