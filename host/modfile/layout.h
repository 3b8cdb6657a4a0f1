// Orvane module files: the record layout of frame/record_layout.def as constants for the
// static reader, each named RECORD_field (a field's offset), RECORD_size (a record's size or
// spacing) or service_NAME (a service's offset in the host's table), and the services as a
// table for naming the offsets a module's code calls.
//
// USAGE
//   std::uint32_t at = layout::ELEMENT_HEADER_gauge_header;        // the owner's offset
//   const layout::Service* s = layout::find_service(0xA0);          // lookup_var, or null
#ifndef ORVANE_HOST_MODFILE_LAYOUT_H
#define ORVANE_HOST_MODFILE_LAYOUT_H

#include <array>
#include <cstdint>
#include <string_view>

namespace orvane::modfile::layout {

#define ORVANE_RECORD(record, size, evidence) inline constexpr std::uint32_t record##_size = size;
#define ORVANE_FIELD(record, field, offset, evidence)                                              \
    inline constexpr std::uint32_t record##_##field = offset;
#define ORVANE_SERVICE(service, offset, words, evidence)                                           \
    inline constexpr std::uint32_t service_##service = offset;
#include "frame/record_layout.def"

// One service of the host's table.
struct Service {
    std::string_view name; // as the table names it
    std::uint32_t offset;  // bytes from the table's start
    std::uint32_t words;   // argument words it pops
};

inline constexpr auto services = std::to_array<Service>({
#define ORVANE_SERVICE(service, offset, words, evidence) {#service, offset, words},
#include "frame/record_layout.def"
});

// The service at `offset`, or null where the table names none.
constexpr const Service* find_service(std::uint32_t offset) {
    for (const Service& s : services) {
        if (s.offset == offset) return &s;
    }
    return nullptr;
}

// The word after an ImportTable entry's id: the pointer the host writes there.
inline constexpr std::uint32_t import_entry_pointer = IMPORT_TABLE_PANELSentry + 4;

// The seven lifecycle routines of a gauge header, one word each from the first to the last.
inline constexpr std::uint32_t gauge_routine_count =
    (GAUGEHDR_kill_routine - GAUGEHDR_query_routine) / 4 + 1;

} // namespace orvane::modfile::layout

#endif // ORVANE_HOST_MODFILE_LAYOUT_H
