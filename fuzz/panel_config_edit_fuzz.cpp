// Fuzz target: the panel.cfg writer on any text and any edit. A text without edits comes
// back as the same bytes; a place changes one line and nothing else, an add inserts one
// line, a remove drops one; a replace, a parameter and an arrangement of several gauges keep
// the number of lines, a duplicate adds one, a move none, a window setting at most three
// (a titles section made); a refused edit leaves the text as it was. What the writer writes
// the reader reads back as written: an added or replaced gauge line the reader takes holds
// the module and gauge names as they were given, whatever the file's encoding.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/core/eval.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"

namespace {

using namespace orvane::host;

// The lines of `a` and `b` that differ, compared at the same index: -1 none, -2 many.
int one_changed_line(const PanelText& a, const PanelText& b) {
    int changed = -1;
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        if (a.lines[i].text == b.lines[i].text && a.lines[i].end == b.lines[i].end) continue;
        if (changed != -1) return -2;
        changed = static_cast<int>(i);
    }
    return changed;
}

// The gauge line the reader takes at `line`, in any window, or null.
const PanelGauge* gauge_at(const PanelConfig& cfg, int line) {
    for (const auto* sections : {&cfg.windows, &cfg.vcockpits}) {
        for (const PanelWindow& w : *sections) {
            for (const PanelGauge& g : w.gauges) {
                if (g.line == line) return &g;
            }
        }
    }
    return nullptr;
}

SizeEdit size_edit(FuzzInput& in) {
    const std::uint8_t kind = in.byte() % 3;
    const int value = static_cast<int>(in.byte()) - 8;
    return kind == 0 ? SizeEdit{} : kind == 1 ? SizeEdit::to(value) : SizeEdit::dropped();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t op = in.byte() % 11;
    const std::uint8_t w = in.byte();
    const std::optional<SectionRef> window = w >= 200   ? std::nullopt
                                             : w >= 150 ? std::optional(SectionRef::vc(w % 4))
                                                        : std::optional<SectionRef>(w % 4);
    const std::uint8_t key_byte = in.byte();
    const std::string key = "gauge0" + std::to_string(key_byte % 8);
    const std::uint8_t more = key_byte / 8; // the new edits' other choices
    GaugePlacement at;
    if (in.byte() % 2) at.x = static_cast<int>(in.byte()) - 128;
    if (in.byte() % 2) at.y = static_cast<int>(in.byte()) * 1000;
    at.w = size_edit(in);
    at.h = size_edit(in);
    const std::string name = in.line();
    const std::string_view bytes = in.rest();

    PanelText text;
    try {
        text = split_panel_text(bytes);
    } catch (const UsageError&) {
        if (bytes.find('\0') == std::string_view::npos) std::abort();
        return 0;
    }
    if (join_panel_text(text) != bytes) std::abort();
    const PanelText before = text;
    try {
        if (op == 0) {
            place_gauge(text, window, key, at);
            if (text.lines.size() != before.lines.size() || one_changed_line(before, text) == -2)
                std::abort();
        } else if (op == 1) {
            const EditResult r = add_gauge(text, window, "Orvane", name, at);
            if (text.lines.size() != before.lines.size() + 1) std::abort();
            const PanelConfig cfg = parse_panel_config(join_panel_text(text), "panel.cfg");
            const PanelGauge* g = gauge_at(cfg, r.line);
            if (g != nullptr && (g->module != "Orvane" || g->gauge != trimmed_text(name)))
                std::abort();
        } else if (op == 2) {
            remove_gauge(text, window, key);
            if (text.lines.size() + 1 != before.lines.size()) std::abort();
        } else if (op == 3) {
            const std::string_view setting = window_settings[more % std::size(window_settings)];
            set_window_key(text, window, setting,
                           more & 0x10 ? std::nullopt : std::optional<std::string_view>(name));
            const std::size_t n = text.lines.size(), m = before.lines.size();
            if (n > m + 3 || m > n + 1) std::abort();
        } else if (op == 4) {
            const EditResult r = replace_gauge(text, window, key, "Orvane", name);
            if (text.lines.size() != before.lines.size() || one_changed_line(before, text) == -2)
                std::abort();
            const PanelConfig cfg = parse_panel_config(join_panel_text(text), "panel.cfg");
            const PanelGauge* g = gauge_at(cfg, r.line);
            if (g != nullptr && (g->module != "Orvane" || g->gauge != trimmed_text(name)))
                std::abort();
        } else if (op == 5) {
            set_parameter(text, window, key,
                          more & 1 ? std::nullopt : std::optional<std::string_view>(name));
            if (text.lines.size() != before.lines.size() || one_changed_line(before, text) == -2)
                std::abort();
        } else if (op == 6) {
            Arrange how;
            how.kind = static_cast<Arrange::Kind>(more % 9);
            how.dx = at.x.value_or(0);
            how.dy = at.y.value_or(0);
            const FaceSizes faces = [](std::string_view, std::string_view gauge) {
                return gauge.size() % 2 ? std::optional(FaceSize{100, 50}) : std::nullopt;
            };
            arrange_gauges(text, window, {key, "gauge0" + std::to_string(more % 8), "gauge02"}, how,
                           faces);
            if (text.lines.size() != before.lines.size()) std::abort();
        } else if (op == 7) {
            duplicate_gauges(text, window, {key}, at.x.value_or(0), at.y.value_or(0));
            if (text.lines.size() != before.lines.size() + 1) std::abort();
        } else if (op == 8) {
            move_gauge(text, window, key,
                       more % 2 ? SectionRef::vc(more % 4) : SectionRef(more % 4));
            if (text.lines.size() != before.lines.size()) std::abort();
        } else if (op == 9) {
            add_window(text, name, {});
            if (text.lines.size() <= before.lines.size()) std::abort();
        } else {
            remove_window(text, more % 4);
            if (text.lines.size() >= before.lines.size()) std::abort();
        }
    } catch (const UsageError&) {
        if (join_panel_text(text) != bytes) std::abort();
        return 0;
    }
    if (join_panel_text(split_panel_text(join_panel_text(text))) != join_panel_text(text))
        std::abort();
    return 0;
}
