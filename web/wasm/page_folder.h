// Orvane in the browser: the designer's panel folder as the page's entry points keep it, as
// bytes in memory under an aircraft folder of its own, two levels below a root of its own, so
// that a file= name reaches only the files the designer gave. The host's reader and preview
// read it through the file source it is (host/panel/panel_files.h), as they read the disk.
//
// USAGE
//   page_files().put(page_panel_dir / "panel.cfg", bytes);
//   read_panel_config(page_panel_dir / "panel.cfg", page_files());
#ifndef ORVANE_WEB_PAGE_FOLDER_H
#define ORVANE_WEB_PAGE_FOLDER_H

#include <filesystem>

#include "host/panel/panel_files.h"

namespace orvane::web {

inline const std::filesystem::path page_aircraft_dir = "/designer/aircraft";
inline const std::filesystem::path page_panel_dir = page_aircraft_dir / "panel";

// The folder the designer opened, and the configuration the page holds beside it.
inline orvane::host::MemoryFiles& page_files() {
    static orvane::host::MemoryFiles files;
    return files;
}

// The simulator's Gauges folder, as much of it as the designer gave (other makers' gauges,
// looked up after the aircraft's panel folder), under a root of its own.
inline const std::filesystem::path page_gauges_dir = "/designer/gauges";
inline orvane::host::MemoryFiles& page_gauge_files() {
    static orvane::host::MemoryFiles files;
    return files;
}

// Counts every change of either folder, so that what was read from them is read again.
inline long& page_folders_generation() {
    static long generation = 0;
    return generation;
}

} // namespace orvane::web

#endif // ORVANE_WEB_PAGE_FOLDER_H
