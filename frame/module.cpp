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

// ORDER: GAUGE_SLOT; a null entry ends the table after the last instrument.
constinit MODULE_LINKAGE Linkage = {
    MODULE_ID,
    module_init,
    module_deinit,
    0,
    0,
    LINK_VERSION,
    {
        &airspeed_gauge, // GAUGE_AIRSPEED
        nullptr,         // end of table
    },
};

} // extern "C"

#if defined(_WIN32)
// The library entry point: succeeds for every reason and does nothing else.
extern "C" int __stdcall DllMain(void* /*module*/, UINT32 /*reason*/, void* /*reserved*/) {
    return 1;
}
#endif
