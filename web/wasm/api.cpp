// Orvane in the browser: the module and the panel host core behind a small C interface of
// JSON strings, called by the page's script (web/orvane.js).
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_gauges()              [{"index", "name", "width_mm", "size", "children", ...}]
//   orvane_vars()                [{"token", "name", "unit", "kind"}], the host's token table;
//                                kind "integer" (a whole number 0 to 4294967295) or "number"
//   orvane_eval(words)           words: a JSON array of eval arguments, exactly as
//                                `orvane-panel eval` takes them; returns its report
//   orvane_hover(request)        {"args": [...], "point": [x, y]}: the help id and tooltip
//                                of the area under the point, without clicking
//   orvane_bitmap(id)            address of [width, height] (two int32) then width x height
//                                RGBA bytes, pure black transparent; 0 if there is none
//   orvane_suggest(request)      {"name": "Module!Gauge"}: {"gauges": ["Tachometer", ...]},
//                                this module's gauges the name suggests, best first, for
//                                the editor's "Replace with..."
//   orvane_picture_refusal(w, h) why a picture of w x h pixels is not drawn, as the command
//                                line's render refuses one, as plain text; "" when it
//                                may be (host/drawing/picture_bounds.h)
// Every other call returns a JSON text; a refused input returns {"error": "one line"}. The texts
// and the bitmap stay valid until the next call of any entry point (web/wasm/page_call.h).
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/drawing/picture_bounds.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_text.h"
#include "host/panel/panel_view.h"
#include "web/wasm/page_call.h"
#include "web/wasm/page_json.h"
#include "web/wasm/page_module.h"

namespace {

using namespace orvane::host;

using orvane::web::guarded;

std::string last_text;                 // the text the last call of any entry point returned
std::vector<std::uint8_t> last_bitmap; // the bitmap the last orvane_bitmap call returned

Module& module() { return orvane::web::page_module(); }

std::string eval_answer(const char* words) {
    return report_line(run_eval(module(), parse_eval_args(words_from_json(words), nullptr)));
}

std::string hover_answer(const char* request) {
    return hover_json(run_hover(module(), hover_request_from_json(request)));
}

std::string suggest_answer(const char* request) {
    const std::string name = panel_suggest_request_from_json(request).name;
    std::vector<std::string> names;
    for (const GAUGEHDR* g : module().gauges()) names.push_back(g->gauge_name);
    const std::size_t bang = name.find('!');
    const std::string maker = bang == std::string::npos ? "" : name.substr(0, bang);
    const std::string gauge = bang == std::string::npos ? name : name.substr(bang + 1);
    return suggested_gauges_json(suggested_gauges(maker, gauge, names));
}

} // namespace

const char* orvane::web::answered(std::string text) {
    last_text = std::move(text);
    return last_text.c_str();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvane_gauges() {
    return guarded([] { return page_gauges_json(module()); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_vars() { return guarded(page_vars_json); }

EMSCRIPTEN_KEEPALIVE const char* orvane_eval(const char* words) {
    return guarded([words] { return eval_answer(words); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_hover(const char* request) {
    return guarded([request] { return hover_answer(request); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_suggest(const char* request) {
    return guarded([request] { return suggest_answer(request); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_picture_refusal(double w, double h) {
    return orvane::web::answered(picture_size_refusal(w, h));
}

EMSCRIPTEN_KEEPALIVE std::uintptr_t orvane_bitmap(std::uint32_t id) {
    try {
        const Bitmap* b = module().bitmap(id);
        if (b == nullptr) return 0;
        last_bitmap.assign(
            8 + static_cast<std::size_t>(b->width) * static_cast<std::size_t>(b->height) * 4, 0);
        const std::int32_t size[2] = {b->width, b->height};
        std::memcpy(last_bitmap.data(), size, sizeof size);
        std::uint8_t* out = last_bitmap.data() + 8;
        for (const std::uint32_t c : b->rgb) {
            out[0] = static_cast<std::uint8_t>(c >> 16);
            out[1] = static_cast<std::uint8_t>(c >> 8);
            out[2] = static_cast<std::uint8_t>(c);
            out[3] = c == transparent_rgb ? 0 : 255;
            out += 4;
        }
        return reinterpret_cast<std::uintptr_t>(last_bitmap.data());
    } catch (const std::exception&) {
        return 0;
    }
}

} // extern "C"
