// Fuzz target: the panel configuration reader on any text. Every gauge it keeps has a
// module, a name and sizes above 0; every problem names a line of the text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/panel_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto cfg = orvane::host::parse_panel_config(text, "fuzz.cfg");
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    for (const auto& p : cfg.problems) {
        if (p.line < 1 || p.line > lines || p.message.empty()) std::abort();
    }
    for (const auto& w : cfg.windows) {
        for (const auto& g : w.gauges) {
            if (g.module.empty() || g.gauge.empty() || (g.w && *g.w <= 0) || (g.h && *g.h <= 0))
                std::abort();
        }
    }
    return 0;
}
