// Orvane panel host: the module view shared by both ways of loading the module.
#include "host/core/module.h"

#include <algorithm>
#include <new>

#include "host/core/mouse.h"
#include "host/core/report.h"
#include "host/core/text.h"

namespace orvane::host {

namespace {

// Turns a loaded module's raw records into lists the host can use: gauges with their slots,
// element trees and decoded bitmaps. Construction checks the records first, then collects the
// filled slots, and runs the module's init routine last; destruction runs the deinit routine
// before unloading. Bitmap requests, including those for sizes, pass through one cache in front of
// the loader, which reads either a folder or a map in memory.
constexpr std::size_t max_tree = 256;
constexpr UINT32 max_depth = 32;

// Adds the element before its children, so A with children B and C, where B has child D, gives A,
// B, D, C at depths 0, 1, 2, 1. The two limits end the walk when the records loop; whatever lies
// past them is left out without an error.
void walk(ELEMENT_HEADER* element, UINT32 depth, std::vector<TreeEntry>& out) {
    if (element == nullptr || depth > max_depth || out.size() >= max_tree) return;
    out.push_back({element, depth});
    if (element->next_element == nullptr) return;
    for (std::size_t i = 0; element->next_element[i] != nullptr && out.size() < max_tree; ++i)
        walk(element->next_element[i], depth + 1, out);
}

} // namespace

std::vector<TreeEntry> element_tree(const GAUGEHDR& gauge) {
    std::vector<TreeEntry> out;
    if (gauge.elements_list != nullptr) walk(gauge.elements_list[0], 0, out);
    return out;
}

Module::Module(LinkageHead* linkage, IMPORT_TABLE* import_table, BitmapLoader bitmaps,
               std::function<void()> unload)
    : linkage_(linkage), import_table_(import_table), loader_(std::move(bitmaps)),
      unload_(std::move(unload)) {
    try {
        check_module_records(linkage_, {}, "");
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the library has to be
        // released here.
        if (unload_) unload_();
        throw;
    }
    for (UINT32 slot = 0; slot < GAUGE_SLOT_COUNT; ++slot) {
        GAUGEHDR* gauge = linkage_->gauge_header_ptr[slot];
        if (gauge == nullptr) continue;
        // Both vectors grow together: with only slots 0 and 2 filled, slots_ is {0, 2} and
        // gauges_[1] is the gauge of slot 2.
        gauges_.push_back(gauge);
        slots_.push_back(slot);
    }
    if (linkage_->ModuleInit != nullptr) linkage_->ModuleInit();
}

Module::~Module() {
    // Deinit is code inside the library, so it has to run before the unload.
    if (linkage_->ModuleDeinit != nullptr) linkage_->ModuleDeinit();
    if (unload_) unload_();
}

void Module::attach(PANELS* panels) {
    if (import_table_ != nullptr) import_table_->PANELSentry.fnptr = panels;
}

const Bitmap* Module::bitmap(UINT32 id) {
    auto found = cache_.find(id);
    // A missing bitmap is cached as nullopt and not looked for again, but a loader that throws
    // leaves no entry, so the next call retries. Map entries do not move, so returned pointers
    // hold as long as the module.
    if (found == cache_.end()) found = cache_.emplace(id, loader_(id)).first;
    return found->second ? &*found->second : nullptr;
}

const Bitmap& Module::bitmap_or_fail(UINT32 id) {
    const Bitmap* found = bitmap(id);
    if (found == nullptr) throw HostError("the module has no bitmap " + hex_id(id));
    return *found;
}

dial::ImageSize Module::bitmap_size(UINT32 id) {
    const Bitmap& b = bitmap_or_fail(id);
    return {b.width, b.height};
}

GAUGEHDR* Module::find_gauge(std::string_view name) const {
    for (GAUGEHDR* g : gauges_) {
        if (g->gauge_name != nullptr && same_text(g->gauge_name, name)) return g;
    }
    return nullptr;
}

UINT32 Module::gauge_index(const GAUGEHDR* gauge) const {
    for (std::size_t i = 0; i < gauges_.size(); ++i) {
        if (gauges_[i] == gauge) return slots_[i];
    }
    // One past the last slot stands for a gauge that is not in the table.
    return GAUGE_SLOT_COUNT;
}

PIXPOINT Module::gauge_size(const GAUGEHDR* gauge) {
    const auto tree = element_tree(*gauge);
    if (tree.empty())
        throw HostError(std::string("gauge ") + gauge->gauge_name + " has no elements");
    const Bitmap& face = bitmap_or_fail(tree.front().element->resource_id);
    return {face.width, face.height};
}

BitmapLoader folder_bitmaps(std::filesystem::path folder) {
    // No file of the name: the module has no such bitmap. A file that cannot be read is
    // named, with why, rather than taken for a missing one.
    return [folder = std::move(folder)](UINT32 id) {
        std::string why;
        std::optional<Bitmap> bitmap = read_bmp_file(folder / bitmap_file_name(id), why);
        if (!why.empty()) throw HostError("bitmap " + hex_id(id) + " cannot be read: " + why);
        return bitmap;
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
