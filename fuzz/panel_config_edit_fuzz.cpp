// Fuzz target: the panel.cfg writer on any text and any edit. A text without edits comes
// back as the same bytes; a place changes one line and nothing else, an add inserts one
// line, a remove drops one; a refused edit leaves the text as it was.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_input.h"
#include "host/core/eval.h"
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

SizeEdit size_edit(FuzzInput& in) {
    const std::uint8_t kind = in.byte() % 3;
    const int value = static_cast<int>(in.byte()) - 8;
    return kind == 0 ? SizeEdit{} : kind == 1 ? SizeEdit::to(value) : SizeEdit::dropped();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::uint8_t op = in.byte() % 3;
    const std::uint8_t w = in.byte();
    const std::optional<int> window = w >= 200 ? std::nullopt : std::optional<int>(w % 4);
    const std::string key = "gauge0" + std::to_string(in.byte() % 8);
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
            add_gauge(text, window, "Orvane", name, at);
            if (text.lines.size() != before.lines.size() + 1) std::abort();
        } else {
            remove_gauge(text, window, key);
            if (text.lines.size() + 1 != before.lines.size()) std::abort();
        }
    } catch (const UsageError&) {
        if (join_panel_text(text) != bytes) std::abort();
        return 0;
    }
    if (join_panel_text(split_panel_text(join_panel_text(text))) != join_panel_text(text))
        std::abort();
    return 0;
}
