// Fuzz target: the panel.cfg writer on any text and any edit of host/panel/edits.def. A text
// without edits comes back as the same bytes; a place changes one line and nothing else, an
// add inserts one line, a remove drops one; a replace, a parameter and an arrangement of
// several gauges keep the number of lines, a duplicate adds one, a move none, a window
// setting at most three (a titles section made); an order keeps the lines, a set-line writes
// one, keeping every line end; a section key adds at most three; a refused edit leaves the text as
// it was. What the writer writes the reader reads back as written: an added or replaced gauge line
// the reader takes holds the module and gauge names as they were given, whatever the file's
// encoding.
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/core/eval.h"
#include "host/panel/edits.h"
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
    using K = PanelEdit::Kind;
    FuzzInput in(data, size);
    PanelEdit edit;
    edit.kind = static_cast<K>(in.byte() % edit_count); // a row of host/panel/edits.def
    const std::uint8_t w = in.byte();
    edit.window = w >= 200   ? std::nullopt
                  : w >= 150 ? std::optional(SectionRef::vc(w % 4))
                             : std::optional<SectionRef>(w % 4);
    const std::uint8_t key_byte = in.byte();
    edit.key = "gauge0" + std::to_string(key_byte % 8);
    const std::uint8_t more = key_byte / 8; // the edits' other choices
    if (in.byte() % 2) edit.at.x = static_cast<int>(in.byte()) - 128;
    if (in.byte() % 2) edit.at.y = static_cast<int>(in.byte()) * 1000;
    edit.at.w = size_edit(in);
    edit.at.h = size_edit(in);
    const std::string name = in.line();
    const std::string_view bytes = in.rest();
    edit.module = "Orvane";
    edit.gauge = name;
    edit.setting = window_settings[more % std::size(window_settings)];
    if (!(more & 0x10)) edit.value = name;
    edit.to = more % 2 ? SectionRef::vc(more % 4) : SectionRef(more % 4);
    edit.arrange.kind = static_cast<Arrange::Kind>(more % arrange_kinds);
    edit.arrange.dx = edit.at.x.value_or(0);
    edit.arrange.dy = edit.at.y.value_or(0);
    edit.keys = {edit.key};
    if (edit.kind == K::shift || edit.kind == K::align || edit.kind == K::distribute)
        edit.keys = {edit.key, "gauge0" + std::to_string(more % 8), "gauge02"};
    if (edit.kind == K::remove_window) edit.window = SectionRef(more % 4);
    edit.order = static_cast<DrawOrder>(more % 4);
    edit.line = key_byte % 12;
    edit.section = key_sections[more % std::size(key_sections)];
    if (edit.kind == K::section_key) edit.setting = more & 0x20 ? "VIEW_FORWARD_DIR" : name;
    const FaceSizes faces = [](std::string_view, std::string_view gauge) {
        return gauge.size() % 2 ? std::optional(FaceSize{100, 50}) : std::nullopt;
    };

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
        const EditResult r = apply_edit(text, edit, faces);
        const std::size_t n = text.lines.size(), m = before.lines.size();
        const bool one_line = n == m && one_changed_line(before, text) != -2;
        switch (edit.kind) {
        case K::place:
        case K::parameter:
            if (!one_line) std::abort();
            break;
        case K::add:
        case K::replace: {
            if (edit.kind == K::add ? n != m + 1 : !one_line) std::abort();
            const PanelConfig cfg = parse_panel_config(join_panel_text(text), "panel.cfg");
            const PanelGauge* g = gauge_at(cfg, r.line);
            if (g != nullptr && (g->module != "Orvane" || g->gauge != trimmed_text(name)))
                std::abort();
            break;
        }
        case K::remove:
            if (n + 1 != m) std::abort();
            break;
        case K::window:
            if (n > m + 3 || m > n + 1) std::abort();
            break;
        case K::add_window:
            if (n <= m) std::abort();
            break;
        case K::remove_window:
            if (n >= m) std::abort();
            break;
        case K::move:
        case K::shift:
        case K::align:
        case K::distribute:
            if (n != m) std::abort();
            break;
        case K::duplicate:
            if (n != m + 1) std::abort();
            break;
        case K::order: // lines renumbered and one moved: the same lines, in another order
        case K::set_line: {
            if (n != m) std::abort();
            if (edit.kind == K::set_line && !one_line) std::abort();
            std::size_t same_ends = 0;
            for (std::size_t i = 0; i < n; ++i)
                same_ends += text.lines[i].end == before.lines[i].end;
            if (edit.kind == K::set_line && same_ends != n) std::abort();
            break;
        }
        case K::section_key:
            if (n > m + 3 || m > n + 8) std::abort();
            break;
        default: // an edit without a rule of its own here: the round trip below holds it
            break;
        }
    } catch (const UsageError&) {
        if (join_panel_text(text) != bytes) std::abort();
        return 0;
    }
    if (join_panel_text(split_panel_text(join_panel_text(text))) != join_panel_text(text))
        std::abort();
    return 0;
}
