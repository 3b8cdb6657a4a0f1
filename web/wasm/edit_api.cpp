// Orvane in the browser: the panel.cfg writer of the host (host/panel_config_edit.h) behind
// one C call of JSON text, for the page's editor.
//
// USAGE (from JavaScript, through the module's cwrap)
//   orvane_edit(request)   request: {"file": BASE64, "edits": [EDIT, ...]}, the file's bytes
//                          as they are on disk, and the edits applied in order:
//     {"op": "place", "window": N|null, "key": "gauge03", "x": X, "y": Y, "w": W, "h": H}
//         x, y, w, h each optional: left out, the line keeps its number; w or h null,
//         the line loses it
//     {"op": "add", "window": N|null, "module": "Orvane", "gauge": "Clock",
//      "x": X, "y": Y, "w": W, "h": H}          w and h optional
//     {"op": "remove", "window": N|null, "key": "gauge03"}
//   returns {"file": BASE64, "edits": [{"key", "line", "changed": [line, ...]}, ...]}: the
//   bytes to save, and for each edit the gauge's key, its line and the lines it wrote; a
//   refused edit returns {"error": "one line", "edit": index} and no file.
// A window of null is the file's first window section. The text stays valid until the
// next call.
#include <emscripten/emscripten.h>

#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "host/eval.h"
#include "host/panel_config_edit.h"

namespace {

using json = nlohmann::ordered_json;
using namespace orvane::host;

std::string edit_text; // the text the last call returned

constexpr std::string_view base64_digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string to_base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += base64_digits[(n >> 18) & 63];
        out += base64_digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? base64_digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64_digits[n & 63] : '=';
    }
    return out;
}

std::string from_base64(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (std::size_t i = 0; i < base64_digits.size(); ++i)
        value[static_cast<unsigned char>(base64_digits[i])] = static_cast<int>(i);
    const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    if (text.size() % 4 != 0) throw UsageError("the file is not base64 text");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        for (std::size_t k = i; k < i + 4; ++k) {
            const int v = k >= text.size() - pad ? 0 : value[static_cast<unsigned char>(text[k])];
            if (v < 0) throw UsageError("the file is not base64 text");
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        out += static_cast<char>((n >> 8) & 0xFF);
        out += static_cast<char>(n & 0xFF);
    }
    out.resize(out.size() - pad);
    return out;
}

// A number of an edit: a whole number that an int holds, never one rounded on the way.
int whole(const json& edit, const char* name) {
    const json& v = edit.at(name);
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
        v.get<std::int64_t>() > INT32_MAX)
        throw UsageError(std::string(name) + " must be a whole number, not " + v.dump());
    return static_cast<int>(v.get<std::int64_t>());
}

std::optional<int> window_of(const json& edit) {
    if (!edit.contains("window") || edit["window"].is_null()) return std::nullopt;
    return whole(edit, "window");
}

// A width or height of an edit: left out, keep; null, drop; a number, set.
SizeEdit size_of(const json& edit, const char* name) {
    if (!edit.contains(name)) return {};
    if (edit[name].is_null()) return SizeEdit::dropped();
    return SizeEdit::to(whole(edit, name));
}

GaugePlacement placement_of(const json& edit) {
    GaugePlacement at;
    if (edit.contains("x")) at.x = whole(edit, "x");
    if (edit.contains("y")) at.y = whole(edit, "y");
    at.w = size_of(edit, "w");
    at.h = size_of(edit, "h");
    return at;
}

EditResult apply(PanelText& text, const json& edit) {
    const std::string op = edit.at("op").get<std::string>();
    if (op == "place")
        return place_gauge(text, window_of(edit), edit.at("key").get<std::string>(),
                           placement_of(edit));
    if (op == "add")
        return add_gauge(text, window_of(edit), edit.at("module").get<std::string>(),
                         edit.at("gauge").get<std::string>(), placement_of(edit));
    if (op == "remove")
        return remove_gauge(text, window_of(edit), edit.at("key").get<std::string>());
    throw UsageError("no edit '" + op + "' (place, add, remove)");
}

json edit_json(const char* request) {
    const json r = json::parse(request);
    PanelText text = split_panel_text(from_base64(r.at("file").get<std::string>()));
    json done = json::array();
    const json& edits = r.at("edits");
    if (!edits.is_array()) throw UsageError("the edits must be a list");
    for (std::size_t i = 0; i < edits.size(); ++i) {
        try {
            const EditResult e = apply(text, edits[i]);
            done.push_back({{"key", e.key}, {"line", e.line}, {"changed", e.changed}});
        } catch (const json::exception& e) {
            return {{"error", std::string("bad edit: ") + e.what()}, {"edit", i}};
        } catch (const std::exception& e) {
            return {{"error", e.what()}, {"edit", i}};
        }
    }
    return {{"file", to_base64(join_panel_text(text))}, {"edits", done}};
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* orvane_edit(const char* request) {
    json doc;
    try {
        doc = edit_json(request);
    } catch (const json::exception& e) {
        doc = {{"error", std::string("bad request: ") + e.what()}};
    } catch (const std::exception& e) {
        doc = {{"error", e.what()}};
    }
    edit_text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    return edit_text.c_str();
}

} // extern "C"
