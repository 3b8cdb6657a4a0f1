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
#define ORVANE_INSTRUMENT(slot, ID, name, header, source) {GAUGE_##ID, &header},
#include "instruments.def"
};

constinit MODULE_LINKAGE Linkage = module_linkage(module_init, module_deinit, gauge_rows);

} // extern "C"

#if defined(_WIN32)
// The library entry point: succeeds for every reason and does nothing else.
extern "C" int __stdcall DllMain(void* /*module*/, UINT32 /*reason*/, void* /*reserved*/) {
    return 1;
}
#endif
