// Orvane panel host: the module linked into the native program (Linkage and ImportTable are
// ordinary symbols of orvane_gauges).
#if !defined(__EMSCRIPTEN__)
#include <link.h>
#endif

#include "frame/gauge_table.h"
#include "frame/panels.h"
#include "host/core/module.h"
#include "host/loading/loading.h"

namespace orvane::host {

namespace {

#if defined(__EMSCRIPTEN__)
// WebAssembly has no loaded segments to tell: one linear memory holds everything, so only
// null pointers are refused there.
ModuleImage image_holding(std::uintptr_t) { return {}; }
#else
// The loaded segments of the object (program or shared library) that holds `address`.
struct ImageSearch {
    std::uintptr_t address; // what to look for
    ModuleImage image;      // its object's segments, when found
};

int collect_segments(dl_phdr_info* info, std::size_t, void* data) {
    auto* search = static_cast<ImageSearch*>(data);
    ModuleImage segments;
    bool holds = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD) continue;
        const std::uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
        segments.push_back({begin, begin + ph.p_memsz});
        holds = holds || (search->address >= begin && search->address < begin + ph.p_memsz);
    }
    if (!holds) return 0;
    search->image = std::move(segments);
    return 1;
}

ModuleImage image_holding(std::uintptr_t address) {
    ImageSearch search{address, {}};
    dl_iterate_phdr(collect_segments, &search);
    return search.image;
}
#endif

} // namespace

std::unique_ptr<Module> load_linked_module(const std::filesystem::path& bitmaps_dir) {
    LinkageHead* linkage = &Linkage;
    check_module_records(linkage, image_holding(reinterpret_cast<std::uintptr_t>(linkage)),
                         "(the linked one)");
    return std::make_unique<Module>(linkage, &ImportTable, folder_bitmaps(bitmaps_dir));
}

} // namespace orvane::host
