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
//   set_window_key(text, 2, "size_mm", "640,480");      // a window setting; nullopt drops it
//   set_window_key(text, SectionRef::vc(1), "texture", "$VC01");
//   add_window(text, "Radio Stack", {{"size_mm", "300"}});           // [WindowNN] appended
//   remove_window(text, 1);                              // later windows and titles close up
//   move_gauge(text, 0, "gauge03", 1);                   // to [Window01], under its next gaugeNN
//   replace_gauge(text, 0, "gauge02", "Orvane", "Airspeed");          // box and parameter kept
//   set_parameter(text, 0, "gauge02", "2");              // the text after the height
//   arrange_gauges(text, 0, keys, {Arrange::Kind::align_left}, faces); // several at once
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
// A [VCockpitNN] section is edited as a window is (SectionRef::vc).
// A refused edit throws UsageError with one line and leaves the text as it was.
#ifndef ORVANE_HOST_PANEL_CONFIG_EDIT_H
#define ORVANE_HOST_PANEL_CONFIG_EDIT_H

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/text.h"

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

// Which section an edit works in: a [WindowNN] (a plain number converts) or a [VCockpitNN].
struct SectionRef {
    bool vcockpit = false; // a [VCockpitNN] section; else a [WindowNN]
    int number = 0;        // NN

    SectionRef(int window) : number(window) {} // NOLINT: implicit, a window number
    static SectionRef vc(int n) {
        SectionRef r(n);
        r.vcockpit = true;
        return r;
    }
    bool operator==(const SectionRef&) const = default;
};

// "[Window01]" or "[VCockpit01]".
std::string section_name(const SectionRef& section);

// A section as typed: "1", "01" or "window01" a [WindowNN]; "vc01", "vc1" or "vcockpit01" a
// [VCockpitNN]; NN from 0 to 99. Throws UsageError. (Inline, as the align and distribute
// words below: the page's JSON form in the host core reads them.)
inline SectionRef section_ref(std::string_view text) {
    std::string t = lower_text(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    const std::size_t first = t.find_first_not_of(" \t");
    t.erase(0, first == std::string::npos ? t.size() : first);
    for (const auto& [prefix, vc] : {std::pair{"vcockpit", true}, std::pair{"vc", true},
                                     std::pair{"window", false}, std::pair{"", false}}) {
        const std::string_view digits =
            std::string_view(t).substr(std::min(t.size(), std::string_view(prefix).size()));
        int n = 0;
        if (!t.starts_with(prefix) || digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos ||
            !parse_whole(digits, n))
            continue;
        return vc ? SectionRef::vc(n) : SectionRef(n);
    }
    throw UsageError("'" + echoed(text) +
                     "' is no window: a number 0 to 99 (01, window01) or a virtual cockpit "
                     "vc01 to vc99");
}

// A gauge's face in pixels, by which its height follows its width.
struct FaceSize {
    int w = 0; // width, pixels
    int h = 0; // height, pixels
};

// The face size of a module's gauge, or nothing when the host does not know it (another
// maker's gauge, or an unknown name).
using FaceSizes =
    std::function<std::optional<FaceSize>(std::string_view module, std::string_view gauge)>;

// A gauge's box in panel units, as the simulator sizes it: a width not given is the face's
// own width (unknown_box_units when the face is unknown); a height not given follows the
// width by the face's aspect (square when unknown).
inline constexpr int unknown_box_units = 64;
struct GaugeBox {
    int x = 0; // left edge
    int y = 0; // top edge
    int w = 0; // width
    int h = 0; // height
};
GaugeBox gauge_box(int x, int y, std::optional<int> w, std::optional<int> h,
                   std::optional<FaceSize> face);

// How arrange_gauges moves a set of gauges; only x and y change, never a size.
struct Arrange {
    enum class Kind {
        shift,             // by dx, dy
        align_left,        // left edges on the leftmost
        align_right,       // right edges on the rightmost
        align_top,         // top edges on the topmost
        align_bottom,      // bottom edges on the lowest
        align_centre,      // centres on the vertical line through the set's middle
        align_middle,      // centres on the horizontal line through the set's middle
        distribute_across, // equal gaps left to right, the outermost two staying
        distribute_down,   // equal gaps top to bottom, the outermost two staying
    };
    Kind kind = Kind::shift; // what it does
    int dx = 0;              // shift: panel units right
    int dy = 0;              // shift: panel units down
};

// "left", "right", "top", "bottom", "centre" (or "center"), "middle" as an align kind;
// "across", "down" as a distribute kind. Throw UsageError naming the words.
inline Arrange::Kind align_kind(std::string_view word) {
    using K = Arrange::Kind;
    const std::string w = lower_text(word);
    if (w == "left") return K::align_left;
    if (w == "right") return K::align_right;
    if (w == "top") return K::align_top;
    if (w == "bottom") return K::align_bottom;
    if (w == "centre" || w == "center") return K::align_centre;
    if (w == "middle") return K::align_middle;
    throw UsageError("align to left, right, top, bottom, centre or middle, not '" + echoed(word) +
                     "'");
}

inline Arrange::Kind distribute_kind(std::string_view word) {
    const std::string w = lower_text(word);
    if (w == "across") return Arrange::Kind::distribute_across;
    if (w == "down") return Arrange::Kind::distribute_down;
    throw UsageError("distribute across or down, not '" + echoed(word) + "'");
}

// One window setting, as add_window takes them: a key of the section and its value.
struct WindowSetting {
    std::string key;   // size_mm, position, visible, file, ident, pixel_size, texture
    std::string value; // as it is to stand after '='
};

// One edit as a caller asks for it, for apply_edit.
struct PanelEdit {
    enum class Kind {
        place,         // key, at
        add,           // module, gauge, at
        remove,        // key
        window,        // setting, value: a window setting (or its title)
        add_window,    // value: the title; settings
        remove_window, // window
        move,          // key, to: into another window
        replace,       // key, module, gauge
        parameter,     // key, value: the parameter text, nullopt to drop it
        arrange,       // keys, arrange
        duplicate,     // keys, arrange.dx and .dy: copies, offset
    };
    Kind kind = Kind::place;             // what it does
    std::optional<SectionRef> window;    // the section, or nullopt for the first window
    std::string key;                     // the gauge's key ("gauge03")
    std::vector<std::string> keys;       // arrange, duplicate: the gauges' keys
    std::string module;                  // add, replace: the module's name ("Orvane")
    std::string gauge;                   // add, replace: the gauge's name ("Clock")
    GaugePlacement at;                   // place, add: the numbers
    std::string setting;                 // window: size_mm, ..., texture or title
    std::optional<std::string> value;    // window, parameter: nullopt drops; add_window: title
    std::vector<WindowSetting> settings; // add_window: its first settings
    std::optional<SectionRef> to;        // move: the section it goes to
    Arrange arrange;                     // arrange: how; duplicate: the offset
};

PanelText split_panel_text(std::string_view bytes);
std::string join_panel_text(const PanelText& text);

// `window`: the [WindowNN] or [VCockpitNN], or nullopt for the file's first window section
// (its first virtual cockpit when it has no window).
EditResult place_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                       const GaugePlacement& at);
// Adds `module`!`gauge` at `at` (x and y required) under the lowest gaugeNN the window
// does not use. Names are UTF-8.
EditResult add_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view module,
                     std::string_view gauge, const GaugePlacement& at);
EditResult remove_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key);

// The settings a window edit takes, in the order help texts list them.
inline constexpr std::string_view window_settings[] = {
    "size_mm", "position", "visible", "file", "ident", "title", "pixel_size", "texture"};

// Sets `setting` (one of window_settings) to `value` (UTF-8), or drops it when nullopt.
// The result's key is the section's name; `line` the line written.
EditResult set_window_key(PanelText& text, std::optional<SectionRef> window,
                          std::string_view setting, std::optional<std::string_view> value);
// Appends [WindowNN] with the next number, titled `title`, with `settings` as its keys.
EditResult add_window(PanelText& text, std::string_view title,
                      const std::vector<WindowSetting>& settings);
// Removes the [WindowNN] section and its title; later windows close up by one.
EditResult remove_window(PanelText& text, int window);
// Moves the gauge line to `to`, under its lowest unused gaugeNN; the line keeps its value
// and comment, and the numbers after it in its old window close up.
EditResult move_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                      SectionRef to);
// Names `module`!`gauge` on the line instead; its box, parameter and comment stay.
EditResult replace_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                         std::string_view module, std::string_view gauge);
// Sets the text after the gauge's height (a line must give its width and height for it),
// or drops it when nullopt.
EditResult set_parameter(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                         std::optional<std::string_view> parameter);
// Moves each of `keys` as `how` says, its boxes sized by `faces`; each line keeps its shape.
EditResult arrange_gauges(PanelText& text, std::optional<SectionRef> window,
                          const std::vector<std::string>& keys, const Arrange& how,
                          const FaceSizes& faces);
// Copies each of `keys` under the window's next gaugeNN numbers, offset by dx, dy.
EditResult duplicate_gauges(PanelText& text, std::optional<SectionRef> window,
                            const std::vector<std::string>& keys, int dx, int dy);

// The edit, as its kind says; `faces` sizes the boxes an arrange edit moves.
EditResult apply_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces = {});

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_CONFIG_EDIT_H
