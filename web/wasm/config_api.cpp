// Orvane in the browser: an aircraft's panel folder read by the host's own panel.cfg reader
// and preview (host/panel/panel_config.h, host/panel/panel_view.h), for the page's editor, so that
// the page and `orvane-panel eval --panel-cfg` read a file alike, line for line.
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_panel_folder(request)  {"files": [{"name": "panel.cfg", "data": BASE64}, ...]}:
//                                 the folder the designer opened, every file by its name
//                                 inside it; it replaces the folder opened before.
//                                 Returns {"files": N}.
//   orvane_panel_view(request)    {"name": "panel.cfg", "file": BASE64, "window": W,
//                                 "args": [eval words with --panel]}: the configuration as
//                                 the page holds it (edited or not) read beside the folder's
//                                 backgrounds, and the panel report of the flight state.
//                                 Returns {"windows", "vcockpits", "problems", "lines",
//                                 "view"} (host/core/json_form.h). W: a window number, a word
//                                 such as "vc01" for a [VCockpitNN], or null for the first
//                                 window (the first virtual cockpit in a file without one).
// A refused request returns {"error": "one line"}. The text stays valid until the next call.
// The folder is kept as bytes under an aircraft folder of its own (web/wasm/page_folder.h), so
// a file= name reaches only the files the designer gave.
#include <emscripten/emscripten.h>

#include <exception>
#include <filesystem>
#include <string>

#include "host/core/eval.h"
#include "host/core/json_form.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_view.h"
#include "web/wasm/page_folder.h"
#include "web/wasm/page_json.h"
#include "web/wasm/page_module.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

using orvane::web::page_files;
using orvane::web::page_panel_dir;

std::string config_text; // the text the last call returned

// A name inside the folder as the browser gives it, refused if it would reach outside.
fs::path inside_folder(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        throw UsageError("'" + name + "' is not a file name inside the folder");
    fs::path at = page_panel_dir;
    std::string step;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '/' && name[i] != '\\') {
            step += name[i];
            continue;
        }
        if (step == "..") throw UsageError("'" + name + "' is not a file name inside the folder");
        if (!step.empty() && step != ".") at /= step;
        step.clear();
    }
    if (at == page_panel_dir)
        throw UsageError("'" + name + "' is not a file name inside the folder");
    return at;
}

std::string folder_answer(const char* request) {
    const PanelFolderRequest r = panel_folder_request_from_json(request);
    std::vector<fs::path> paths;
    for (const PanelFolderFile& f : r.files) paths.push_back(inside_folder(f.name));
    page_files().clear();
    for (std::size_t i = 0; i < r.files.size(); ++i) page_files().put(paths[i], r.files[i].bytes);
    return "{\"files\": " + std::to_string(r.files.size()) + "}";
}

std::string view_answer(const char* request) {
    const PanelPageRequest r = panel_page_request_from_json(request);
    const fs::path cfg_path = inside_folder(r.name);
    if (cfg_path.parent_path() != page_panel_dir)
        throw UsageError("'" + r.name + "' is not a file of the folder itself");
    page_files().put(cfg_path, r.file);
    const PanelConfig cfg = read_panel_config(cfg_path, page_files());
    const SectionPreview shown = preview_section(
        cfg, r.window,
        [&] { return run_eval(orvane::web::page_module(), parse_eval_args(r.args, nullptr)); },
        "Orvane");
    return panel_page_json(cfg, shown.window, shown.view ? &*shown.view : nullptr);
}

template <typename Work> const char* guarded(Work work) {
    try {
        config_text = work();
    } catch (const std::exception& e) {
        config_text = error_json(e.what());
    }
    return config_text.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvane_panel_folder(const char* request) {
    return guarded([request] { return folder_answer(request); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_panel_view(const char* request) {
    return guarded([request] { return view_answer(request); });
}

} // extern "C"
