// Orvane gauge table: the instruments a panel configuration can ask for, in table order.
#ifndef ORVANE_FRAME_GAUGE_TABLE_H
#define ORVANE_FRAME_GAUGE_TABLE_H

#include "host_interface.h"

// Slots of the gauge table. ORDER: the panel configuration's entry numbers.
enum GAUGE_SLOT : UINT32 {
    GAUGE_AIRSPEED,            // "Airspeed"
    GAUGE_ATTITUDE_INDICATOR,  // "Attitude Indicator"
    GAUGE_ALTIMETER,           // "Altimeter"
    GAUGE_HEADING_INDICATOR,   // "Heading Indicator"
    GAUGE_TURN_COORDINATOR,    // "Turn Coordinator"
    GAUGE_VERTICAL_SPEED,      // "Vertical Speed"
    GAUGE_TACHOMETER,          // "Tachometer"
    GAUGE_SUCTION,             // "Suction"
    GAUGE_OIL_TEMPERATURE,     // "Oil Temperature"
    GAUGE_OIL_PRESSURE,        // "Oil Pressure"
    GAUGE_CH_TEMPERATURE,      // "CH Temperature"
    GAUGE_AMMETER,             // "Ammeter"
    GAUGE_VOR1,                // "VOR1"
    GAUGE_WHISKEY_COMPASS,     // "Whiskey Compass"
    GAUGE_CLOCK,               // "Clock"
    GAUGE_LEFT_FUEL_QUANTITY,  // "Left Fuel Quantity"
    GAUGE_RIGHT_FUEL_QUANTITY, // "Right Fuel Quantity"
    GAUGE_FUEL_FLOW,           // "Fuel Flow"
    GAUGE_SLOT_COUNT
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

// The gauge headers, one per instrument unit. ORDER: GAUGE_SLOT.
extern GAUGEHDR airspeed_gauge;
extern GAUGEHDR attitude_gauge;
extern GAUGEHDR altimeter_gauge;
extern GAUGEHDR heading_gauge;
extern GAUGEHDR turn_coordinator_gauge;
extern GAUGEHDR vsi_gauge;
extern GAUGEHDR tach_gauge;
extern GAUGEHDR suction_gauge;
extern GAUGEHDR oil_temp_gauge;
extern GAUGEHDR oil_press_gauge;
extern GAUGEHDR cht_gauge;
extern GAUGEHDR ammeter_gauge;
extern GAUGEHDR vor1_gauge;
extern GAUGEHDR compass_gauge;
extern GAUGEHDR clock_gauge;
extern GAUGEHDR fuel_left_gauge;
extern GAUGEHDR fuel_right_gauge;
extern GAUGEHDR fuel_flow_gauge;

#endif // ORVANE_FRAME_GAUGE_TABLE_H
