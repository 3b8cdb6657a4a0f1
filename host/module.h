// Orvane panel host: one view of a loaded module, however it was loaded.
//
// USAGE
//   std::unique_ptr<Module> m = load_linked_module(bitmaps_dir);   // native build
//   std::unique_ptr<Module> m = load_library_module(path);         // Windows build
//   m->gauges()            the gauges of the table, in slot order, empty slots skipped
//   m->slot(i)             the gauge-table slot of gauges()[i]
//   m->attach(&panels)     writes the host's service table into the module's ImportTable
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

namespace orvane::host {

using dial::Bitmap;
using dial::bitmap_file_name;
using dial::read_bmp;
using dial::read_bmp_file;
using dial::transparent_rgb;

// A fault the user can act on: one line, reported with exit status 2.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The longest piece of outside text (an argument, a line of a file) a message echoes.
inline constexpr std::size_t max_echoed_chars = 120;

// `text` as a message may echo it: control characters as '?', bytes that are not UTF-8 as
// \xE9, and past max_echoed_chars cut to its head, "...", and its length in characters.
std::string echoed(std::string_view text);

// The line an exception becomes on standard error, without the program's name:
// "out of memory" for std::bad_alloc, the message (echoed at a readable length, up to
// max_message_chars) for any other exception.
inline constexpr std::size_t max_message_chars = 600;
std::string failure_line(const std::exception& e);

// A message as one readable line: control characters as '?', cut past max_message_chars.
std::string message_line(std::string_view text);

// Where a module's bitmaps come from: an id to a decoded bitmap, or nullopt.
using BitmapLoader = std::function<std::optional<Bitmap>(UINT32 id)>;

// The exported linkage record: a gauge table of GAUGE_SLOT_COUNT slots and a closing
// null. The host reads every slot, skips the empty ones, and never reads past the
// closing entry.
using LinkageHead = MODULE_LINKAGE;

// One span of addresses of a loaded module's image.
struct ImageRange {
    std::uintptr_t begin; // first address
    std::uintptr_t end;   // one past the last
};

// The address ranges a module's records, strings and routines must lie in; empty when the
// loader cannot tell (fixtures built in memory), and then only null pointers are refused.
using ModuleImage = std::vector<ImageRange>;

// Refuses, with a HostError "refused module NAME: " and the slot, the gauge and the field,
// a module whose linkage, gauge headers, names, element chains, tables, mouse lists,
// tooltip texts or routines are null where the host must read them, or lie outside
// `image`, or (for a string) do not end inside it. Empty slots of the table are allowed.
void check_module_records(const LinkageHead* linkage, const ModuleImage& image,
                          const std::string& name);

class Module {
  public:
    // `linkage` and `import_table` are the module's two exported records; `unload`
    // runs after the deinit routine when the module goes. The records are checked for
    // null pointers first (check_module_records; a loader that knows the image's range
    // checks it before); a module that fails is refused with HostError and unloaded.
    Module(LinkageHead* linkage, IMPORT_TABLE* import_table, BitmapLoader bitmaps,
           std::function<void()> unload = {});
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;
    ~Module();

    const std::vector<GAUGEHDR*>& gauges() const { return gauges_; }
    UINT32 slot(std::size_t index) const { return slots_[index]; }
    void attach(PANELS* panels);
    const Bitmap* bitmap(UINT32 id);
    // The bitmap, or HostError naming the id.
    const Bitmap& bitmap_or_fail(UINT32 id);
    // The size of a bitmap, as placements ask for it; HostError when there is none.
    dial::ImageSize bitmap_size(UINT32 id);

    GAUGEHDR* find_gauge(std::string_view name) const;
    UINT32 gauge_index(const GAUGEHDR* gauge) const;
    PIXPOINT gauge_size(const GAUGEHDR* gauge);

  private:
    LinkageHead* linkage_;                          // the module's Linkage
    IMPORT_TABLE* import_table_;                    // the module's ImportTable
    BitmapLoader loader_;                           // bitmap resource reader
    std::function<void()> unload_;                  // releases the library
    std::vector<GAUGEHDR*> gauges_;                 // the filled slots, in slot order
    std::vector<UINT32> slots_;                     // the slot of each of gauges_
    std::map<UINT32, std::optional<Bitmap>> cache_; // bitmaps read so far
};

// One element of a gauge's tree in drawing order.
struct TreeEntry {
    ELEMENT_HEADER* element; // the record
    UINT32 depth;            // 0 for the top element
};

// The element tree in drawing order: each element, then its next list depth first.
std::vector<TreeEntry> element_tree(const GAUGEHDR& gauge);

// The bytes of a module file's head that module_file_problem reads.
inline constexpr std::size_t module_head_bytes = 4096;

// What makes a file with these first bytes no 32-bit Windows DLL ("is not a 32-bit
// Windows DLL (...)"), or "" when its headers say it is one.
std::string module_file_problem(std::span<const std::uint8_t> head);

// Bitmaps from a folder of generated files (NNNN.bmp).
BitmapLoader folder_bitmaps(std::filesystem::path folder);

// Bitmaps from memory, for fixtures.
BitmapLoader memory_bitmaps(std::map<UINT32, Bitmap> bitmaps);

// The module linked into this program (native build), bitmaps from `bitmaps_dir`.
std::unique_ptr<Module> load_linked_module(const std::filesystem::path& bitmaps_dir);

// Orvane.gau itself through LoadLibrary (Windows build), bitmaps from its resources.
std::unique_ptr<Module> load_library_module(const std::string& path);

// Every RT_BITMAP resource of a library file as NNNN.bmp files in `folder` (Windows build).
std::size_t dump_library_bitmaps(const std::string& path, const std::filesystem::path& folder);

} // namespace orvane::host

#endif // ORVANE_HOST_MODULE_H
