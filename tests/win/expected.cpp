// Orvane Windows checks: the instruments gathered by gauge-table slot, and the version
// record's strings.
#include "expected.h"

namespace {

// ORDER: gauge-table slots (GAUGE_SLOT).
const EXPECTED_GAUGE* const gauges_by_slot[] = {
    &expected_airspeed,            // 0
    &expected_attitude,            // 1
    &expected_altimeter,           // 2
    &expected_heading,             // 3
    &expected_turn_coordinator,    // 4
    &expected_vertical_speed,      // 5
    &expected_tachometer,          // 6
    &expected_suction,             // 7
    &expected_oil_temperature,     // 8
    &expected_oil_pressure,        // 9
    &expected_ch_temperature,      // 10
    &expected_ammeter,             // 11
    &expected_vor1,                // 12
    &expected_whiskey_compass,     // 13
    &expected_clock,               // 14
    &expected_left_fuel_quantity,  // 15
    &expected_right_fuel_quantity, // 16
    &expected_fuel_flow,           // 17
};
static_assert(COUNT_OF(gauges_by_slot) == GAUGE_SLOT_COUNT);

} // namespace

const EXPECTED_GAUGE& expected_gauge(UINT32 slot) { return *gauges_by_slot[slot]; }

const EXPECTED_VERSION expected_version = {1, 1, 0, 0};

const EXPECTED_VERSION_STRING expected_version_strings[] = {
    {"FileDescription", "Flight Simulator 2004 Gauge"},
    {"FileVersion", "1.1.0"},
    {"ProductVersion", "1.1.0"},
    {"ProductName", "Orvane"},
    {"OriginalFilename", "Orvane.gau"},
    {"LegalCopyright", "Copyright (c) 2026 The Orvane authors"}, // as LICENSE says
};
const unsigned expected_version_string_count = COUNT_OF(expected_version_strings);
static_assert(COUNT_OF(expected_version_strings) == 6);
