// Orvane service tables: a host's PANELS with an answer in every slot, for the hosts and
// the test hosts (the module itself never includes this).
//
// USAGE
//   struct Counter { static void called(UINT32 offset); };   offset as on 32-bit: 4 x slot
//   PANELS table = answering_service_table<Counter>();
//   table.lookup_var = my_lookup_var;                         then the services served
//   Every slot of the table answers 0 (0.0 for a FLOAT64 service, nothing for a void one)
//   and reports its offset to Counter::called. A service of record_layout.def answers
//   with its own type, so it pops its own argument words; a slot that has no row there
//   pops none, since what a caller would push there is unknown. No slot is ever null, so
//   a module calling an offset the host does not serve reaches a counted answer, never
//   address 0.
#ifndef ORVANE_FRAME_SERVICE_TABLE_H
#define ORVANE_FRAME_SERVICE_TABLE_H

#include <cstddef>
#include <cstring>
#include <utility>

#include "host_interface.h"

namespace orvane_service_table {

// The answer at `offset`, typed as the slot's member: counts, then answers 0.
template <typename Sink, UINT32 offset, typename R, typename... A> R FSAPI answer(A...) {
    Sink::called(offset);
    return R();
}

// The answer at `offset` with the type of `member`.
template <typename Sink, UINT32 offset, typename R, typename... A>
auto answer_like(R(FSAPI*)(A...) /*member*/) -> R(FSAPI*)(A...) {
    return answer<Sink, offset, R, A...>;
}

// Every slot: the answer of its offset, popping nothing.
template <typename Sink, std::size_t... slot>
void fill_slots(PANELS& table, std::index_sequence<slot...> /*slots*/) {
    const SERVICE_SLOT slots[] = {answer<Sink, static_cast<UINT32>(slot * 4), UINT32>...};
    static_assert(sizeof slots == sizeof table);
    std::memcpy(static_cast<void*>(&table), slots, sizeof slots);
}

} // namespace orvane_service_table

// A service table whose every slot answers 0 and reports its offset to Sink::called.
template <typename Sink> PANELS answering_service_table() {
    PANELS table;
    orvane_service_table::fill_slots<Sink>(table, std::make_index_sequence<service_slot_count>());
#define ORVANE_SERVICE(service, offset, words, evidence)                                           \
    table.service = orvane_service_table::answer_like<Sink, offset>(table.service);
#include "record_layout.def"
    return table;
}

// The 32-bit offset of a PANELS member, on any build: its slot times 4.
#define ORVANE_SERVICE_OFFSET(service)                                                             \
    static_cast<UINT32>(offsetof(PANELS, service) / sizeof(SERVICE_SLOT) * 4)

#endif // ORVANE_FRAME_SERVICE_TABLE_H
