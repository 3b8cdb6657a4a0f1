// Orvane Windows checks: the expected contents of Orvane.gau, instrument by instrument.
#include "expected.h"

#define COUNT_OF(table) static_cast<unsigned>(sizeof(table) / sizeof((table)[0]))

// ORDER: gauge-table slots; the entry after the last row must be null.
const EXPECTED_GAUGE expected_gauges[] = {
    {"Airspeed", 250, 2, 2},
};
const unsigned expected_gauge_count = COUNT_OF(expected_gauges);

namespace {

const EXPECTED_FAILURE airspeed_failures[] = {
    {FAIL_PANEL, FAIL_ACTION_ZERO},
    {FAIL_AIRSPEED, FAIL_ACTION_ZERO},
};

// Needle tip points in miles per hour, stored order.
const NONLINEARITY airspeed_table[] = {
    {{125, 29}, 0.0, 0.0},   {{162, 36}, 30.0, 0.0},  {{182, 48}, 40.0, 0.0},
    {{216, 98}, 60.0, 0.0},  {{208, 171}, 80.0, 0.0}, {{144, 218}, 100.0, 0.0},
    {{59, 194}, 120.0, 0.0}, {{30, 115}, 140.0, 0.0}, {{79, 40}, 160.0, 0.0},
};
static_assert(COUNT_OF(airspeed_table) == 9);

constexpr FLOAT64 mph_per_kt = 1.1507;

} // namespace

// ORDER: gauge slot, then depth.
const EXPECTED_ELEMENT expected_elements[] = {
    {0, 0, ELEMENT_TYPE_STATIC_IMAGE, 0x1000, {0, 0}, {0, 0}, nullptr, 0},
    {0,
     1,
     ELEMENT_TYPE_NEEDLE,
     0x1001,
     {125, 125},
     {33, 6},
     airspeed_failures,
     COUNT_OF(airspeed_failures)},
};
const unsigned expected_element_count = COUNT_OF(expected_elements);

const EXPECTED_NEEDLE expected_needles[] = {
    {0, 1, VAR_AIRSPEED, airspeed_table, COUNT_OF(airspeed_table)},
};
const unsigned expected_needle_count = COUNT_OF(expected_needles);

// ORDER: gauge slot, then list order.
const EXPECTED_MOUSE expected_mouse[] = {
    {0, MOUSE_RECT_PARENT, {0, 0, 0, 0}, CURSOR_NONE, 0, 0, false},
    {0, MOUSE_RECT_USER, {0, 0, 0, 0}, CURSOR_NONE, 0x333a, 0, false},
    {0, MOUSE_RECT_END_PARENT, {0, 0, 0, 0}, 0, 0, 0, false},
    {0, MOUSE_RECT_EOL, {0, 0, 0, 0}, 0, 0, 0, false},
};
const unsigned expected_mouse_count = COUNT_OF(expected_mouse);

// Knots in, miles per hour out, clamped to the dial; NaN passes unchanged (a NaN
// output is compared as "is NaN", every other bit for bit).
const EXPECTED_READING expected_readings[] = {
    {0, 1, VAR_AIRSPEED, 0.0, 0.0},
    {0, 1, VAR_AIRSPEED, 100.0, 100.0 * mph_per_kt},
    {0, 1, VAR_AIRSPEED, 139.0, 139.0 * mph_per_kt},
    {0, 1, VAR_AIRSPEED, 140.0, 160.0},
    {0, 1, VAR_AIRSPEED, 1.0e9, 160.0},
    {0, 1, VAR_AIRSPEED, -5.0, 0.0},
    {0, 1, VAR_AIRSPEED, __builtin_nan(""), __builtin_nan("")},
};
const unsigned expected_reading_count = COUNT_OF(expected_readings);

// ORDER: ascending id.
const EXPECTED_BITMAP expected_bitmaps[] = {
    {0x1000, 250, 250, 8, "Airspeed face"},
    {0x1001, 136, 12, 8, "Airspeed needle"},
};
const unsigned expected_bitmap_count = COUNT_OF(expected_bitmaps);

const EXPECTED_VERSION_STRING expected_version_strings[] = {
    {"FileDescription", "Flight Simulator 2004 Gauge"},
    {"FileVersion", "1.0.0"},
    {"ProductVersion", "1.0.0"},
    {"ProductName", "Orvane"},
    {"OriginalFilename", "Orvane.gau"},
};
const unsigned expected_version_string_count = COUNT_OF(expected_version_strings);
