// Orvane in the browser: the JSON of the page's requests and answers, beside the entry
// points that read and write it (api.cpp, document_api.cpp, config_api.cpp), and the base64
// the page's files cross in.
//
// USAGE
//   std::vector<std::string> w = words_from_json(R"(["Airspeed","--set","61=100"])");
//   PanelEditRequest r = panel_edit_request_from_json(text);   // PanelEditError names the edit
//   Json page = panel_page_json(cfg, window, &view);           // a value, written once by its
//   caller std::string bytes = from_base64(to_base64(file));
// Requests that are not JSON of the asked shape throw UsageError "bad request: ...".
#ifndef ORVANE_WEB_PAGE_JSON_H
#define ORVANE_WEB_PAGE_JSON_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/eval.h"
#include "host/core/json_doc.h"
#include "host/core/module.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

// The page's entry points (web/wasm/api.cpp).
std::vector<std::string> words_from_json(std::string_view text);
HoverRequest hover_request_from_json(std::string_view text);
std::string page_gauges_json(Module& module);
std::string page_vars_json();
std::string hover_json(const HoverResult& hover);
std::string error_json(std::string_view message);

// The page's panel.cfg edits (web/wasm/document_api.cpp, orvane_doc_edit): {"file": "",
// "edits": [EDIT, ...]} ("file" the bytes in base64, which the page's open document leaves
// empty: the module holds them), where an edit is
//   {"op": "place", "window": N|null, "key": "gauge03", "x", "y", "w", "h"}
//   {"op": "add", "window": N|null, "module": "Orvane", "gauge": "Clock", "x", "y", "w", "h"}
//   {"op": "remove", "window": N|null, "key": "gauge03"}
// Numbers are whole; one left out stays as the line has it; "w" or "h" null leaves it out of
// the line. The answer: {"file": BASE64, "edits": [{"key", "line", "changed"}, ...]}, or for
// a refused edit {"error": "one line", "edit": index}.
// Every edit's "op" and members are its row's of host/panel/edits.def (window, add-window,
// remove-window, move, replace, parameter, shift, align, distribute, duplicate); "window" is
// a number, a word such as "vc01", or null.
// A request whose edit number `edit` cannot be read.
struct PanelEditError : UsageError {
    PanelEditError(const std::string& message, std::size_t index)
        : UsageError(message), edit(index) {}
    std::size_t edit; // its index in the request's edits
};
struct PanelEditRequest {
    std::string file;             // the file's bytes, as on disk
    std::vector<PanelEdit> edits; // applied in order
};
PanelEditRequest panel_edit_request_from_json(std::string_view text); // or PanelEditError
// [{"key", "line", "changed": [line, ...]}, ...]: what each edit wrote.
Json panel_edits_json(const std::vector<EditResult>& results);
std::string panel_edit_refusal_json(std::string_view message, std::size_t edit);

// The page's gauge suggestions (web/wasm/api.cpp): {"name": "Module!Gauge"}, one gauge
// line's name.
struct PanelSuggestRequest {
    std::string name; // "Maker!RPM Indicator"
};
PanelSuggestRequest panel_suggest_request_from_json(std::string_view text);
// {"gauges": [name, ...]}
std::string suggested_gauges_json(const std::vector<std::string>& gauges);

// The page's panel folder (web/wasm/config_api.cpp): the folder's files, each as its name
// inside the folder and its bytes in base64: {"files": [{"name", "data"}, ...]}.
struct PanelFolderFile {
    std::string name;  // inside the folder, '/' between folders
    std::string bytes; // as on disk
};
struct PanelFolderRequest {
    std::vector<PanelFolderFile> files; // every file of the folder
};
PanelFolderRequest panel_folder_request_from_json(std::string_view text);

// A configuration read beside the folder and its window's view, as the page's open
// document answers it (web/wasm/document_api.cpp): {"windows": [{"number", "title",
// "line"}], "vcockpits": [{"number", "section", "line", "window": "vc01"}], "problems":
// [...], "unlisted_problems", "lines": LINES, "settings", "view": VIEW|null}: the file's
// windows, virtual cockpits ("window" the word that asks for one) and problems, the window's
// gauge lines as written, "settings": the window's {"title", "size_mm", "position",
// "visible", "file", "ident", "pixel_size", "texture"} as written ("640,480" or "640", null
// where left out; null with no window), and VIEW as panel_view_json writes it (null, and no
// lines, when the file has no such window).
Json panel_page_json(const PanelConfig& cfg, const PanelWindow* window, const PanelView* view);
// LINES: [{"key", "line", "module", "gauge", "x", "y", "w", "h", "parameter"}, ...], w, h
// and parameter null where the line leaves them out.
Json panel_lines_json(const std::vector<PanelGauge>& lines);

// Bytes as base64 text, and back (UsageError on text that is not base64).
std::string to_base64(std::string_view bytes);
std::string from_base64(std::string_view text);

} // namespace orvane::host

#endif // ORVANE_WEB_PAGE_JSON_H
