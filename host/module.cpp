// Orvane panel host: the module view shared by both ways of loading the module.
#include "host/module.h"

namespace orvane::host {

Module::Module(LinkageHead* linkage, IMPORT_TABLE* import_table, BitmapLoader bitmaps,
               std::function<void()> unload)
    : linkage_(linkage), import_table_(import_table), loader_(std::move(bitmaps)),
      unload_(std::move(unload)) {
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        GAUGEHDR* gauge = linkage_->gauge_header_ptr[slot];
        if (gauge == nullptr) continue;
        // Both lists grow together, so slots_[i] stays the table slot of gauges_[i]: with slots 0
        // and 2 filled, slots_ holds 0, 2.
        gauges_.push_back(gauge);
        slots_.push_back(slot);
    }
    if (linkage_->ModuleInit != nullptr) linkage_->ModuleInit();
}

Module::~Module() {
    // The deinit routine lives in the library that unload_ may release, so it has to run first.
    if (linkage_->ModuleDeinit != nullptr) linkage_->ModuleDeinit();
    if (unload_) unload_();
}

void Module::attach(PANELS* panels) {
    if (import_table_ != nullptr) import_table_->PANELSentry.fnptr = panels;
}

const Bitmap* Module::bitmap(UINT32 id) {
    auto found = cache_.find(id);
    // A failed load is cached too, as an empty optional, so the loader is not asked again for that
    // id. Map nodes do not move, so a returned pointer stays good until the module is destroyed.
    if (found == cache_.end()) found = cache_.emplace(id, loader_(id)).first;
    return found->second ? &*found->second : nullptr;
}

BitmapLoader folder_bitmaps(std::filesystem::path folder) {
    return [folder = std::move(folder)](UINT32 id) {
        return read_bmp_file(folder / bitmap_file_name(id));
    };
}

BitmapLoader memory_bitmaps(std::map<UINT32, Bitmap> bitmaps) {
    return [bitmaps = std::move(bitmaps)](UINT32 id) -> std::optional<Bitmap> {
        const auto found = bitmaps.find(id);
        if (found == bitmaps.end()) return std::nullopt;
        return found->second;
    };
}

} // namespace orvane::host
