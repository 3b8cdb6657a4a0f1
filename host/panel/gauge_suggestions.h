// Orvane panel host: which of the module's gauges another maker's gauge line stands for, read
// from the words of its name, for "Replace with..." and Adopt Orvane in the page and in
// `orvane-panel adopt`.
//
// USAGE
//   std::vector<std::string> names = {"Airspeed", "Tachometer", ...};  // the module's gauges
//   suggested_gauges("Cessna", "RPM Indicator", names)      // {"Tachometer"}
//   suggested_gauges("C172", "Fuel Qty", names)             // {"Left Fuel Quantity", "Right ..."}
//   nearest_name("Airsped", names)                          // "Airspeed": a misspelling
//   std::vector<Adoption> a = adoptions(window, names, "Orvane", face_sizes(module, "Orvane"));
// A name is read as words: split at anything not a letter or digit, between a small and a
// capital letter and between letters and digits ("OilTemp2" is oil, temp, 2), in any case.
// A row of the instrument list's words (frame/instruments.def, ORVANE_CALLED) matches when
// every one of its words stands in the name (a word of four letters or more also as the
// start of a longer one: "temp" in "temperature") and none of its excluded words stands in
// the name or the module's; no row matches a name or module with a word for a switch, a
// light or alert, a radio, radar or a tape. The gauges come best first: the row that matched
// more words, then the table's order. Only names of `names` are suggested.
#ifndef ORVANE_HOST_GAUGE_SUGGESTIONS_H
#define ORVANE_HOST_GAUGE_SUGGESTIONS_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_config.h"
#include "host/panel/panel_model.h"

namespace orvane::host {

// The module's gauges the name suggests, best first; empty when its words suggest none.
// The gauge's name is read first; the module's only when the gauge's suggests nothing.
std::vector<std::string> suggested_gauges(std::string_view module, std::string_view gauge,
                                          const std::vector<std::string>& names);

// The name of `names` nearest to `gauge` by spelling (any case), when it is near enough to
// be what was meant: at most a third of its letters changed (two for short names).
std::optional<std::string> nearest_name(std::string_view gauge,
                                        const std::vector<std::string>& names);

// One swap Adopt Orvane offers: a gauge line and the module's gauge suggested for it.
struct Adoption {
    int line = 0;                         // the line in the file, from 1
    std::string key;                      // "gauge03"
    std::string module;                   // the line's module, as read
    std::string gauge;                    // the line's gauge name, as read
    std::string suggested;                // the module's gauge to name instead
    std::vector<std::string> others;      // further suggestions, best first
    bool misspelt = false;                // a line of the module itself naming no gauge it has
    int x = 0;                            // its box as the line gives it, panel units
    int y = 0;                            // top edge
    std::optional<int> w;                 // width, if given
    std::optional<int> h;                 // height, if given
    std::optional<std::string> parameter; // the text after the height, if given
    std::optional<GaugeBox> shaped;       // "keep the face's shape": the largest box of the
                                          // suggested face's aspect centred in the line's
                                          // box; only for a line giving both sides whose
                                          // box is not of that shape already
};

// The swaps for every gauge line of `window` the suggestions or a misspelling name, in line
// order; lines naming a gauge `module_name` has already are left out. VOR1 reads the first
// navigation receiver, so it is never offered to a line whose name says a second one ("vor2",
// "Nav 2", "second"), nor to a second VOR of the window whose name gives no number: the
// file's first such line is the first receiver's, unless the window has an Orvane VOR1 or a
// line numbered 1. With the faces of the module's gauges known (`faces`), a line giving a
// width and a height is not offered a face its box is more than twice as wide or as tall as
// (a tape, a radio head), and its swap carries the box that keeps the face's shape.
std::vector<Adoption> adoptions(const PanelWindow& window, const std::vector<std::string>& names,
                                std::string_view module_name, const FaceSizes& faces = {});

} // namespace orvane::host

#endif // ORVANE_HOST_GAUGE_SUGGESTIONS_H
