// Orvane in the browser: the aircraft's panel folder the designer opened, kept for the host's
// own panel.cfg reader and preview (host/panel/panel_config.h, host/panel/panel_view.h), which
// read the editor's open configuration beside it (web/wasm/document_api.cpp), so that the
// page and `orvane-panel eval --panel-cfg` read a file alike, line for line.
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_panel_folder(request)  {"files": [{"name": "panel.cfg", "data": BASE64}, ...]}:
//                                 the folder the designer opened, every file by its name
//                                 inside it; it replaces the folder opened before.
//                                 Returns {"files": N}.
//   orvane_gauges_folder(request) the same, for the simulator's Gauges folder (or as much of
//                                 it as the page gives: the files the panel names); other
//                                 makers' gauges are looked up there after the panel folder.
//                                 {"files": []} forgets it.
// A refused request returns {"error": "one line"} and keeps the folder opened before. The
// folder is kept as bytes under an aircraft folder of its own (web/wasm/page_folder.h), so a
// file= name reaches only the files the designer gave.
#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>
#include <vector>

#include "web/wasm/page_call.h"
#include "web/wasm/page_folder.h"
#include "web/wasm/page_json.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;

using orvane::web::guarded;
using orvane::web::page_files;
using orvane::web::page_panel_dir;

// A name inside the folder as the browser gives it, refused if it would reach outside.
fs::path inside_folder(const std::string& name, const fs::path& folder) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string::npos || name.find('\0') != std::string::npos)
        throw UsageError("'" + name + "' is not a file name inside the folder");
    fs::path at = folder;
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
    if (at == folder) throw UsageError("'" + name + "' is not a file name inside the folder");
    return at;
}

// The folder a request gives, put in `files` under `folder` in place of what was there.
std::string folder_answer(const char* request, MemoryFiles& files, const fs::path& folder) {
    const PanelFolderRequest r = panel_folder_request_from_json(request);
    std::vector<fs::path> paths;
    for (const PanelFolderFile& f : r.files) paths.push_back(inside_folder(f.name, folder));
    files.clear();
    for (std::size_t i = 0; i < r.files.size(); ++i) files.put(paths[i], r.files[i].bytes);
    ++orvane::web::page_folders_generation();
    return "{\"files\": " + std::to_string(r.files.size()) + "}";
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvane_panel_folder(const char* request) {
    return guarded([request] { return folder_answer(request, page_files(), page_panel_dir); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_gauges_folder(const char* request) {
    return guarded([request] {
        return folder_answer(request, orvane::web::page_gauge_files(),
                             orvane::web::page_gauges_dir);
    });
}

} // extern "C"
