// Orvane panel host: other makers' gauges found in their own files and read for their faces,
// as panel tools of the simulator's era drew them, without running any of their code.
//
// USAGE
//   ForeignGauges others({{&files, panel_folder}, {&files, gauges_dir}...});
//   const OtherFace& f = others.face("Cessna", "Clock");    // host/panel/panel_view.h
//   f.size     the face's size in panel units at the gauge's own size (w, h), when known
//   f.bmp      the face as BMP file bytes (a cabinet's bitmap, or a module's resource with a
//              file header put before it), when one was found
//   f.image    that face decoded (on the command line; in the page the browser decodes it)
//   f.note     why there is no face, one line: not found, 64-bit, not a gauge module,
//              unreadable XML ...; empty when there is one
// A module name is looked up in each folder in turn, as the simulator does (the aircraft's
// panel folder, then the Gauges folders), as NAME.gau, NAME.dll, NAME.cab or a folder NAME,
// in any case; the first found is read once and kept. XML gauges are read from cabinets and
// folders; C gauges (.gau, .dll) through the module file reader, which reads their records
// and bitmap resources without loading them.
#ifndef ORVANE_HOST_FOREIGN_FOREIGN_GAUGES_H
#define ORVANE_HOST_FOREIGN_FOREIGN_GAUGES_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dial/bmp.h"
#include "host/panel/panel_files.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

// The largest module or cabinet file read for a face.
inline constexpr std::uintmax_t max_foreign_file_bytes = 64u << 20;

// A folder to look in, and the file source it is read through (the disk, or what the
// designer gave the page).
struct SearchFolder {
    const PanelFiles* files;
    std::filesystem::path folder;
};

class ForeignGauges {
  public:
    explicit ForeignGauges(std::vector<SearchFolder> folders);

    // The face of `gauge` in module `module`, read the first time it is asked for.
    const OtherFace& face(std::string_view module, std::string_view gauge);

    // The module's file, when one was found: where it is, for notes.
    std::optional<std::filesystem::path> module_file(std::string_view module);

  private:
    struct Found {
        const PanelFiles* files = nullptr; // the source it was found in
        std::filesystem::path path;        // the file or folder found
        enum Kind { none, code, cabinet, folder } kind = none;
        std::string bytes; // a code module's or cabinet's bytes, read once
        std::string note;  // why it could not be read
    };
    const Found& find(std::string_view module);
    OtherFace read_face(const Found& found, std::string_view gauge);

    std::vector<SearchFolder> folders_;
    std::map<std::string, Found> modules_;                           // by lower-case name
    std::map<std::pair<std::string, std::string>, OtherFace> faces_; // by lower-case names
};

// A DIB (a bitmap resource's bytes) as a BMP file: the 14-byte file header put before it.
// Empty when the DIB's header cannot say where its pixels start.
std::vector<std::uint8_t> bmp_file_of_dib(std::span<const std::uint8_t> dib);

} // namespace orvane::host

#endif // ORVANE_HOST_FOREIGN_FOREIGN_GAUGES_H
