// Orvane panel host: the module linked into the native program (Linkage and ImportTable are
// ordinary symbols of orvane_gauges).
#include "frame/gauge_table.h"
#include "frame/panels.h"
#include "host/module.h"

namespace orvane::host {

std::unique_ptr<Module> load_linked_module(const std::filesystem::path& bitmaps_dir) {
    LinkageHead* linkage = &Linkage;
    return std::make_unique<Module>(linkage, &ImportTable, folder_bitmaps(bitmaps_dir));
}

} // namespace orvane::host
