// Orvane panel host: the simulator's panel configuration (panel.cfg) as panel designers
// write it, read for previews.
//
// USAGE
//   PanelConfig cfg = parse_panel_config(text, "panel.cfg");   // never throws
//   PanelConfig cfg = read_panel_config(path);                  // HostError if unreadable
//   const PanelWindow* w = cfg.window(0);                       // [Window00], or null
//   std::optional<fs::path> bg = find_beside(cfg.folder, w->file);
//
// What is read: [Window Titles] (WindowNN=title), [WindowNN] sections with file=,
// size_mm=W,H, position=N, visible=0|1 and gaugeNN=Module!Gauge Name, x, y[, w[, h]].
// Section and key names are case-insensitive, as the simulator reads them; spaces around
// '=' and ',' are ignored; a comment starts at "//" or ';'; CRLF and LF line ends; a UTF-8
// byte-order mark is skipped, and text that is not UTF-8 is read as Windows-1252 (ANSI).
// Other sections and keys are kept out of the way, not refused. A line that cannot be read
// (a gauge line without its numbers, a size that is not two numbers, text outside any
// section) is reported in `problems` with its line number and skipped; the rest is read.
#ifndef ORVANE_HOST_PANEL_CONFIG_H
#define ORVANE_HOST_PANEL_CONFIG_H

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

// One gaugeNN= line.
struct PanelGauge {
    int line = 0;         // line number in the file, from 1
    std::string key;      // "gauge00", as written
    std::string module;   // module file name without .gau: "Orvane"
    std::string gauge;    // gauge name: "Airspeed"
    int x = 0;            // left edge, panel units
    int y = 0;            // top edge, panel units
    std::optional<int> w; // width, panel units; absent: the gauge's own width
    std::optional<int> h; // height; absent: the width times the face's aspect
};

// One [WindowNN] section.
struct PanelWindow {
    int number = 0;                 // NN
    int line = 0;                   // line of its section header
    std::string title;              // from [Window Titles], else empty
    std::string file;               // file= background bitmap, as written
    std::optional<int> size_w;      // size_mm= width: panel units across
    std::optional<int> size_h;      // size_mm= height
    std::optional<int> position;    // position= 0..8, the screen position
    bool visible = true;            // visible=
    std::vector<PanelGauge> gauges; // in file order
};

// A line that could not be read.
struct PanelProblem {
    int line = 0;        // line number, from 1
    std::string message; // what is wrong, one line
};

struct PanelConfig {
    std::string name;                   // the file's name, for messages
    std::filesystem::path folder;       // where file= bitmaps are found
    std::vector<PanelWindow> windows;   // in file order
    std::vector<PanelProblem> problems; // in line order

    const PanelWindow* window(int number) const;
};

PanelConfig parse_panel_config(std::string_view text, std::string name);

// Reads the file; throws HostError when it cannot be read at all.
PanelConfig read_panel_config(const std::filesystem::path& path);

// `name` (a file= value) inside `folder`, matched case-insensitively as Windows would, with
// '\' or '/' between folders. Only names that stay inside `folder` are found: an absolute
// name, a drive letter or a ".." step finds nothing.
std::optional<std::filesystem::path> find_beside(const std::filesystem::path& folder,
                                                 std::string_view name);

// `text` as UTF-8: kept if it is UTF-8 already, else read as Windows-1252.
std::string as_utf8(std::string_view text);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_CONFIG_H
