// Orvane panel host: the simulator's panel configuration (panel.cfg) as aircraft ship it,
// read for previews, with every line the simulator would read differently named.
//
// USAGE
//   PanelConfig cfg = parse_panel_config(text, "panel.cfg");   // never throws
//   PanelConfig cfg = read_panel_config(path);                  // HostError if unreadable
//   const PanelWindow* w = cfg.window(0);                       // [Window00], or null
//   const PanelWindow* vc = cfg.vcockpit(1);                    // [VCockpit01], or null
//   Resolved r = resolve_in_aircraft(cfg.folder, cfg.root, w->file);
//   for (const PanelProblem& p : cfg.problems) if (p.concerns(*w)) ...
//
// What is read: [Window Titles] (WindowNN=title), [WindowNN] and [VCockpitNN] sections with
// file=, size_mm=W[,H], pixel_size=W,H, texture=, position=N, visible=0|1 and
// gaugeNN=Module!Gauge Name, x, y[, w[, h[, parameter]]]; [fltsim] alias=Other\panel is
// followed by read_panel_config. Section and key names are case-insensitive, as the
// simulator reads them; spaces around '=' and ',' are ignored; a comment starts at "//" or
// ';'; CRLF and LF line ends; a leading UTF-8 byte-order mark is skipped. A file that is
// strict UTF-8 is read as UTF-8, any other as Windows-1252 (ANSI), all of it alike.
// Keys the preview does not use (file_1024, window_size, ident, ...) and other sections
// ([Views], [Color], ...) are kept without complaint. Lines the simulator would read
// differently from what they seem to say are `problems`, each with its file, line, section
// and severity; the rest is read.
//
// Bounds: a configuration file of at most `max_config_bytes`; positions and sizes of at most
// `max_panel_units` either way; an alias chain of at most `max_alias_steps` files; at most
// `max_panel_sections` sections and `max_panel_entries` gauge and other key lines of windows
// (past them one error, and the rest not read), so that reading any file within the bounds
// needs a few hundred megabytes at most. The first `max_listed_problems` problems are listed
// and the rest only counted, by section and severity, so that a file of nothing but bad
// lines costs no more than a good one.
#ifndef ORVANE_HOST_PANEL_CONFIG_H
#define ORVANE_HOST_PANEL_CONFIG_H

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_files.h"
#include "host/panel/panel_text.h"

namespace orvane::host {

inline constexpr std::uintmax_t max_config_bytes = 64u << 20; // 64 MiB of text
inline constexpr int max_panel_units = 1000000;               // |x|, |y|, w, h, size_mm
inline constexpr int max_alias_steps = 4;                     // [fltsim] alias= files followed
inline constexpr int max_window_number = 63;                  // Window00 to Window63 open
inline constexpr std::size_t max_key_digits = 6;              // gaugeNN, WindowNN: NN's digits
inline constexpr std::size_t max_listed_problems = 300;       // problems listed; the rest counted
inline constexpr std::size_t max_panel_sections = 10000;      // sections read; the rest skipped
inline constexpr std::size_t max_panel_entries = 1000000;     // gauge and other key lines kept

// One gaugeNN= line.
struct PanelGauge {
    int line = 0;                         // line number in the file, from 1
    int number = 0;                       // NN
    std::string key;                      // "gauge00", in lower case
    std::string module;                   // module file name without .gau: "Orvane"
    std::string gauge;                    // gauge name: "Airspeed"
    int x = 0;                            // left edge, panel units
    int y = 0;                            // top edge, panel units
    std::optional<int> w;                 // width, panel units; absent: the gauge's own width
    std::optional<int> h;                 // height; absent: the width times the face's aspect
    std::optional<std::string> parameter; // text after the height, as written (may be empty)
    bool loaded = true;                   // false after a gap in the gauge numbers
};

// A key the preview keeps but does not use (ident=, window_pos=, ...).
struct PanelKey {
    int line = 0;      // line number, from 1
    std::string key;   // as written
    std::string value; // as written
};

// Which section a problem belongs to; none: the whole file.
struct PanelSectionId {
    enum Kind { none, window, vcockpit } kind = none; // [WindowNN], [VCockpitNN]
    int number = 0;                                   // NN
    auto operator<=>(const PanelSectionId&) const = default;
};

// One [WindowNN] or [VCockpitNN] section.
struct PanelWindow {
    PanelSectionId id;              // its kind and number
    int number = 0;                 // NN
    int line = 0;                   // line of its section header
    std::string section;            // the header as written: "[Window00]"
    std::string title;              // from [Window Titles], else empty
    std::string file;               // file= background bitmap, as written
    int file_line = 0;              // line of file=, 0 without one
    std::optional<int> size_w;      // size_mm= width: panel units across
    std::optional<int> size_h;      // size_mm= height; absent: follows the background
    std::optional<int> pixel_w;     // pixel_size= width of a virtual cockpit's texture
    std::optional<int> pixel_h;     // pixel_size= height
    std::string texture;            // texture= of a virtual cockpit, as written
    std::optional<int> position;    // position= 0..8, the screen position
    bool visible = true;            // visible=
    std::vector<PanelGauge> gauges; // in gauge-number order
    std::vector<PanelKey> others;   // keys kept but not used, in file order
};

// A line the simulator would read differently from what it seems to say.
struct PanelProblem {
    // error: the picture is not as meant; warning: a line likely not meant so, or a gauge
    // no one can see; note: as meant, worth knowing (a gauge reaching past its window's edge)
    enum Severity { note, warning, error } severity = error;
    std::string file;       // the file it stands in, for messages
    int line = 0;           // line number, from 1
    PanelSectionId section; // the section it belongs to
    std::string message;    // what is wrong, one line

    // Whether it is to be reported with `w`: it is w's or the whole file's.
    bool concerns(const PanelWindow& w) const {
        return section.kind == PanelSectionId::none || section == w.id;
    }
};

// Problems past the listed ones, counted.
struct PanelProblemCount {
    std::size_t errors = 0;   // of severity error
    std::size_t warnings = 0; // of severity warning
    std::size_t notes = 0;    // of severity note
    std::size_t total() const { return errors + warnings + notes; }
    void add(PanelProblem::Severity s) {
        ++(s == PanelProblem::error ? errors : s == PanelProblem::warning ? warnings : notes);
    }
    void add(const PanelProblemCount& more) {
        errors += more.errors;
        warnings += more.warnings;
        notes += more.notes;
    }
};

// The problems past max_listed_problems, by the section they belong to.
using UnlistedProblems = std::map<PanelSectionId, PanelProblemCount>;

struct PanelConfig {
    std::string name;                   // the file's name, for messages
    std::string file;                   // the file read, as problems name it
    std::filesystem::path folder;       // where file= bitmaps are found from
    std::filesystem::path root;         // the aircraft folder: nothing outside it is read
    const PanelFiles* files = nullptr;  // where it was read from (the disk when none); the
                                        // preview reads its backgrounds there
    std::vector<PanelWindow> windows;   // [WindowNN], in file order
    std::vector<PanelWindow> vcockpits; // [VCockpitNN], in file order
    std::vector<PanelProblem> problems; // in file and line order, the first max_listed_problems
    UnlistedProblems unlisted;          // the problems past them, counted
    std::string alias;                  // [fltsim] alias=, as written, else empty
    int alias_line = 0;                 // its line

    const PanelWindow* window(int number) const;
    const PanelWindow* vcockpit(int number) const;
    // The problems not listed that concern `w`: its own and the whole file's.
    PanelProblemCount unlisted_for(const PanelWindow& w) const;
};

// Whether `key` (in lower case) is one of the keys of a window section the simulator knows
// (file, size_mm, ...), which the bound on key lines does not count.
bool known_window_key(std::string_view key);

// Problems on `listed_lines` are listed however many come before them.
PanelConfig parse_panel_config(std::string_view text, std::string name,
                               std::span<const int> listed_lines = {});

// Reads the file, following [fltsim] alias= from the aircraft folder two levels up; throws
// HostError when it cannot be read at all (missing, not a regular file, too large, an alias
// that leads nowhere or round in a loop).
// `files` must outlive the configuration read (its backgrounds are read from them).
PanelConfig read_panel_config(const std::filesystem::path& path,
                              const PanelFiles& files = disk_files());

// The aircraft folder of a panel folder: two levels up, symlinks resolved.
std::filesystem::path aircraft_root(const std::filesystem::path& folder,
                                    const PanelFiles& files = disk_files());

// A file= or alias= name resolved from `folder`, or why it is not read.
struct Resolved {
    std::optional<std::filesystem::path> path; // the file found, symlinks resolved
    std::string why;                           // else what is wrong with the name
};

// `name` from `folder`, matched case-insensitively as Windows would, with '\' or '/'
// between folders and ".." steps, allowed only while every step stays inside `root` once
// symlinks are resolved. A drive letter or an absolute name is refused; only a regular
// file is found (a folder when `want_folder`).
Resolved resolve_in_aircraft(const std::filesystem::path& folder, const std::filesystem::path& root,
                             std::string_view name, bool want_folder = false,
                             const PanelFiles& files = disk_files());

// resolve_in_aircraft from `folder` inside its aircraft folder; nothing when not found.
std::optional<std::filesystem::path> find_beside(const std::filesystem::path& folder,
                                                 std::string_view name);

// The name of a severity: "note", "warning" or "error". (Inline: the page's JSON form in
// the host core writes it.)
inline const char* severity_name(PanelProblem::Severity severity) {
    switch (severity) {
    case PanelProblem::note:
        return "note";
    case PanelProblem::warning:
        return "warning";
    case PanelProblem::error:
        return "error";
    }
    return "error";
}

// The problem as printed: "file:line: note|warning|error: message".
std::string problem_line(const PanelProblem& p);

// The closing line for problems counted but not listed, as printed after the listed ones:
// "file: 1234 more problems not listed (1200 errors, 34 warnings)", and ", N notes" when
// there are notes among them.
std::string unlisted_line(std::string_view file, const PanelProblemCount& count);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_CONFIG_H
