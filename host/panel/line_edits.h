// Orvane panel host: panel.cfg edited line by line where no window or gauge edit reaches: a
// gauge's place in the draw order, one line's text written as given, and the keys of the
// sections that are not windows ([Views], [Default View], [Color]), with every other byte kept.
//
// USAGE
//   order_gauge(text, 0, "gauge02", DrawOrder::front);   // drawn over every other gauge
//   set_line(text, 12, "gauge03=Cessna!Clock, 10, 10");    // one line, its line end kept
//   set_section_key(text, "Views", "VIEW_FORWARD_DIR", "5,0,0");  // nullopt drops it
//   section_keys(text, "Color")                            // what the page's table shows
// What each edit touches is told in host/panel/panel_config_edit.h.
#ifndef ORVANE_HOST_LINE_EDITS_H
#define ORVANE_HOST_LINE_EDITS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_model.h"
#include "host/panel/panel_text.h"

namespace orvane::host {

struct PanelEdit; // host/panel/panel_config_edit.h

// Where `order` takes a gauge among its window's gauges, which the simulator draws in the
// order of their numbers, each over the ones before.
enum class DrawOrder {
    forward, // the next number: over one more gauge
    back,    // the number before: under one more
    front,   // the highest: over all the others
    bottom,  // the lowest: under all the others
};

// "forward", "back", "front", "bottom" (any case); UsageError naming the words.
DrawOrder draw_order(std::string_view word);

// The sections section-key edits, as they are written in the simulator's files.
inline constexpr std::string_view key_sections[] = {"Views", "Default View", "Color"};

// Gives the gauge `key` of the window its new number in the draw order; the gauges between
// close up by one, each key keeping its spelling and digits, and its line moves with its
// number. The result's key is the gauge's new key.
EditResult order_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                       DrawOrder order);

// Writes line `line` (from 1) as `utf8`, in the file's encoding, its line end kept.
EditResult set_line(PanelText& text, int line, std::string_view utf8);

// Sets `key` of the section (one of key_sections) to `value`, or drops its lines (nullopt).
EditResult set_section_key(PanelText& text, std::string_view section, std::string_view key,
                           std::optional<std::string_view> value);

// One key line of a section, as the page's table shows it.
struct SectionKey {
    int line = 0;      // its line, from 1
    std::string key;   // as written, UTF-8
    std::string value; // as written, trimmed, UTF-8
};
// The key lines of the file's first section named `section` (any case); none without one.
std::vector<SectionKey> section_keys(const PanelText& text, std::string_view section);

// The routines of host/panel/edits.def's rows for the edits above (EditRoutine).
EditResult order_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult set_line_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);
EditResult section_key_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces);

} // namespace orvane::host

#endif // ORVANE_HOST_LINE_EDITS_H
