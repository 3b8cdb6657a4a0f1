// Orvane panel host: the JSON form of a panel window's preview.
//
// USAGE
//   std::string text = panel_view_text(view);    // orvane-panel eval --panel-cfg
//   Json doc = panel_view_json(view);             // the same document, for the page's answers
// The document: {"panel_cfg", "window": {...}, "gauges": [...], "vcockpits": [...],
// "problems": [{"file", "line", "severity", "message"}, ...] (the first max_listed_problems),
// "unlisted_problems": {"errors", "warnings"}}; text that is not UTF-8 (a path) shows its
// bytes as \xE9; a drawn gauge carries its face size and its elements as an eval report
// places them.
#ifndef ORVANE_HOST_PANEL_JSON_H
#define ORVANE_HOST_PANEL_JSON_H

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/json_doc.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

std::string panel_view_text(const PanelView& view);
// The same text written to `out` a gauge at a time, so that a window of many gauges never
// stands in memory as a document or as text.
void write_panel_view(std::ostream& out, const PanelView& view);
Json panel_view_json(const PanelView& view);

// One problem of the reader or the view.
Json problem_json(const PanelProblem& p);

// The gauge lines of a window that Orvane's gauges could replace (orvane-panel adopt, the
// page's Adopt Orvane):
// {"section": "[Window00]", "adoptions": [{"key", "line", "module", "gauge", "suggested",
// "others", "misspelt", "box": [x, y, w|null, h|null], "parameter": text|null,
// "shaped": [x, y, w, h]|null (the box that keeps the face's shape)}, ...]}
std::string adoptions_json(std::string_view section, const std::vector<Adoption>& adoptions);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_JSON_H
