// Orvane Windows checks: the instruments gathered by gauge-table slot, and the version
// record's strings.
#include "expected.h"

namespace {

// Each row's record at its slot; a slot no row fills stays null.
struct GAUGES_BY_SLOT {
    const EXPECTED_GAUGE* gauge[GAUGE_SLOT_COUNT]; // ORDER: GAUGE_SLOT
};
constexpr GAUGES_BY_SLOT gauges_by_slot = [] {
    GAUGES_BY_SLOT table{};
#define ORVANE_INSTRUMENT(slot, ID, name, header, source)                                          \
    table.gauge[GAUGE_##ID] = &expected_##header;
#include "frame/instruments.def"
    return table;
}();

} // namespace

const EXPECTED_GAUGE& expected_gauge(UINT32 slot) { return *gauges_by_slot.gauge[slot]; }

unsigned expected_bitmap_count() {
    unsigned count = 0;
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot)
        count += expected_gauge(slot).bitmap_count;
    return count;
}

const EXPECTED_VERSION expected_version = {1, 2, 0, 0};

const EXPECTED_VERSION_STRING expected_version_strings[] = {
    {"FileDescription", "Flight Simulator 2004 Gauge"},
    {"FileVersion", "1.2.0"},
    {"ProductVersion", "1.2.0"},
    {"ProductName", "Orvane"},
    {"OriginalFilename", "Orvane.gau"},
    {"LegalCopyright", "Copyright (c) 2026 The Orvane authors"}, // as LICENSE says
};
const unsigned expected_version_string_count = COUNT_OF(expected_version_strings);
static_assert(COUNT_OF(expected_version_strings) == 6);
