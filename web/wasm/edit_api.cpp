// Orvane in the browser: the host's panel.cfg writer (host/panel/panel_config_edit.h) behind one
// C call of JSON text, for the page's editor.
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_edit(request)   request: {"file": BASE64, "edits": [EDIT, ...]}, the file's bytes
//                          as they are on disk and the edits to apply in order:
//     {"op": "place", "window": N|null, "key": "gauge03", "x": X, "y": Y, "w": W, "h": H}
//         x, y, w, h each optional: left out, the line keeps its number; w or h null,
//         the line loses it
//     {"op": "add", "window": N|null, "module": "Orvane", "gauge": "Clock",
//      "x": X, "y": Y, "w": W, "h": H}          w and h optional
//     {"op": "remove", "window": N|null, "key": "gauge03"}
//   returns {"file": BASE64, "edits": [{"key", "line", "changed": [line, ...]}, ...]}: the
//   bytes to save, and for each edit the gauge's key, its line and the lines it wrote; a
//   refused edit returns {"error": "one line", "edit": index}, a refused request
//   {"error": "one line"}, and no file.
// A window of null is the file's first window section. The text stays valid until the
// next call. The JSON form is host/core/json_form.h's.
#include <emscripten/emscripten.h>

#include <exception>
#include <string>
#include <vector>

#include "host/core/json_form.h"
#include "host/panel/panel_config_edit.h"

namespace {

using namespace orvane::host;

std::string edit_text; // the text the last call returned

std::string edit_answer(const char* request) {
    const PanelEditRequest r = panel_edit_request_from_json(request);
    PanelText text = split_panel_text(r.file);
    std::vector<EditResult> done;
    for (std::size_t i = 0; i < r.edits.size(); ++i) {
        try {
            done.push_back(apply_edit(text, r.edits[i]));
        } catch (const std::exception& e) {
            return panel_edit_refusal_json(e.what(), i);
        }
    }
    return panel_edit_json(join_panel_text(text), done);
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

} // extern "C"
