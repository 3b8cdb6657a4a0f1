// Orvane module linkage: the two exported records, the library entry point and the
// module routines. Nothing here runs at load: every record is compile-time data.
#include "gauge_table.h"
#include "panels.h"

static void FSAPI module_init() {}
static void FSAPI module_deinit() {}

extern "C" {

// Written by the host with its PANELS table before any routine is called.
constinit IMPORT_TABLE ImportTable = {
    {PANELS_ENTRY_ID, nullptr},
    {0, nullptr},
};

// Each instrument by its slot, one row per instrument in any order; a slot no row
// names stays null, and the entry after the last slot is always the closing null.
constexpr GAUGE_TABLE_ROW gauge_rows[] = {
    {GAUGE_AIRSPEED, &airspeed_gauge},
    {GAUGE_ATTITUDE_INDICATOR, &attitude_gauge},
    {GAUGE_ALTIMETER, &altimeter_gauge},
    {GAUGE_HEADING_INDICATOR, &heading_gauge},
    {GAUGE_TURN_COORDINATOR, &turn_coordinator_gauge},
    {GAUGE_VERTICAL_SPEED, &vsi_gauge},
    {GAUGE_TACHOMETER, &tach_gauge},
    {GAUGE_SUCTION, &suction_gauge},
    {GAUGE_OIL_TEMPERATURE, &oil_temp_gauge},
    {GAUGE_OIL_PRESSURE, &oil_press_gauge},
    {GAUGE_CH_TEMPERATURE, &cht_gauge},
    {GAUGE_AMMETER, &ammeter_gauge},
    {GAUGE_VOR1, &vor1_gauge},
    {GAUGE_WHISKEY_COMPASS, &compass_gauge},
    {GAUGE_CLOCK, &clock_gauge},
    {GAUGE_LEFT_FUEL_QUANTITY, &fuel_left_gauge},
    {GAUGE_RIGHT_FUEL_QUANTITY, &fuel_right_gauge},
    {GAUGE_FUEL_FLOW, &fuel_flow_gauge},
};

constinit MODULE_LINKAGE Linkage = module_linkage(module_init, module_deinit, gauge_rows);

} // extern "C"

#if defined(_WIN32)
// The library entry point: succeeds for every reason and does nothing else.
extern "C" int __stdcall DllMain(void* /*module*/, UINT32 /*reason*/, void* /*reserved*/) {
    return 1;
}
#endif
