// Orvane in the browser: one frame of the panel or of one gauge as numbers, for the page's
// paint path, with no text on the way (the JSON entry points in api.cpp serve reports).
//
// USAGE (from JavaScript)
//   const at = _orvane_frame_input();        // once: address of one double a variable, in
//                                            // the order of orvane_vars(), then one byte a
//                                            // variable: 1 where the value is given
//   HEAPF64.set(values, at / 8); HEAPU8.set(given, at + 8 * count);
//   const out = _orvane_frame(gauge, cycles) // gauge: its place in orvane_gauges(), or -1
//                                            // for every gauge; 0 when refused, then
//                                            // UTF8ToString(_orvane_frame_error())
//   out: doubles: the gauge count, then for each gauge its place, width, height and element
//   count, then _orvane_frame_fields() doubles for each element (Field below).
// The frame is the one `orvane_eval` reports for the same words: every given value set,
// then the cycles. It stays valid until the next call.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/core/variables.h"
#include "web/wasm/page_module.h"

namespace {

using namespace orvane::host;
using orvane::web::page_module;

// ORDER: the element's numbers as the page reads them (frame_field in web/orvane.js).
enum Field {
    field_kind,            // ELEMENT_KIND
    field_bitmap,          // bitmap id
    field_bright,          // 1 when IMAGE_BRIGHT was set
    field_x,               // position
    field_y,               // position
    field_offset_x,        // the record's offset
    field_offset_y,        // the record's offset
    field_angle_deg,       // needle: clockwise from straight up
    field_shift_x,         // slider slide, strip offset, sprite shift
    field_shift_y,         // slider slide, strip offset, sprite shift
    field_rotation_deg,    // sprite: counter-clockwise
    field_texture_scale_x, // sprite
    field_texture_scale_y, // sprite
    field_companion,       // sprite mask or moving-image window id
    field_image_index,     // icon: image shown
    frame_fields
};
static_assert(frame_fields == 15);

std::vector<double> input;  // the page's values, then its given flags (as bytes)
std::vector<double> output; // the last frame
std::string error_text;     // why the last frame was refused

std::size_t variable_count() { return token_names().size(); }

void make_input() {
    // The flags take one byte a variable, in doubles' room after the values.
    input.assign(variable_count() + (variable_count() + 7) / 8, 0.0);
}

// The eval request of the page's values, refused as eval refuses their words.
EvalRequest request_of(int gauge, unsigned cycles) {
    const std::size_t count = page_module().gauges().size();
    if (gauge >= 0 && static_cast<std::size_t>(gauge) >= count)
        throw UsageError("no gauge at place " + std::to_string(gauge));
    EvalRequest r;
    r.panel = gauge < 0;
    if (!r.panel) r.gauge = page_module().gauges()[static_cast<std::size_t>(gauge)]->gauge_name;
    r.cycles = parse_cycles(std::to_string(cycles));
    const auto* given = reinterpret_cast<const std::uint8_t*>(input.data() + variable_count());
    for (std::size_t i = 0; i < variable_count(); ++i) {
        if (given[i] == 0) continue;
        const UINT32 token = token_names()[i].token;
        const double v = input[i];
        if (is_integer_token(token) &&
            !(v >= 0 && v <= 4294967295.0 && v == static_cast<double>(static_cast<UINT32>(v))))
            throw UsageError("variable " + std::to_string(token) +
                             " takes a whole number 0 to 4294967295");
        r.steps.push_back({ScriptStep::set, token, v, {}});
    }
    return r;
}

void write_gauge(const GaugeReport& g, std::size_t place) {
    output.insert(output.end(),
                  {static_cast<double>(place), static_cast<double>(g.size.x),
                   static_cast<double>(g.size.y), static_cast<double>(g.elements.size())});
    for (const Placement& p : g.elements) {
        output.insert(output.end(),
                      {static_cast<double>(p.kind), static_cast<double>(p.bitmap),
                       p.bright ? 1.0 : 0.0, static_cast<double>(p.position.x),
                       static_cast<double>(p.position.y), static_cast<double>(p.offset.x),
                       static_cast<double>(p.offset.y), p.angle_deg, p.shift.x, p.shift.y,
                       p.rotation_deg, p.texture_scale_x, p.texture_scale_y,
                       static_cast<double>(p.companion), static_cast<double>(p.image_index)});
    }
}

void run_frame(int gauge, unsigned cycles) {
    const EvalReport report = run_eval(page_module(), request_of(gauge, cycles));
    output.clear();
    output.push_back(static_cast<double>(report.gauges.size()));
    for (std::size_t i = 0; i < report.gauges.size(); ++i)
        write_gauge(report.gauges[i], gauge < 0 ? i : static_cast<std::size_t>(gauge));
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uintptr_t orvane_frame_input() {
    if (input.empty()) make_input();
    return reinterpret_cast<std::uintptr_t>(input.data());
}

EMSCRIPTEN_KEEPALIVE int orvane_frame_fields() { return frame_fields; }

EMSCRIPTEN_KEEPALIVE std::uintptr_t orvane_frame(int gauge, unsigned cycles) {
    if (input.empty()) make_input();
    try {
        run_frame(gauge, cycles);
        return reinterpret_cast<std::uintptr_t>(output.data());
    } catch (const std::exception& e) {
        error_text = e.what();
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE const char* orvane_frame_error() { return error_text.c_str(); }

} // extern "C"
