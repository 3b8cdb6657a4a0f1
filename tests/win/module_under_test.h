// Orvane Windows checks: the loaded Orvane.gau and the check groups run against it.
//
// USAGE
//   orvane_win_test <path of Orvane.gau> <bitmap folder>
//   main() loads the library, fills a LOADED_MODULE and runs the groups in order:
//   image, records, behaviour, resources. Records come before behaviour, which
//   changes image flags; behaviour leaves every flag as loaded.
#ifndef ORVANE_TESTS_WIN_MODULE_UNDER_TEST_H
#define ORVANE_TESTS_WIN_MODULE_UNDER_TEST_H

// The module's records first, read before <windows.h> defines its macros.
#include "frame/gauge_table.h"

#define NOMINMAX
#include <windows.h>

// The library as loaded, with its two exports.
struct LOADED_MODULE {
    HMODULE handle;             // LoadLibrary result
    IMPORT_TABLE* import_table; // exported ImportTable
    MODULE_LINKAGE* linkage;    // exported Linkage
    const char* bitmap_dir;     // folder of the generated NNNN.bmp files
};

void check_image(const LOADED_MODULE& module);
void check_records(const LOADED_MODULE& module);
void check_behaviour(const LOADED_MODULE& module);
void check_resources(const LOADED_MODULE& module);
// The recording host's service table: every slot answers and pops its own words.
void check_services();

// Gauge-table entry `slot`, or null.
GAUGEHDR* gauge_at(const LOADED_MODULE& module, UINT32 slot);

// The element at `depth` of a gauge's chain, or null.
ELEMENT_HEADER* element_at(const LOADED_MODULE& module, UINT32 slot, UINT32 depth);

// Whether the library carries a bitmap resource with this id.
bool has_bitmap(const LOADED_MODULE& module, UINT32 id);

#endif // ORVANE_TESTS_WIN_MODULE_UNDER_TEST_H
