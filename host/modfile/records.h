// Orvane module files: a gauge module's records read from its file's bytes, without
// loading or running it (bytes in, records out): the linkage and its gauge table, each
// gauge's header, element tree and mouse list, the bitmap resources, and the offsets of the
// host services its code calls. Offsets come from frame/record_layout.def (layout.h).
//
// USAGE
//   RecordsRead r = read_module_records(bytes);   // r.error: one line when r.records is empty
//   for (const Gauge& g : r.records->gauges) ... g.name, g.width_mm, g.elements ...
//   std::span<const std::uint8_t> dib = bitmap_dib(bytes, r.records->bitmaps[0]);  // read_bmp
// Addresses are the module's own virtual addresses (under its image base). A word is read as
// a pointer only where the loader relocates it (in a file without relocations, wherever it
// falls inside the image); a pointer field whose word the loader does not move is refused.
// Nothing here reads past `bytes` or loops on them: every list, tree and table is bounded.
#ifndef ORVANE_HOST_MODFILE_RECORDS_H
#define ORVANE_HOST_MODFILE_RECORDS_H

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/modfile/pe_image.h"

namespace orvane::modfile {

// Bounds of the lists a module may hold.
inline constexpr std::size_t max_gauges = 256;
inline constexpr std::size_t max_elements = 4096;      // in one gauge
inline constexpr std::size_t max_next = 256;           // in one next list
inline constexpr std::size_t max_depth = 64;           // of one gauge's element tree
inline constexpr std::size_t max_mouse_records = 1024; // in one mouse list
inline constexpr std::size_t max_table_points = 256;   // of one needle table
inline constexpr std::uint32_t max_record_words = 512; // bytes of a record shown word by word

// Element kinds as the records number them.
enum ElementKind : std::uint32_t {
    kind_static_image = 0,
    kind_needle = 1,
    kind_text = 2,
    kind_slider = 3,
    kind_icon = 4,
    kind_moving_image = 5,
    kind_sprite = 6,
};
// "static image", "needle", ..., or "" for a kind the host does not know.
std::string_view kind_name(std::uint32_t kind);

// A word of a record that no row of the layout names, shown as the bytes hold it.
struct Word {
    std::uint32_t offset = 0; // from the record's start
    std::uint32_t value = 0;
    bool pointer = false; // the loader relocates it
};

// One value an element reads: its variable, its callback and the numbers that scale it.
struct Channel {
    std::string_view axis;       // "value", "x", "y" or "rotation"
    std::uint32_t offset = 0;    // of its variable record in the element
    std::uint32_t token = 0;     // the variable's token
    std::uint32_t callback = 0;  // the value callback, 0 for none
    std::optional<double> scale; // sliders and sprites
    std::optional<double> min;   // moving images
    std::optional<double> max;   // moving images
};

struct TablePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    double value = 0;
};

struct Element {
    std::uint32_t address = 0;
    std::size_t depth = 0;             // 0 for the gauge's top element
    std::optional<std::size_t> parent; // index of the element whose next list holds it
    std::uint32_t kind = 0;
    std::uint32_t bitmap_id = 0;
    std::int32_t x = 0, y = 0;         // position
    std::int32_t ofs_x = 0, ofs_y = 0; // offset pair
    std::uint32_t owner = 0;           // the owning gauge header
    std::uint32_t next_list = 0;       // the next list, 0 for none
    std::vector<std::size_t> next;     // indices of the elements it lists
    std::uint32_t failure_list = 0;
    std::uint32_t flags = 0;
    std::uint32_t aux_flags = 0;
    std::vector<Channel> channels;  // needles, sliders, icons, moving images, sprites
    std::uint32_t table = 0;        // needles: the value-to-point table
    std::uint32_t table_size = 0;   // needles: its entries, as the record counts them
    std::vector<TablePoint> points; // needles: the entries read (at most max_table_points)
    std::uint32_t switch_type = 0;  // icons
    std::uint32_t switch_count = 0; // icons: images
    std::optional<float> texture_scale_x, texture_scale_y; // sprites
    std::uint32_t extent = 0; // text and unknown kinds: bytes up to the next object
    std::vector<Word> words;  // text and unknown kinds: the non-zero words past the
                              // common header, up to `extent`
};

struct MouseRecord {
    std::uint32_t address = 0;
    std::uint32_t kind = 0; // 1 parent, 2 child, 3 end of parent, 4 help or tooltip
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::int32_t cursor = 0;
    std::uint32_t help_id = 0;
    std::uint32_t flags = 0;
    std::uint32_t event_id = 0;
    std::uint32_t routine = 0;
    std::uint32_t data = 0;
    bool routine_is_code = false;       // the routine lies in an executable section
    std::optional<std::string> tooltip; // a routine word pointing at text, that text
};

struct Gauge {
    std::uint32_t address = 0;
    std::uint32_t version = 0;
    std::string name;
    std::uint32_t name_address = 0;
    std::uint32_t elements_list = 0;         // the one-cell list of the top element
    std::array<std::uint32_t, 7> routines{}; // query, install, initialize, update, generate,
                                             // draw, kill
    std::uint32_t width_mm = 0;
    std::uint32_t mouse_list = 0;
    std::uint32_t callback = 0;
    std::vector<Element> elements;  // the tree, depth first: the top element, then each
                                    // next list's elements in order
    std::vector<MouseRecord> mouse; // up to the end-of-list record, which is not kept
};

struct Bitmap {
    std::uint32_t id = 0;
    std::uint32_t language = 0;
    std::int32_t width = 0;  // from the DIB header; 0 where it is no DIB
    std::int32_t height = 0; // rows, top-down or bottom-up
    std::uint16_t bits = 0;  // per pixel
    std::uint32_t file_offset = 0;
    std::uint32_t size = 0;
};

// A service of the host's table that the module's code calls.
struct ServiceCalls {
    std::uint32_t offset = 0;
    std::uint32_t calls = 0; // call or jump instructions found
};

struct ModuleRecords {
    std::uint32_t image_base = 0;
    std::uint32_t image_size = 0;
    std::vector<Section> sections;
    std::size_t relocations = 0;
    std::uint32_t linkage = 0;      // the Linkage export
    std::uint32_t import_table = 0; // the ImportTable export
    std::uint32_t import_id = 0;    // ImportTable's first word
    std::uint32_t module_id = 0;
    std::uint32_t init = 0;
    std::uint32_t deinit = 0;
    std::uint32_t link_version = 0;
    std::vector<Gauge> gauges;
    std::vector<Bitmap> bitmaps;
    std::optional<std::array<std::uint16_t, 4>> file_version; // RT_VERSION's fixed part
    std::vector<ServiceCalls> services;                       // by offset
    std::size_t service_loads = 0;                            // code loads of the service pointer
    std::size_t service_unfollowed = 0;                       // loads after which no call was found
    std::size_t service_other_uses = 0; // other references to the service pointer's word
    std::vector<std::string> notes;     // what a host should know: unknown kinds, odd owners
};

struct RecordsRead {
    std::optional<ModuleRecords> records;
    std::string error; // one line when records is empty
};

RecordsRead read_module_records(std::span<const std::uint8_t> bytes);

// A bitmap's resource data: a DIB, as dial/bmp.h's read_bmp takes it. `file` is the bytes
// the records were read from.
std::span<const std::uint8_t> bitmap_dib(std::span<const std::uint8_t> file, const Bitmap& b);

// The service offsets a module's code calls: each load of the word at `pointer_va` (found
// as a relocated operand in executable sections) followed through the instructions after
// it to calls and jumps through [reg + offset], or through a register loaded from there.
// Limits: the instructions are followed in a straight line (a conditional jump falls
// through; an unconditional one, a return or an undecoded instruction ends the walk) for at
// most 48 instructions; the pointer is followed through registers, not through memory.
struct ServiceScan {
    std::vector<ServiceCalls> services;
    std::size_t loads = 0;
    std::size_t unfollowed = 0;
    std::size_t other_uses = 0;
};
ServiceScan scan_service_calls(const PeImage& pe, std::uint32_t pointer_va);

} // namespace orvane::modfile

#endif // ORVANE_HOST_MODFILE_RECORDS_H
