// Fuzz target: a panel configuration on any text, the whole way a preview takes it: read,
// laid out over a module's gauges, its problems printed and its report written. Every gauge
// kept has a module, a name and sizes above 0; every problem is one line of UTF-8 naming a
// line of the text; every window laid out has an extent above 0.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <tuple>

#include "host/core/eval.h"
#include "host/core/report.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_view.h"

namespace {

using orvane::host::PanelProblem;
using orvane::host::PanelWindow;

// A module of three gauges, as an eval report gives them, for laying out without bitmaps.
const orvane::host::EvalReport& fuzz_report() {
    static const orvane::host::EvalReport report = [] {
        orvane::host::EvalReport r;
        r.panel = true;
        for (const auto& [name, w, h] :
             {std::tuple{"Airspeed", 250, 250}, std::tuple{"Clock", 150, 150},
              std::tuple{"Tall", 100, 300}}) {
            orvane::host::GaugeReport g;
            g.gauge = name;
            g.size = {w, h};
            r.gauges.push_back(g);
        }
        return r;
    }();
    return report;
}

bool one_line(const PanelProblem& p, int lines) {
    const std::string text = orvane::host::problem_line(p);
    return p.line >= 1 && p.line <= lines && !p.message.empty() && orvane::host::valid_utf8(text) &&
           text.find_first_of("\r\n") == std::string::npos;
}

void lay_out(const orvane::host::PanelConfig& cfg, const PanelWindow& w, int lines) {
    const auto view = orvane::host::panel_view(cfg, w, fuzz_report(), "Orvane");
    for (const PanelProblem& p : view.problems) {
        if (!one_line(p, lines)) std::abort();
    }
    if (view.window.width < 1 || view.window.height < 1) std::abort();
    if (orvane::host::panel_view_text(view).empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // No folder: a file= name finds nothing, so the fuzzer never reads a file.
    const auto cfg = orvane::host::parse_panel_config(text, "fuzz.cfg");
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const PanelProblem& p : cfg.problems) {
        if (!one_line(p, lines)) std::abort();
    }
    for (const auto* list : {&cfg.windows, &cfg.vcockpits}) {
        for (const PanelWindow& w : *list) {
            for (const auto& g : w.gauges) {
                if (g.module.empty() || g.gauge.empty() || (g.w && *g.w <= 0) || (g.h && *g.h <= 0))
                    std::abort();
            }
            lay_out(cfg, w, lines);
        }
    }
    return 0;
}
