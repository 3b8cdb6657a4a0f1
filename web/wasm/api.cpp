// Orvane in the browser: the module and the panel host core behind a small C interface of
// JSON strings, called by the page's script (web/orvane.js).
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_gauges()              [{"index", "name", "width_mm", "size", "children", ...}]
//   orvane_vars()                [{"token", "name", "unit"}], the host's token table
//   orvane_eval(words)           words: a JSON array of eval arguments, exactly as
//                                `orvane-panel eval` takes them; returns its report
//   orvane_hover(request)        {"args": [...], "point": [x, y]}: the help id and tooltip
//                                of the area under the point, without clicking
//   orvane_bitmap(id)            address of [width, height] (two int32) then width x height
//                                RGBA bytes, pure black transparent; 0 if there is none
// Every call returns a JSON text; a refused input returns {"error": "one line"}. The texts
// and the bitmap stay valid until the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/eval.h"
#include "host/module.h"
#include "host/mouse.h"
#include "host/panel_host.h"
#include "host/variables.h"

namespace {

using json = nlohmann::ordered_json;
using namespace orvane::host;

// Where the build puts the generator's bitmaps in the module's file system.
constexpr const char* bitmaps_dir = "/bitmaps";

std::string last_text;                 // the text the last call returned
std::vector<std::uint8_t> last_bitmap; // the bitmap the last orvane_bitmap call returned

// The module, loaded once for the life of the page, as the simulator keeps it loaded.
Module& module() {
    static std::unique_ptr<Module> loaded = load_linked_module(bitmaps_dir);
    return *loaded;
}

const char* answer(const json& doc) {
    last_text = doc.dump();
    return last_text.c_str();
}

// Runs `work`, turning any refusal into {"error": ...}.
template <typename Work> const char* guarded(Work work) {
    try {
        return answer(work());
    } catch (const json::exception& e) {
        return answer({{"error", std::string("bad request: ") + e.what()}});
    } catch (const std::exception& e) {
        return answer({{"error", e.what()}});
    }
}

std::vector<std::string> words_from(const json& list) {
    if (!list.is_array()) throw UsageError("the arguments must be a list of words");
    std::vector<std::string> out;
    for (const json& w : list) {
        if (!w.is_string()) throw UsageError("every argument must be a text");
        out.push_back(w.get<std::string>());
    }
    return out;
}

json box_json(const PIXBOX& b) { return json::array({b.x, b.y, b.w, b.h}); }

json gauges_json() {
    VariableStore vars;
    PanelHost host(module(), vars);
    json out = json::array();
    for (std::size_t i = 0; i < module().gauges().size(); ++i) {
        GAUGEHDR* g = module().gauges()[i];
        const PIXPOINT size = host.gauge_size(g);
        const MouseMap map = read_mouse_list(g->mouse_rect, size);
        json children = json::array();
        for (const MouseChild& c : map.children)
            children.push_back({{"box", box_json(c.box)}, {"record", c.index}});
        out.push_back({{"index", module().slot(i)},
                       {"name", g->gauge_name},
                       {"width_mm", g->size_x_mm},
                       {"size", json::array({size.x, size.y})},
                       {"children", children}});
    }
    return out;
}

json vars_json() {
    json out = json::array();
    for (const TokenName& t : token_names())
        out.push_back({{"token", t.token}, {"name", t.name}, {"unit", t.unit}});
    return out;
}

json eval_json(const char* words) {
    const std::vector<std::string> args = words_from(json::parse(words));
    return run_eval(module(), parse_eval_args(args, nullptr));
}

// The area under a point after the request's steps, read without calling any routine.
json hover_json(const char* request) {
    const json r = json::parse(request);
    const EvalRequest eval = parse_eval_args(words_from(r.at("args")), nullptr);
    if (eval.panel) throw UsageError("hover needs one gauge, not --panel");
    const PIXPOINT point{r.at("point").at(0).get<SINT32>(), r.at("point").at(1).get<SINT32>()};
    VariableStore vars;
    PanelHost host(module(), vars);
    GAUGEHDR* gauge = host.find_gauge(eval.gauge);
    if (gauge == nullptr) throw UsageError("unknown gauge '" + eval.gauge + "'");
    host.open(gauge);
    for (const ScriptStep& step : eval.steps) {
        if (step.kind == ScriptStep::set)
            vars.set(step.token, step.value);
        else
            host.click(gauge, step.point);
    }
    const PIXPOINT size = host.gauge_size(gauge);
    if (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)
        throw UsageError("point " + std::to_string(point.x) + "," + std::to_string(point.y) +
                         " lies outside the gauge");
    const MouseMap map = read_mouse_list(gauge->mouse_rect, size);
    json out;
    out["point"] = json::array({point.x, point.y});
    out["clickable"] = child_at(map, point) != nullptr;
    out["help_id"] = hex_id(help_at(map, point));
    out["tooltip"] = nullptr;
    if (const MOUSERECT* tip = tooltip_at(map, point)) {
        std::string error;
        const std::optional<std::string> text = host.tooltip_text(gauge, *tip, &error);
        if (text) out["tooltip"] = *text;
        if (!error.empty()) out["tooltip_error"] = error;
    }
    return out;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvane_gauges() { return guarded(gauges_json); }

EMSCRIPTEN_KEEPALIVE const char* orvane_vars() { return guarded(vars_json); }

EMSCRIPTEN_KEEPALIVE const char* orvane_eval(const char* words) {
    return guarded([words] { return eval_json(words); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_hover(const char* request) {
    return guarded([request] { return hover_json(request); });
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
