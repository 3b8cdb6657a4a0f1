// Orvane panel host: one view of a loaded module, however it was loaded.
//
// USAGE
//   std::unique_ptr<Module> m = load_linked_module(bitmaps_dir);   // host/loading/loading.h
//   m->gauges()            the gauges of the table, in slot order, up to its first null
//   m->slot(i)             the gauge-table slot of gauges()[i]
//   m->attach(&panels)     writes the host's service table into the module's ImportTable,
//                          then (the first time) runs the module's init routine;
//   m->attach(nullptr)     runs its deinit routine while the table is still there, then
//                          clears it: each panel host the module serves is one run of it
//   m->read_texts(g, frame, cycle)  each text element's callback, its text into the frame
//   m->bitmap(0x1000)      the bitmap resource, or null if the module has none by that id
//   m->bitmap_or_fail(id), m->bitmap_size(id)   the same, HostError when there is none
//   m->find_gauge("airspeed")   a gauge by name, any case; null if there is none
//   m->gauge_index(g)      its slot in the gauge table
//   m->gauge_size(g)       its face in pixels (the top element's bitmap); throws HostError
//   element_tree(*g)       its elements in drawing order
// Each bitmap is read and decoded once, the first time it is asked for.
// Both loaders throw HostError with one readable line when the module cannot be used.
#ifndef ORVANE_HOST_MODULE_H
#define ORVANE_HOST_MODULE_H

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dial/bmp.h"
#include "dial/placement.h"
#include "frame/gauge_table.h"
#include "host/core/module_check.h"
#include "host/core/module_fault.h"
#include "host/core/text.h"

namespace orvane::host {

using dial::Bitmap;
using dial::bitmap_file_name;
using dial::Placement;
using dial::read_bmp;
using dial::read_bmp_file;
using dial::transparent_rgb;

// A routine of the module by the address of an instruction inside it, as a fault names it.
struct RoutineName {
    std::string name;                // "the query routine of 'Sound'", "a routine of the module"
    const char* stage = nullptr;     // its stage ("init", "a callback", ...), null if unknown
    const GAUGEHDR* gauge = nullptr; // the gauge it belongs to, or null
};

// Kind 2, text: the fields of its record the host reads, in bytes from the record's start
// (read in the two real modules' text records; see docs/host-model.md).
namespace text_record {
inline constexpr std::size_t string = 184;     // the buffer the callback writes: the host's
inline constexpr std::size_t width = 192;      // the box, pixels
inline constexpr std::size_t height = 196;     //
inline constexpr std::size_t colour = 208;     // the colour of its text, 0x00BBGGRR
inline constexpr std::size_t font = 248;       // the font's name, 32 characters
inline constexpr std::size_t font_chars = 32;  //
inline constexpr std::size_t max_length = 292; // the longest text it shows, in characters
inline constexpr std::size_t callback = 312;   // its callback: (element) -> FLOAT64
inline constexpr std::size_t size = 324;       // the record
} // namespace text_record

// A text record's callback.
typedef FLOAT64(FSAPI* TEXT_UPDATE_CALLBACK)(ELEMENT_HEADER* element);

// A field of an element's record, `at` bytes from its start.
template <typename T> T record_field(const ELEMENT_HEADER* element, std::size_t at) {
    T value{};
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(element) + at, sizeof value);
    return value;
}
inline TEXT_UPDATE_CALLBACK text_callback(const ELEMENT_HEADER* element) {
    return record_field<TEXT_UPDATE_CALLBACK>(element, text_record::callback);
}

// Where a module's bitmaps come from: an id to a decoded bitmap, or nullopt.
using BitmapLoader = std::function<std::optional<Bitmap>(UINT32 id)>;

class Module {
  public:
    // `linkage` and `import_table` are the module's two exported records; `unload`
    // runs after the deinit routine when the module goes. The records are checked for
    // null pointers first (check_module_records; a loader that knows the image's range
    // checks it before); a module that fails is refused with HostError and unloaded.
    // `name` names the module in a fault's line.
    Module(LinkageHead* linkage, IMPORT_TABLE* import_table, BitmapLoader bitmaps,
           std::function<void()> unload = {}, std::string name = "(the linked one)");
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    const std::vector<GAUGEHDR*>& gauges() const { return gauges_; }
    UINT32 slot(std::size_t index) const { return slots_[index]; }
    void attach(PANELS* panels);
    const std::string& name() const { return name_; }
    // The routine of those `calls` runs that holds one of `inside` (the likeliest first): the
    // nearest entry at or below it with no routine's end between; "a routine of the module"
    // (stage null) when none does.
    RoutineName routine_at(const std::vector<std::uintptr_t>& inside, ModuleCalls calls,
                           const GAUGEHDR* gauge) const;
    // Calls each text element's callback, into a buffer of the host's, and puts its box,
    // colour and text into `frame` (the placements of element_tree(*gauge), in order).
    void read_texts(GAUGEHDR* gauge, std::vector<Placement>& frame, std::size_t cycle);
    const Bitmap* bitmap(UINT32 id);
    // The bitmap, or HostError naming the id.
    const Bitmap& bitmap_or_fail(UINT32 id);
    // The size of a bitmap, as placements ask for it; HostError when there is none.
    dial::ImageSize bitmap_size(UINT32 id);

    GAUGEHDR* find_gauge(std::string_view name) const;
    UINT32 gauge_index(const GAUGEHDR* gauge) const;
    PIXPOINT gauge_size(const GAUGEHDR* gauge);

  private:
    LinkageHead* linkage_;                                     // the module's Linkage
    IMPORT_TABLE* import_table_;                               // the module's ImportTable
    BitmapLoader loader_;                                      // bitmap resource reader
    std::function<void()> unload_;                             // releases the library
    std::string name_;                                         // for fault lines
    bool running_ = false;                                     // init ran, deinit not yet
    bool ran_ = false;                                         // its init routine has run
    std::map<const ELEMENT_HEADER*, std::vector<char>> texts_; // text buffers, by element
    std::vector<GAUGEHDR*> gauges_;                            // the filled slots, in slot order
    std::vector<UINT32> slots_;                                // the slot of each of gauges_
    std::map<UINT32, std::optional<Bitmap>> cache_;            // bitmaps read so far
};

// One element of a gauge's tree in drawing order.
struct TreeEntry {
    ELEMENT_HEADER* element; // the record
    UINT32 depth;            // 0 for the top element
};

// The element tree in drawing order: each element, then its next list depth first.
std::vector<TreeEntry> element_tree(const GAUGEHDR& gauge);

// Bitmaps from a folder of generated files (NNNN.bmp).
BitmapLoader folder_bitmaps(std::filesystem::path folder);

// Bitmaps from memory, for fixtures.
BitmapLoader memory_bitmaps(std::map<UINT32, Bitmap> bitmaps);

} // namespace orvane::host

#endif // ORVANE_HOST_MODULE_H
