// Orvane panel host: gauge lines of panel.cfg edited in place: placed, added, removed, moved
// to another window, renamed, given a parameter, arranged and duplicated, with every other
// byte kept as the file had it.
//
// USAGE
//   GaugePlacement at;  at.x = 120;  at.y = 40;  at.w = SizeEdit::to(160);
//   EditResult r = place_gauge(text, std::nullopt, "gauge03", at);   // the first window
//   EditResult a = add_gauge(text, 1, "Orvane", "Clock", at);        // [Window01], next gaugeNN
//   EditResult d = remove_gauge(text, 1, "gauge02");                 // later numbers close up
//   move_gauge(text, 0, "gauge03", 1);                   // to [Window01], under its next gaugeNN
//   replace_gauge(text, 0, "gauge02", "Orvane", "Airspeed");          // box and parameter kept
//   set_parameter(text, 0, "gauge02", "2");              // the text after the height
//   arrange_gauges(text, 0, keys, {Arrange::Kind::align_left}, faces); // several at once
// What each edit touches is told in host/panel/panel_config_edit.h.
#ifndef ORVANE_HOST_GAUGE_EDITS_H
#define ORVANE_HOST_GAUGE_EDITS_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/text.h"
#include "host/panel/panel_model.h"
#include "host/panel/panel_text.h"

namespace orvane::host {

struct PanelEdit; // host/panel/panel_config_edit.h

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
// How many kinds an arrangement has (distribute_down is the last).
inline constexpr int arrange_kinds = static_cast<int>(Arrange::Kind::distribute_down) + 1;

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

// `window`: the [WindowNN] or [VCockpitNN], or nullopt for the file's first window section
// (its first virtual cockpit when it has no window).
EditResult place_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                       const GaugePlacement& at);
// Adds `module`!`gauge` at `at` (x and y required) under the lowest gaugeNN the window
// does not use. Names are UTF-8.
EditResult add_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view module,
                     std::string_view gauge, const GaugePlacement& at);
EditResult remove_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key);

// Moves the gauge line to `to`, under its lowest unused gaugeNN; the line keeps its value
// and comment, and the numbers after it in its old window close up. Its place is scaled
// from its window's size_mm to the target's and kept inside the target, so that it stays
// in sight (`faces` sizes a line that gives no width).
EditResult move_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                      SectionRef to, const FaceSizes& faces = {});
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

// Whether `edit` may go in a run of line_edits: a place or a replace, which keep every line
// where it is.
bool line_edit(const PanelEdit& edit);
// A run of place and replace edits of one window's gauge lines, made with one look at the
// window (its lines found by key, its aligned columns counted once and kept up to date):
// each as place_edit or replace_edit makes it, in order; their results, in order. A refusal
// leaves the text part edited: the caller drops it.
std::vector<EditResult> line_edits(PanelText& text, std::span<const PanelEdit> edits);

// The routines of host/panel/edits.def's gauge edits: each the edit above that its kind
// names, made as `edit` asks (EditRoutine, host/panel/panel_config_edit.h).
EditResult place_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult add_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult remove_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult move_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult replace_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult parameter_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
// shift, align and distribute: the keys moved as edit.arrange says, boxes sized by `faces`.
EditResult arrange_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult duplicate_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);

} // namespace orvane::host

#endif // ORVANE_HOST_GAUGE_EDITS_H
