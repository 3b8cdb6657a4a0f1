// Orvane in the browser: the host's panel.cfg writer (host/panel/panel_config_edit.h) and its gauge
// suggestions (host/panel/gauge_suggestions.h) behind C calls of JSON text, for the page's editor,
// so that the page and `orvane-panel` change a file alike, byte for byte.
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_edit(request)   request: {"file": BASE64, "edits": [EDIT, ...]}, the file's bytes
//                          as they are on disk and the edits to apply in order, as one step
//                          (a refused edit refuses them all). "window" in an edit is a
//                          number (a [WindowNN]), a word such as "vc01" (a [VCockpitNN]) or
//                          null (the file's first window, else its first virtual cockpit):
//     {"op": "place", "window": W, "key": "gauge03", "x": X, "y": Y, "w": W, "h": H}
//         x, y, w, h each optional: left out, the line keeps its number; w or h null,
//         the line loses it                                     (orvane-panel place)
//     {"op": "add", "window": W, "module": "Orvane", "gauge": "Clock",
//      "x": X, "y": Y, "w": W, "h": H}          w and h optional  (orvane-panel add)
//     {"op": "remove", "window": W, "key": "gauge03"}            (orvane-panel remove)
//     {"op": "window", "window": W, "setting": "size_mm", "value": "640,480"|null}
//         setting: size_mm, position, visible, file, ident, title, pixel_size, texture;
//         null (or "") drops the key line; a title cannot be dropped (orvane-panel window)
//     {"op": "add_window", "title": "Radios", "settings": [{"key": "size_mm",
//      "value": "300"}, ...]}                  settings optional  (orvane-panel add-window)
//     {"op": "remove_window", "window": N}                       (orvane-panel remove-window)
//     {"op": "move", "window": W, "key": "gauge03", "to": W2}    (orvane-panel move)
//     {"op": "replace", "window": W, "key": "gauge03", "module": "Orvane",
//      "gauge": "Airspeed"}                     box and parameter kept (orvane-panel replace)
//     {"op": "parameter", "window": W, "key": "gauge03", "text": "2"|null}
//                                                                (orvane-panel parameter)
//     {"op": "shift", "window": W, "keys": [KEY, ...], "dx": DX, "dy": DY}
//     {"op": "align", "window": W, "keys": [...], "to": "left|right|top|bottom|centre|middle"}
//     {"op": "distribute", "window": W, "keys": [...], "axis": "across|down"}
//     {"op": "duplicate", "window": W, "keys": [...], "dx": DX, "dy": DY}
//                                        (orvane-panel shift, align, distribute, duplicate)
//   returns {"file": BASE64, "edits": [{"key", "line", "changed": [line, ...]}, ...]}: the
//   bytes to save, and for each edit its key (a gauge's, or a section's "[Window02]"), its
//   line and the lines it wrote; a refused edit returns {"error": "one line", "edit": index},
//   a refused request {"error": "one line"}, and no file.
//
//   orvane_suggest(request)  request: {"file": BASE64, "window": W} or {"name":
//                          "Module!Gauge"}. For a file: {"section": "[Window00]",
//                          "adoptions": [{"key", "line", "module", "gauge", "suggested",
//                          "others": [...], "misspelt": bool, "box": [x, y, w|null, h|null],
//                          "parameter": text|null, "shaped": [x, y, w, h]|null}, ...]}, every
//                          swap Adopt Orvane offers in the window, in line order, weighed
//                          against the module's faces (apply the accepted ones as "replace"
//                          edits of one orvane_edit call: orvane-panel adopt). For a name:
//                          {"gauges": ["Tachometer", ...]}, best first, for "Replace with...".
//                          A refusal: {"error": "one line"}.
// The text stays valid until the next call. The JSON form is host/core/json_form.h's.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <vector>

#include "host/core/json_form.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_view.h"
#include "web/wasm/page_json.h"
#include "web/wasm/page_module.h"

namespace {

using namespace orvane::host;

std::string edit_text;    // the text the last call returned
std::string suggest_text; // the text orvane_suggest returned last

// The page module's faces, by which an arrange edit sizes the boxes of width-less lines.
const FaceSizes& page_faces() {
    static const FaceSizes faces = face_sizes(orvane::web::page_module(), "Orvane");
    return faces;
}

std::vector<std::string> page_gauge_names() {
    std::vector<std::string> names;
    for (const GAUGEHDR* g : orvane::web::page_module().gauges()) names.push_back(g->gauge_name);
    return names;
}

std::string edit_answer(const char* request) {
    const PanelEditRequest r = panel_edit_request_from_json(request);
    PanelText text = split_panel_text(r.file);
    std::vector<EditResult> done;
    for (std::size_t i = 0; i < r.edits.size(); ++i) {
        try {
            done.push_back(apply_edit(text, r.edits[i], page_faces()));
        } catch (const std::exception& e) {
            return panel_edit_refusal_json(e.what(), i);
        }
    }
    return panel_edit_json(join_panel_text(text), done);
}

std::string suggest_answer(const char* request) {
    const PanelSuggestRequest r = panel_suggest_request_from_json(request);
    const std::vector<std::string> names = page_gauge_names();
    if (r.name) {
        const std::size_t bang = r.name->find('!');
        const std::string module = bang == std::string::npos ? "" : r.name->substr(0, bang);
        const std::string gauge = bang == std::string::npos ? *r.name : r.name->substr(bang + 1);
        return suggested_gauges_json(suggested_gauges(module, gauge, names));
    }
    const PanelConfig cfg = parse_panel_config(r.file, "panel.cfg");
    const PanelWindow* w = find_section(cfg, r.window);
    if (w == nullptr)
        throw UsageError(r.window ? "the file has no " + section_name(*r.window) + " section"
                                  : "the file has no [WindowNN] or [VCockpitNN] section");
    return adoptions_json(w->section, adoptions(*w, names, "Orvane", page_faces()));
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvane_edit(const char* request) {
    try {
        edit_text = edit_answer(request);
    } catch (const PanelEditError& e) {
        edit_text = panel_edit_refusal_json(e.what(), e.edit);
    } catch (const std::exception& e) {
        edit_text = error_json(e.what());
    }
    return edit_text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* orvane_suggest(const char* request) {
    try {
        suggest_text = suggest_answer(request);
    } catch (const std::exception& e) {
        suggest_text = error_json(e.what());
    }
    return suggest_text.c_str();
}

} // extern "C"
