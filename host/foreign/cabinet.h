// Orvane panel host: a cabinet (.cab) of another maker's XML gauges read from its bytes, as
// the simulator reads the gauges it names: the files listed, one taken out by name.
//
// USAGE
//   Cabinet cab = read_cabinet(bytes);              // cab.error is one line when it fails
//   for (const CabinetEntry& e : cab.entries) ...   // e.name, e.size, as the cabinet lists them
//   CabinetFile f = cabinet_file(bytes, "Clock.xml");   // any case; f.error when it fails
// Decompression is libmspack's (stored, MSZIP, LZX and Quantum folders). Nothing touches the
// file system: the cabinet and what is taken out of it stay in memory, and a file over
// cabinet_file_limit bytes is refused before a byte of it is decompressed.
#ifndef ORVANE_HOST_FOREIGN_CABINET_H
#define ORVANE_HOST_FOREIGN_CABINET_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

// The largest file taken out of a cabinet: a gauge's XML or one of its bitmaps.
inline constexpr std::size_t cabinet_file_limit = 64u << 20;

struct CabinetEntry {
    std::string name; // as the cabinet stores it (folders with backslashes)
    std::size_t size; // uncompressed bytes
};

struct Cabinet {
    std::vector<CabinetEntry> entries; // in the cabinet's order
    std::string error;                 // empty when it was read
};

struct CabinetFile {
    std::string name;                // as the cabinet stores it
    std::vector<std::uint8_t> bytes; // the file's bytes
    std::string error;               // empty when it was taken out
};

Cabinet read_cabinet(std::span<const std::uint8_t> cabinet);

// The file named `name` (any case, with or without a folder in the cabinet).
CabinetFile cabinet_file(std::span<const std::uint8_t> cabinet, std::string_view name);

} // namespace orvane::host

#endif // ORVANE_HOST_FOREIGN_CABINET_H
