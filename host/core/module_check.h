// Orvane panel host: a module's records checked before the host reads them, and a module
// file's head checked before it is loaded.
//
// USAGE
//   check_module_records(linkage, image, "Orvane.gau");   // throws HostError
//   std::string why = module_file_problem(head);          // "" for a 32-bit Windows DLL
#ifndef ORVANE_HOST_MODULE_CHECK_H
#define ORVANE_HOST_MODULE_CHECK_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "frame/gauge_table.h"

namespace orvane::host {

// The exported linkage record: its head, then the gauge table, read to its first null
// entry as the simulator reads it (a module's table is as long as its own gauges; the
// words after the null are other data). Orvane's has GAUGE_SLOT_COUNT entries.
using LinkageHead = MODULE_LINKAGE;

// The most entries a gauge table is read to; a table without a null by then is refused.
inline constexpr std::size_t max_gauge_slots = 256;

// Entry `slot` of the gauge table, read where the table lies, past the length of Orvane's
// own when the module's is longer.
GAUGEHDR* gauge_slot(const LinkageHead* linkage, std::size_t slot);

// The size of an element's record that the host may read, by kind; 0 for a kind it does
// not know.
std::size_t known_record_size(UINT32 kind);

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
// `image`, or (for a string) do not end inside it; and an element of a kind the host does
// not know, named by its depth and kind number.
void check_module_records(const LinkageHead* linkage, const ModuleImage& image,
                          const std::string& name);

// The bytes of a module file's head that module_file_problem reads.
inline constexpr std::size_t module_head_bytes = 4096;

// What makes a file with these first bytes no 32-bit Windows DLL ("is not a 32-bit
// Windows DLL (...)"), or "" when its headers say it is one.
std::string module_file_problem(std::span<const std::uint8_t> head);

} // namespace orvane::host

#endif // ORVANE_HOST_MODULE_CHECK_H
