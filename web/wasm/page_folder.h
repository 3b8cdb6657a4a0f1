// Orvane in the browser: the designer's panel folder as the page's entry points keep it, in
// the module's memory file system under an aircraft folder of its own, two levels below a root
// of its own, so that a file= name reaches only the files the designer gave.
//
// USAGE
//   keep_in_folder(page_panel_dir / "panel.cfg", bytes);   // HostError when it cannot
//   read_panel_config(page_panel_dir / "panel.cfg");       // read as from the disk
#ifndef ORVANE_WEB_PAGE_FOLDER_H
#define ORVANE_WEB_PAGE_FOLDER_H

#include <filesystem>
#include <string>

namespace orvane::web {

inline const std::filesystem::path page_aircraft_dir = "/designer/aircraft";
inline const std::filesystem::path page_panel_dir = page_aircraft_dir / "panel";

// Writes `bytes` as the file `path` of the folder, its folders made as needed.
void keep_in_folder(const std::filesystem::path& path, const std::string& bytes);

} // namespace orvane::web

#endif // ORVANE_WEB_PAGE_FOLDER_H
