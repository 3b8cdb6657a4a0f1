// Orvane in the browser: the page's requests read and its answers written, in JSON.
#include "web/wasm/page_json.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "host/core/json_doc.h"
#include "host/core/mouse.h"
#include "host/core/text.h"
#include "host/core/variables.h"
#include "host/panel/edits.h"
#include "host/panel/panel_json.h"
#include "host/panel/window_edits.h"

namespace orvane::host {

namespace {

using json = Json;

// Each reader below does its parsing inside this wrapper, so syntax errors, absent members and
// wrong types reach the caller as a single UsageError. Exceptions other than the library's own
// pass through unchanged, which is how a PanelEditError keeps its index.
template <typename Work> auto request(Work work) {
    try {
        return work();
    } catch (const json::exception& e) {
        throw UsageError(std::string("bad request: ") + e.what());
    }
}

std::vector<std::string> words_of(const json& list) {
    // The type is checked before the loop because the library also iterates values that are not
    // lists: a lone text would pass as one word, and null as an empty list.
    if (!list.is_array()) throw UsageError("the arguments must be a list of words");
    std::vector<std::string> out;
    for (const json& w : list) {
        if (!w.is_string()) throw UsageError("every argument must be a text");
        out.push_back(w.get<std::string>());
    }
    return out;
}

constexpr std::string_view base64_digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A number of an edit: a whole number an int holds, never one rounded on the way.
int edit_number(const json& edit, const char* name) {
    const json& v = edit.at(name);
    // The range is compared in 64 bits, before narrowing, so 3000000000 is refused instead of
    // wrapping to a negative int. A number written 640.0 is refused too, as the parser holds it as
    // floating point.
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
        v.get<std::int64_t>() > INT32_MAX)
        throw UsageError(std::string(name) + " must be a whole number, not " + v.dump());
    return static_cast<int>(v.get<std::int64_t>());
}

// A width or height of an edit: left out, kept; null, dropped; a number, set.
SizeEdit edit_size(const json& edit, const char* name) {
    // The contains test must come first: [] on a const object requires the key to exist.
    if (!edit.contains(name)) return {};
    if (edit[name].is_null()) return SizeEdit::dropped();
    return SizeEdit::to(edit_number(edit, name));
}

// A section of an edit: a window number, or a word such as "vc01" (section_ref).
SectionRef edit_section(const json& edit, const char* name) {
    // A null is not a section here: it falls through to edit_number, which refuses it. The
    // optional "window" is therefore tested for null before this is called.
    const json& v = edit.at(name);
    if (v.is_string()) return section_ref(v.get<std::string>());
    return SectionRef(edit_number(edit, name));
}

std::vector<std::string> edit_keys(const json& edit) {
    const json& keys = edit.at("keys");
    if (!keys.is_array()) throw UsageError("keys must be a list of gauge keys");
    std::vector<std::string> out;
    // A key that is not a text throws the library's type error, which the request reader reports
    // with the edit's index. Order and repeats are kept as sent, and an empty list is accepted.
    for (const json& k : keys) out.push_back(k.get<std::string>());
    return out;
}

// A text of an edit that may be null (dropped).
std::optional<std::string> edit_text(const json& edit, const char* name) {
    // The member itself is required: leaving it out throws, while null gives nullopt and "" gives
    // an empty text, so dropping a value and blanking it stay distinct.
    const json& v = edit.at(name);
    if (v.is_null()) return std::nullopt;
    return v.get<std::string>();
}

// An edit of the page's request, its members read as its row of host/panel/edits.def says.
PanelEdit panel_edit_of(const json& e) {
    // The row found for "op" decides which members are read; others in the request are ignored. A
    // new EditArg needs a case in the switch below, or its member is never read.
    const std::string op = e.at("op").get<std::string>();
    const EditRow* row = find_edit(op);
    if (row == nullptr) {
        std::string names;
        // The refusal lists the words of the table itself, so it stays in step with the edits the
        // table holds.
        for (const EditRow& r : edit_rows)
            names += (names.empty() ? "" : ", ") + std::string(r.word);
        throw UsageError("no edit '" + op + "' (" + names + ")");
    }
    PanelEdit out;
    // The cast relies on the table's numbers being the values of PanelEdit::Kind.
    out.kind = static_cast<PanelEdit::Kind>(row->number);
    // Read for every edit, whatever its row lists; absent and null both leave out.window as it was
    // constructed.
    if (e.contains("window") && !e["window"].is_null()) out.window = edit_section(e, "window");
    for (const EditArg arg : row->args) {
        switch (arg) {
        case EditArg::key:
            out.key = e.at("key").get<std::string>();
            break;
        case EditArg::at:
            // Null means different things within this case: for "w" and "h" it drops the size, but
            // for "x" and "y" edit_number refuses it, so a position can only be set or left alone.
            if (e.contains("x")) out.at.x = edit_number(e, "x");
            if (e.contains("y")) out.at.y = edit_number(e, "y");
            out.at.w = edit_size(e, "w");
            out.at.h = edit_size(e, "h");
            break;
        case EditArg::gauge:
            out.module = e.at("module").get<std::string>();
            out.gauge = e.at("gauge").get<std::string>();
            break;
        // This case, title and text all store into out.value, so a row can use only one of them
        // without the later overwriting the earlier.
        case EditArg::each_setting:
            out.setting = e.at("setting").get<std::string>();
            out.value = edit_text(e, "value");
            break;
        case EditArg::title:
            out.value = e.at("title").get<std::string>();
            break;
        case EditArg::settings:
            // The list is optional, but once given, each entry needs both members as texts; a null
            // value is refused here, unlike the "value" of a single setting.
            if (!e.contains("settings")) break;
            if (!e["settings"].is_array())
                throw UsageError("settings must be a list of {\"key\", \"value\"}");
            for (const json& s : e["settings"])
                out.settings.push_back(
                    {s.at("key").get<std::string>(), s.at("value").get<std::string>()});
            break;
        case EditArg::window:
            break; // read above, as every edit's
        // The JSON member "to" has two readings: a section here, and the word for a side under
        // EditArg::side. The row's argument picks which one applies.
        case EditArg::to:
            out.to = edit_section(e, "to");
            break;
        case EditArg::text:
            out.value = edit_text(e, "text");
            break;
        case EditArg::offset:
            out.arrange.dx = edit_number(e, "dx");
            out.arrange.dy = edit_number(e, "dy");
            break;
        // Side and axis both fill arrange.kind, so a row carries one or the other.
        case EditArg::side:
            out.arrange.kind = align_kind(e.at("to").get<std::string>());
            break;
        case EditArg::axis:
            out.arrange.kind = distribute_kind(e.at("axis").get<std::string>());
            break;
        case EditArg::keys:
            out.keys = edit_keys(e);
            break;
        case EditArg::line:
            out.line = edit_number(e, "line");
            break;
        case EditArg::order:
            out.order = draw_order(e.at("order").get<std::string>());
            break;
        case EditArg::section:
            out.section = e.at("section").get<std::string>();
            break;
        }
    }
    return out;
}

} // namespace

std::vector<std::string> words_from_json(std::string_view text) {
    return request([&] { return words_of(json::parse(text)); });
}

HoverRequest hover_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        HoverRequest out;
        out.args = words_of(r.at("args"));
        // Both coordinates must be present, since at() throws on a short list; entries after the
        // second are ignored.
        out.point = {r.at("point").at(0).get<SINT32>(), r.at("point").at(1).get<SINT32>()};
        return out;
    });
}

std::string page_gauges_json(Module& module) {
    json out = json::array();
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        GAUGEHDR* g = module.gauges()[i];
        // The same size bounds the mouse list and is reported to the page, so the child boxes and
        // the gauge's "size" refer to one set of dimensions.
        const PIXPOINT size = module.gauge_size(g);
        const MouseMap map = read_mouse_list(g->mouse_rect, size);
        json children = json::array();
        for (const MouseChild& c : map.children)
            children.push_back(
                {{"box", json::array({c.box.x, c.box.y, c.box.w, c.box.h})}, {"record", c.index}});
        // The index given to the page is module.slot(i), not the loop position, so the two must
        // not be interchanged. The nested braces become an object because every inner pair starts
        // with a text.
        out.push_back({{"index", module.slot(i)},
                       {"name", g->gauge_name},
                       {"width_mm", g->size_x_mm},
                       {"size", json_pair(size)},
                       {"children", children}});
    }
    return text_of(out);
}

std::string page_vars_json() {
    json out = json::array();
    for (const TokenName& t : token_names())
        out.push_back({{"token", t.token},
                       {"name", t.name},
                       {"unit", t.unit},
                       {"kind", is_integer_token(t.token) ? "integer" : "number"}});
    return text_of(out);
}

std::string hover_json(const HoverResult& h) {
    json out;
    out["point"] = json_pair(h.point);
    out["clickable"] = h.clickable;
    out["help_id"] = hex_id(h.help_id);
    // Both branches are wrapped in json because the conditional needs one common type. "tooltip"
    // is always present, null when there is none, while "tooltip_error" appears only when it has
    // words.
    out["tooltip"] = h.tooltip ? json(*h.tooltip) : json(nullptr);
    if (!h.tooltip_error.empty()) out["tooltip_error"] = h.tooltip_error;
    return text_of(out);
}

std::string error_json(std::string_view message) {
    return text_of(json{{"error", shown_utf8(message)}});
}

PanelEditRequest panel_edit_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        PanelEditRequest out;
        // The file is decoded before the edits are looked at, so bad base64 is refused without an
        // edit index.
        out.file = from_base64(r.at("file").get<std::string>());
        const json& edits = r.at("edits");
        if (!edits.is_array()) throw UsageError("the edits must be a list");
        for (std::size_t i = 0; i < edits.size(); ++i) {
            // Caught per edit, inside the outer wrapper, so that the index is still known. The
            // first unreadable edit ends the whole request, and no partial list is returned.
            try {
                out.edits.push_back(panel_edit_of(edits[i]));
            } catch (const json::exception& e) {
                // The library's words without its "[json.exception.type.N] " tag.
                std::string_view what = e.what();
                // For example, "[json.exception.out_of_range.403] key 'op' not found" becomes "bad
                // edit: key 'op' not found"; the 2 skips the bracket and the space. The view
                // points into the exception's own text, so it is copied before the handler ends.
                if (what.starts_with("[json.exception.") && what.find("] ") != what.npos)
                    what.remove_prefix(what.find("] ") + 2);
                throw PanelEditError("bad edit: " + std::string(what), i);
            } catch (const UsageError& e) {
                // The message is already worded for the page, so only the index is added.
                throw PanelEditError(e.what(), i);
            }
        }
        return out;
    });
}

Json panel_edits_json(const std::vector<EditResult>& results) {
    json edits = json::array();
    for (const EditResult& r : results)
        edits.push_back({{"key", r.key}, {"line", r.line}, {"changed", r.changed}});
    return edits;
}

std::string panel_edit_refusal_json(std::string_view message, std::size_t edit) {
    // Invalid UTF-8 is replaced because the library's default is to throw on it, and guarded calls
    // this from inside a catch handler, where a new exception would escape to the page. The -1
    // keeps the answer on one line.
    return json{{"error", std::string(message)}, {"edit", edit}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

std::string to_base64(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const auto byte = [&](std::size_t k) {
            // Positions past the end read as zero bits. The cast through unsigned char stops a
            // byte such as 0xFF from sign-extending over its neighbours in n.
            return k < bytes.size()
                       ? static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]))
                       : 0u;
        };
        // Three bytes make 24 bits, cut into four 6-bit digits. The single byte "M" (0x4D) gives n
        // = 0x4D0000, digits 19 and 16, then two pads: "TQ==".
        const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += base64_digits[(n >> 18) & 63];
        out += base64_digits[(n >> 12) & 63];
        // Padding is decided by the length, not by the digit's value, so a real zero byte at the
        // end is still written as "A" digits.
        out += i + 1 < bytes.size() ? base64_digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64_digits[n & 63] : '=';
    }
    return out;
}

std::string from_base64(std::string_view text) {
    std::array<int, 256> value{};
    // Everything outside the alphabet stays -1, including '=', spaces and line breaks, so the loop
    // below refuses them.
    value.fill(-1);
    for (std::size_t i = 0; i < base64_digits.size(); ++i)
        value[static_cast<unsigned char>(base64_digits[i])] = static_cast<int>(i);
    const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    // Whole groups of four are what keep text[k] in range below.
    if (text.size() % 4 != 0) throw UsageError("the file is not base64 text");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        for (std::size_t k = i; k < i + 4; ++k) {
            // Only the trailing pads counted above read as zero; an '=' anywhere else is refused.
            // "TQ==" gives n = 0x4D0000, hence three bytes, of which the resize drops the two that
            // stand for pads.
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

// ---- the page's panel folder ------------------------------------------------------------

PanelFolderRequest panel_folder_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        const json& files = r.at("files");
        if (!files.is_array()) throw UsageError("the files must be a list");
        PanelFolderRequest out;
        // One file with a missing member or bad base64 refuses the whole folder, so the caller
        // never receives part of it.
        for (const json& f : files)
            out.files.push_back(
                {f.at("name").get<std::string>(), from_base64(f.at("data").get<std::string>())});
        return out;
    });
}

Json panel_lines_json(const std::vector<PanelGauge>& gauges) {
    const auto size = [](const std::optional<int>& v) { return v ? json(*v) : json(nullptr); };
    json lines = json::array();
    for (const PanelGauge& g : gauges)
        lines.push_back({{"key", g.key},
                         {"line", g.line},
                         {"module", g.module},
                         {"gauge", g.gauge},
                         {"x", g.x},
                         {"y", g.y},
                         {"w", size(g.w)},
                         {"h", size(g.h)},
                         {"parameter", g.parameter ? json(*g.parameter) : json(nullptr)}});
    return lines;
}

Json panel_page_json(const PanelConfig& cfg, const PanelWindow* window, const PanelView* view) {
    // A null window still gives a full answer about the file: its windows, virtual cockpits and
    // problems are listed, with empty lines and null settings.
    json lines = window != nullptr ? panel_lines_json(window->gauges) : json::array();
    json settings = nullptr;
    if (window != nullptr) {
        const auto pair_text = [](const std::optional<int>& a, const std::optional<int>& b) {
            // A second number without the first gives null, as the text cannot show it alone; 640
            // and 480 give "640,480", and 640 alone gives "640".
            if (!a) return json(nullptr);
            return json(std::to_string(*a) + (b ? "," + std::to_string(*b) : ""));
        };
        // The loop has no break, so when the key is repeated the last line's value stands.
        json ident = nullptr;
        for (const PanelKey& k : window->others)
            if (same_text(k.key, "ident")) ident = k.value;
        settings = {{"title", window->title},
                    {"size_mm", pair_text(window->size_w, window->size_h)},
                    {"position", window->position ? json(*window->position) : json(nullptr)},
                    {"visible", window->visible},
                    {"file", window->file},
                    {"ident", ident},
                    {"pixel_size", pair_text(window->pixel_w, window->pixel_h)},
                    {"texture", window->texture}};
        // The keys the window edit takes that the preview does not use, as written (the
        // last line of a key, which the simulator keeps); null where the section has none.
        for (const std::string_view key : window_settings) {
            // Keys already filled from the window's parsed fields are skipped, or the search
            // through window->others would overwrite them, with null where nothing matched.
            if (settings.contains(std::string(key))) continue;
            json value = nullptr;
            for (const PanelKey& k : window->others)
                if (same_text(k.key, key)) value = k.value;
            settings[std::string(key)] = value;
        }
    }
    json windows = json::array();
    for (const PanelWindow& w : cfg.windows)
        windows.push_back({{"number", w.number}, {"title", w.title}, {"line", w.line}});
    // "window" is the word a later edit can send back as its section: number 1 gives "vc01", 12
    // gives "vc12".
    json vcockpits = json::array();
    for (const PanelWindow& w : cfg.vcockpits)
        vcockpits.push_back(
            {{"number", w.number},
             {"section", w.section},
             {"line", w.line},
             {"window", "vc" + std::string(w.number < 10 ? "0" : "") + std::to_string(w.number)}});
    json problems = json::array();
    for (const PanelProblem& p : cfg.problems) problems.push_back(problem_json(p));
    PanelProblemCount unlisted;
    // The per-section counts are added into one total; the section names are not passed on.
    for (const auto& [section, n] : cfg.unlisted) unlisted.add(n);
    json doc{
        {"windows", windows},
        {"vcockpits", vcockpits},
        {"problems", problems},
        {"unlisted_problems",
         {{"errors", unlisted.errors}, {"warnings", unlisted.warnings}, {"notes", unlisted.notes}}},
        {"lines", lines},
        {"settings", settings}};
    doc["view"] = view != nullptr ? panel_view_json(*view) : json(nullptr);
    return doc;
}

PanelSuggestRequest panel_suggest_request_from_json(std::string_view text) {
    return request(
        [&] { return PanelSuggestRequest{json::parse(text).at("name").get<std::string>()}; });
}

std::string suggested_gauges_json(const std::vector<std::string>& gauges) {
    // Names that are not valid UTF-8 are written with replacement characters instead of throwing;
    // no suggestions give an empty list, not null.
    return json{{"gauges", gauges}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace orvane::host
