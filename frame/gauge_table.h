// Orvane gauge table: the instruments a panel configuration can ask for, in table order.
#ifndef ORVANE_FRAME_GAUGE_TABLE_H
#define ORVANE_FRAME_GAUGE_TABLE_H

#include "host_interface.h"

// Slots of the gauge table, one per row of instruments.def and numbered as its rows say:
// the panel configuration's entry numbers. GAUGE_SLOT_COUNT counts the rows.
enum GAUGE_SLOT : UINT32 {
#define ORVANE_INSTRUMENT(slot, ID, name, header, source) GAUGE_##ID = slot,
#include "instruments.def"
    GAUGE_SLOT_COUNT = 0
#define ORVANE_INSTRUMENT(slot, ID, name, header, source) +1
#include "instruments.def"
};

typedef LINKAGE<GAUGE_SLOT_COUNT> MODULE_LINKAGE;

// One instrument of the gauge table: the slot it fills and its header.
struct GAUGE_TABLE_ROW {
    GAUGE_SLOT slot; // entry number
    GAUGEHDR* gauge; // its header
};

// Not constexpr: reaching one of these while building the table stops the compile.
void gauge_slot_beyond_the_table();
void gauge_slot_filled_twice();

// The linkage record with every row's gauge at its slot. A slot named twice, or a
// slot beyond the table, does not compile (the builder runs at compile time).
template <UINT32 row_count>
consteval MODULE_LINKAGE module_linkage(MODULE_ROUTINE init, MODULE_ROUTINE deinit,
                                        const GAUGE_TABLE_ROW (&rows)[row_count]) {
    MODULE_LINKAGE linkage{MODULE_ID, init, deinit, 0, 0, LINK_VERSION, {}};
    for (const GAUGE_TABLE_ROW& row : rows) {
        if (row.slot >= GAUGE_SLOT_COUNT) gauge_slot_beyond_the_table();
        if (linkage.gauge_header_ptr[row.slot] != nullptr) gauge_slot_filled_twice();
        linkage.gauge_header_ptr[row.slot] = row.gauge;
    }
    return linkage;
}

extern "C" MODULE_LINKAGE Linkage;

// The gauge headers, one per instrument.
#define ORVANE_INSTRUMENT(slot, ID, name, header, source) extern GAUGEHDR header;
#include "instruments.def"

#endif // ORVANE_FRAME_GAUGE_TABLE_H
