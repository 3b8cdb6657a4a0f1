// Orvane in the browser: the JSON of the page's requests and answers, beside the entry
// points that read and write it (api.cpp, edit_api.cpp, config_api.cpp), and the base64 the
// page's files cross in.
//
// USAGE
//   std::vector<std::string> w = words_from_json(R"(["Airspeed","--set","61=100"])");
//   PanelEditRequest r = panel_edit_request_from_json(text);   // PanelEditError names the edit
//   std::string answer = panel_page_json(cfg, window, &view);
//   std::string bytes = from_base64(to_base64(file));
// Requests that are not JSON of the asked shape throw UsageError "bad request: ...".
#ifndef ORVANE_WEB_PAGE_JSON_H
#define ORVANE_WEB_PAGE_JSON_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/eval.h"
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

// The page's panel.cfg edits (web/wasm/edit_api.cpp): the file's bytes in base64 and the
// edits in order, {"file": BASE64, "edits": [EDIT, ...]}, where an edit is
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
std::string panel_edit_json(std::string_view file, const std::vector<EditResult>& results);
std::string panel_edit_refusal_json(std::string_view message, std::size_t edit);

// The page's gauge suggestions (web/wasm/edit_api.cpp): {"file": BASE64, "window": W} for
// the swaps Adopt Orvane offers in a window, or {"name": "Module!Gauge"} for one name's.
struct PanelSuggestRequest {
    std::string file;                 // the file's bytes, as on disk
    std::optional<SectionRef> window; // its section; nullopt: the first window
    std::optional<std::string> name;  // else one gauge line's name
};
PanelSuggestRequest panel_suggest_request_from_json(std::string_view text);
// {"gauges": [name, ...]}
std::string suggested_gauges_json(const std::vector<std::string>& gauges);

// The page's panel folder (web/wasm/config_api.cpp). The folder's files, each as its name
// inside the folder and its bytes in base64: {"files": [{"name", "data"}, ...]}. A view of
// one of its windows: {"name": "panel.cfg", "file": BASE64, "window": N|null, "args":
// [eval words]}, the configuration's bytes as the page holds them, its window (null: the
// first) and the eval words of the flight state (with --panel). The answer:
// {"windows": [{"number", "title", "line"}], "vcockpits": [{"number", "section", "line",
// "window": "vc01"}], "problems": [...], "lines": [{"key", "line", "module", "gauge", "x",
// "y", "w", "h", "parameter"}], "view": VIEW|null}: the file's windows, virtual cockpits
// ("window" the word that asks for one) and problems, the window's gauge lines as written
// (w, h, parameter null where the line leaves them out), "settings": the window's
// {"title", "size_mm", "position", "visible", "file", "ident", "pixel_size", "texture"} as
// written ("640,480" or "640", null where left out; null with no window), and VIEW as
// panel_view_text writes it (null, and no lines, when the file has no such window).
struct PanelFolderFile {
    std::string name;  // inside the folder, '/' between folders
    std::string bytes; // as on disk
};
struct PanelFolderRequest {
    std::vector<PanelFolderFile> files; // every file of the folder
};
struct PanelPageRequest {
    std::string name;                 // the configuration's file name: "panel.cfg"
    std::string file;                 // its bytes
    std::optional<SectionRef> window; // its section; nullopt: the first window (else the
                                      // first virtual cockpit)
    std::vector<std::string> args;    // eval words for the panel report
};
PanelFolderRequest panel_folder_request_from_json(std::string_view text);
PanelPageRequest panel_page_request_from_json(std::string_view text);
std::string panel_page_json(const PanelConfig& cfg, const PanelWindow* window,
                            const PanelView* view);

// Bytes as base64 text, and back (UsageError on text that is not base64).
std::string to_base64(std::string_view bytes);
std::string from_base64(std::string_view text);

} // namespace orvane::host

#endif // ORVANE_WEB_PAGE_JSON_H
