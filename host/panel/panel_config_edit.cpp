// Orvane panel host: one edit of panel.cfg, as its kind says.
#include "host/panel/panel_config_edit.h"

namespace orvane::host {

EditResult apply_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces) {
    using K = PanelEdit::Kind;
    const auto value = [&]() -> std::optional<std::string_view> {
        if (!edit.value) return std::nullopt;
        return *edit.value;
    };
    switch (edit.kind) {
    case K::place:
        return place_gauge(text, edit.window, edit.key, edit.at);
    case K::add:
        return add_gauge(text, edit.window, edit.module, edit.gauge, edit.at);
    case K::remove:
        return remove_gauge(text, edit.window, edit.key);
    case K::window:
        return set_window_key(text, edit.window, edit.setting, value());
    case K::add_window:
        return add_window(text, edit.value.value_or(""), edit.settings);
    case K::remove_window:
        if (!edit.window || edit.window->vcockpit)
            throw UsageError("name the [WindowNN] to remove");
        return remove_window(text, edit.window->number);
    case K::move:
        if (!edit.to) throw UsageError("name the window the gauge goes to");
        return move_gauge(text, edit.window, edit.key, *edit.to, faces);
    case K::replace:
        return replace_gauge(text, edit.window, edit.key, edit.module, edit.gauge);
    case K::parameter:
        return set_parameter(text, edit.window, edit.key, value());
    case K::arrange:
        return arrange_gauges(text, edit.window, edit.keys, edit.arrange, faces);
    case K::duplicate:
        return duplicate_gauges(text, edit.window, edit.keys, edit.arrange.dx, edit.arrange.dy);
    }
    throw UsageError("no such edit");
}

} // namespace orvane::host
