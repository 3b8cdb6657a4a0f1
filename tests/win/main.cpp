// Orvane Windows checks: loads Orvane.gau with the real loader and checks its image,
// records, routines and resources against a recording host.
#include "check.h"
#include "fake_host.h"
#include "module_under_test.h"

#include <cstdio>
#include <cstring>

namespace {

// A data export by name, as the host reads it.
template <typename RECORD> RECORD* data_export(HMODULE handle, const char* name) {
    // GetProcAddress returns a function pointer, so its bytes are copied into the object pointer
    // instead of being cast; the assertion holds the two to one size. A missing export comes back
    // as a null record.
    FARPROC address = GetProcAddress(handle, name);
    RECORD* record = nullptr;
    static_assert(sizeof address == sizeof record);
    std::memcpy(&record, &address, sizeof record);
    return record;
}

// Fills the handle and both exports, and returns true only when all three are there. The handle
// stays set when an export is missing, so main still frees the library.
bool load(const char* path, LOADED_MODULE& module) {
    check_group("load");
    module.handle = LoadLibraryA(path);
    if (!check(module.handle != nullptr, "LoadLibrary(%s) failed, error %lu", path, GetLastError()))
        return false;
    module.import_table = data_export<IMPORT_TABLE>(module.handle, "ImportTable");
    module.linkage = data_export<MODULE_LINKAGE>(module.handle, "Linkage");
    check(module.import_table != nullptr, "no export ImportTable");
    check(module.linkage != nullptr, "no export Linkage");
    check(GetProcAddress(module.handle, "DllMain") == nullptr, "DllMain is exported");
    return module.import_table != nullptr && module.linkage != nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: orvane_win_test <Orvane.gau> <bitmap folder>\n");
        return 2;
    }
    LOADED_MODULE module = {nullptr, nullptr, nullptr, argv[2]};
    // Takes no module, so its results are recorded even when loading then fails.
    check_services();
    // The groups read through both exports, so they run only after a full load.
    if (load(argv[1], module)) {
        check_image(module);
        check_records(module);
        check_behaviour(module);
        check_resources(module);
    }
    if (module.handle != nullptr) {
        check_group("unload");
        check(FreeLibrary(module.handle) != 0, "FreeLibrary failed, error %lu", GetLastError());
    }
    return check_summary();
}
