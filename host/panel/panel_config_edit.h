// Orvane panel host: panel.cfg edited in place, one edit at a time, with every other byte
// kept as the file had it. The edits themselves: host/panel/gauge_edits.h and
// host/panel/window_edits.h; the file in lines and its encodings: host/panel/panel_text.h.
//
// USAGE
//   PanelText text = split_panel_text(bytes);          // throws UsageError on a binary file
//   PanelEdit edit;  edit.kind = PanelEdit::Kind::remove;  edit.key = "gauge02";
//   EditResult e = apply_edit(text, edit, faces);       // any edit, as its kind says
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
// Window edits: a setting rewrites the value of its key line (the last one, which the reader
// uses), keeping its spacing and comment, or adds a key line before the section's gauge
// lines, or drops it; a title is the window's line in [Window Titles]. A window added takes
// the next number after the file's highest, its title added in number order; a window
// removed takes its section and title with it, and every later [WindowNN] and its title
// close up by one, since the simulator opens windows up to the first gap. Edits of several
// gauges (shift, align, distribute, duplicate) are one edit: all of them or none.
// A [VCockpitNN] section is edited as a window is (SectionRef::vc). Line edits
// (host/panel/line_edits.h): `order` renumbers a window's gauges as `remove` does (the draw
// order is the numbers') and moves the line with its number; `set-line` writes one line's text
// as given, in the file's encoding, its line end kept; `section-key` sets, adds or drops a key
// of [Views], [Default View] or [Color].
// A refused edit throws UsageError with one line and leaves the text as it was.
#ifndef ORVANE_HOST_PANEL_CONFIG_EDIT_H
#define ORVANE_HOST_PANEL_CONFIG_EDIT_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/panel/edits.h"
#include "host/panel/gauge_edits.h"
#include "host/panel/line_edits.h"
#include "host/panel/panel_model.h"
#include "host/panel/panel_text.h"
#include "host/panel/window_edits.h"

namespace orvane::host {

// One edit as a caller asks for it, for apply_edit; each kind is a row of host/panel/edits.def,
// which says what it is given.
struct PanelEdit {
    enum class Kind {
#define ORVANE_EDIT(number, ID, ...) ID = number,
#include "host/panel/edits.def"
    };
    Kind kind = Kind::place;              // what it does
    std::optional<SectionRef> window;     // the section, or nullopt for the first window
    std::string key;                      // the gauge's key ("gauge03")
    std::vector<std::string> keys;        // shift, align, distribute, duplicate: the gauges' keys
    std::string module;                   // add, replace: the module's name ("Orvane")
    std::string gauge;                    // add, replace: the gauge's name ("Clock")
    GaugePlacement at;                    // place, add: the numbers
    std::string setting;                  // window: size_mm, ..., texture or title
    std::optional<std::string> value;     // window, parameter: nullopt drops; add_window: title
    std::vector<WindowSetting> settings;  // add_window: its first settings
    std::optional<SectionRef> to;         // move: the section it goes to
    Arrange arrange;                      // shift, align, distribute: how; duplicate: the offset
    DrawOrder order = DrawOrder::forward; // order: where the gauge goes in the draw order
    int line = 0;                         // set-line: the line's number, from 1
    std::string section;                  // section-key: Views, Default View or Color
};
static_assert(static_cast<std::size_t>(PanelEdit::Kind::place) == 0);

// A writer's routine for one kind of edit, as a row of host/panel/edits.def names it: the
// edit made on `text` as `edit` asks, `faces` sizing the boxes it looks at.
using EditRoutine = EditResult (*)(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);

// The edit, as its kind says; `faces` sizes the boxes an arrangement moves.
EditResult apply_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces = {});

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_CONFIG_EDIT_H
