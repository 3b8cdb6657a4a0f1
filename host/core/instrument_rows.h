// Orvane panel host: the instruments of frame/instruments.def by their ID, for the host's
// tables of words that the list gives beside each instrument.
//
// USAGE
//   instrument::AIRSPEED.name   // "Airspeed"
//   instrument::AIRSPEED.slot   // GAUGE_AIRSPEED
//   slot_order(std::array{Slotted<Words>{instrument::CLOCK.slot, {...}}, ...})
//                               // the words in slot order, ties as they came
#ifndef ORVANE_HOST_INSTRUMENT_ROWS_H
#define ORVANE_HOST_INSTRUMENT_ROWS_H

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "frame/gauge_table.h"

namespace orvane::host {

// One instrument of the list.
struct InstrumentRow {
    GAUGE_SLOT slot;       // its gauge-table entry
    std::string_view name; // its gauge name
};

namespace instrument {
#define ORVANE_INSTRUMENT(slot, ID, name, header, source)                                          \
    inline constexpr InstrumentRow ID{GAUGE_##ID, name};
#include "frame/instruments.def"
} // namespace instrument

// A row of words and the slot of the instrument it is for.
template <typename Row> struct Slotted {
    GAUGE_SLOT slot; // the instrument's gauge-table entry
    Row row;         // the words
};

// The rows in slot order; rows of one slot keep the order they came in.
template <typename Row, std::size_t count>
constexpr std::array<Row, count> slot_order(const std::array<Slotted<Row>, count>& rows) {
    std::array<std::size_t, count> place{};
    for (std::size_t i = 0; i < count; ++i) place[i] = i;
    std::sort(place.begin(), place.end(), [&](std::size_t a, std::size_t b) {
        return rows[a].slot != rows[b].slot ? rows[a].slot < rows[b].slot : a < b;
    });
    std::array<Row, count> out{};
    for (std::size_t i = 0; i < count; ++i) out[i] = rows[place[i]].row;
    return out;
}

} // namespace orvane::host

#endif // ORVANE_HOST_INSTRUMENT_ROWS_H
