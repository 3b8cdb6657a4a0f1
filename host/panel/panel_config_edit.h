// Orvane panel host: panel.cfg edited in place, one gauge line at a time, with every
// other byte kept as the file had it.
//
// USAGE
//   PanelText text = split_panel_text(bytes);          // throws UsageError on a binary file
//   join_panel_text(text) == bytes                      // always: nothing is normalised
//   GaugePlacement at;  at.x = 120;  at.y = 40;  at.w = SizeEdit::to(160);
//   EditResult r = place_gauge(text, std::nullopt, "gauge03", at);   // the first window
//   EditResult a = add_gauge(text, 1, "Orvane", "Clock", at);        // [Window01], next gaugeNN
//   EditResult d = remove_gauge(text, 1, "gauge02");                 // later numbers close up
//   EditResult e = apply_edit(text, edit);                           // any of the three
//   write_file_replacing(path, join_panel_text(text));   // host/cli/file_replace.h
//
// What an edit touches: `place` rewrites the numbers of one gauge line and nothing else on
// it (the key, the spacing, an aligned column's width where it can, the comment after the
// value); `add` inserts one line after the window's last gauge line, in the style of the
// file's own gauge lines (indent, key case and digits, spacing, line end), its names written
// in the file's encoding (UTF-8 with a byte-order mark or other UTF-8 text, else
// Windows-1252); `remove` drops one line and renumbers the window's higher gaugeNN keys down
// by one, since the simulator stops reading at the first missing number. Sections and gauge
// lines are found as the reader finds them (host/panel/panel_config.h): names in any case, a
// comment from "//" or ';', the first section of a window number and the first line of a key.
// A refused edit throws UsageError with one line and leaves the text as it was.
#ifndef ORVANE_HOST_PANEL_CONFIG_EDIT_H
#define ORVANE_HOST_PANEL_CONFIG_EDIT_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::host {

// One line of the file, split at '\n'.
struct PanelLine {
    std::string text; // the line's bytes, without its line end
    std::string end;  // "\r\n", "\n", or "" for a last line without one
};

// A panel.cfg as bytes, in lines.
struct PanelText {
    std::string bom;              // "\xEF\xBB\xBF" when the file starts with one, else ""
    std::vector<PanelLine> lines; // every line in file order
};

// What an edit does to a width or a height.
struct SizeEdit {
    enum class Kind { keep, set, drop };
    Kind kind = Kind::keep; // keep as the line has it, set it, or leave it out of the line
    int value = 0;          // the new size when set, panel units, above 0

    static SizeEdit to(int v) { return {Kind::set, v}; }
    static SizeEdit dropped() { return {Kind::drop, 0}; }
};

// The numbers an edit gives a gauge line; what it does not give stays as the line has it.
struct GaugePlacement {
    std::optional<int> x; // left edge, panel units
    std::optional<int> y; // top edge, panel units
    SizeEdit w;           // width: absent from a line, the gauge's own width
    SizeEdit h;           // height: absent, the width times the face's aspect
};

// The line an edit wrote or removed, and the lines it rewrote.
struct EditResult {
    std::string key;          // the gauge's key after the edit ("gauge03"); remove: the key removed
    int line = 0;             // its line number, from 1 (remove: the line it stood on)
    std::vector<int> changed; // every line written, numbered as in the edited text, in order
};

// One edit as a caller asks for it, for apply_edit.
struct PanelEdit {
    enum class Kind { place, add, remove };
    Kind kind = Kind::place;   // what it does
    std::optional<int> window; // the [WindowNN] number, or nullopt for the first window
    std::string key;           // place, remove: the gauge's key ("gauge03")
    std::string module;        // add: the module's name ("Orvane")
    std::string gauge;         // add: the gauge's name ("Clock")
    GaugePlacement at;         // place, add: the numbers
};

PanelText split_panel_text(std::string_view bytes);
std::string join_panel_text(const PanelText& text);

// `window`: the [WindowNN] number, or nullopt for the file's first window section.
EditResult place_gauge(PanelText& text, std::optional<int> window, std::string_view key,
                       const GaugePlacement& at);
// Adds `module`!`gauge` at `at` (x and y required) under the lowest gaugeNN the window
// does not use. Names are UTF-8.
EditResult add_gauge(PanelText& text, std::optional<int> window, std::string_view module,
                     std::string_view gauge, const GaugePlacement& at);
EditResult remove_gauge(PanelText& text, std::optional<int> window, std::string_view key);
// place_gauge, add_gauge or remove_gauge, as the edit says.
EditResult apply_edit(PanelText& text, const PanelEdit& edit);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_CONFIG_EDIT_H
