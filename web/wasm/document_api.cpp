// Orvane in the browser: the panel.cfg the page's editor has open, held in the module's
// memory with its undo history, so that an edit is one call that makes the change with the
// host's writer (host/panel/panel_config_edit.h) and answers with the window's view as the
// host's reader reads the new text: no file crosses to the page and back for it.
//
// USAGE (from JavaScript)
//   const at = _orvane_doc_buffer(size)     // room for a file's bytes: HEAPU8.set(bytes, at)
//   orvane_doc_open(name, window)           // those bytes opened as configuration `name`
//   orvane_doc_view(window)                 // the open text's view of another window
//   orvane_doc_edit(request, window)        // request: {"file": "", "edits": [EDIT, ...]}
//                                           // (the edits of orvane_edit, web/wasm/edit_api.cpp),
//                                           // made as one step: all of them or none
//   orvane_doc_undo(window); orvane_doc_redo(window)   // a step taken back, or again
//   orvane_doc_saved()                      // the text as it is now counts as saved
//   orvane_doc_adoptions(window)            // the swaps Adopt Orvane offers in the window:
//                                           // {"section", "adoptions"} as orvane_suggest's
//   const at = _orvane_doc_bytes(); const size = _orvane_doc_size();   // the text, to save
//   window: a section as text, "2" a [Window02], "vc01" a [VCockpit01], or "" for the file's
//   first window, else its first virtual cockpit (which is also shown when the text has no
//   such section, as after an added window is undone).
//   Each answer: {"done": {"edits": [{"key", "line", "changed"}, ...]}, "edited": bool,
//   "undos": N, "redos": N, "page": PAGE}: what the edits wrote (none for the others),
//   whether the text differs from the one opened or last saved, the steps to undo and redo,
//   and PAGE: {"windows", "problems", "lines", "view"} as orvane_panel_view gives them
//   (web/wasm/config_api.cpp), the view's gauges without placements, which the page takes
//   from its own frame. An edit, undo or redo that leaves the same window shown answers
//   "patch" instead of "page": {"head": PAGE with no lines and no view gauges, "changes":
//   {"lines", "gauges": the new or changed ones, whole; "gone_lines", "gone_gauges": the
//   keys no longer there; "line_keys", "gauge_keys": every key in order, only when the
//   order is not the one before less the gone, then the new}}, which the page lays over the
//   reading it holds to get exactly the PAGE a whole answer would give. A refused edit answers
//   {"error": "one line", "edit": index}, any other refusal {"error": "one line"}; either leaves
//   the text and its history as they were.
// The configuration is read beside the folder orvane_panel_folder gave, as a file of it.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/core/eval.h"
#include "host/core/json_doc.h"
#include "host/core/json_form.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_view.h"
#include "web/wasm/page_folder.h"
#include "web/wasm/page_json.h"
#include "web/wasm/page_module.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;
using json = Json;

using orvane::web::page_files;
using orvane::web::page_panel_dir;

// One step of the history: the lines from `at` that the step replaced, and what it put there.
struct Step {
    std::size_t at = 0;            // the first line that differs
    std::vector<PanelLine> before; // the lines there before the step
    std::vector<PanelLine> after;  // the lines there after it
    std::string bom_before;        // the byte-order mark before the step
    std::string bom_after;         // and after it
    long state_before = 0;         // the text's state number before the step
    long state_after = 0;          // and after it
};

// The open configuration.
struct Document {
    bool open = false;       // a configuration has been opened
    std::string name;        // its file name in the folder: "panel.cfg"
    PanelText text;          // its text as edited
    std::vector<Step> undos; // the steps made, the last on top
    std::vector<Step> redos; // the steps undone, the last undone on top
    long state = 0;          // the number of the text as it stands
    long saved = 0;          // the number of the text opened or last saved
    long next_state = 1;     // the number the next step's text takes
};

Document doc;
std::string buffer; // the bytes the page handed in
std::string joined; // the text the page asked for, to save
std::string answer; // the text the last call returned

// The module's gauges with their faces' sizes and no placements: a view needs only these.
const EvalReport& faces_report() {
    static const EvalReport report = [] {
        const std::vector<std::string> words{"--panel"};
        EvalReport r = run_eval(orvane::web::page_module(), parse_eval_args(words, nullptr));
        for (GaugeReport& g : r.gauges) g.elements.clear();
        return r;
    }();
    return report;
}

// The step that takes `from` to `to`: the lines between their common beginning and end.
Step step_between(const PanelText& from, const PanelText& to) {
    const std::vector<PanelLine>& a = from.lines;
    const std::vector<PanelLine>& b = to.lines;
    const auto same = [](const PanelLine& x, const PanelLine& y) {
        return x.text == y.text && x.end == y.end;
    };
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && same(a[head], b[head])) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           same(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
    Step s;
    s.at = head;
    s.before.assign(a.begin() + static_cast<std::ptrdiff_t>(head),
                    a.end() - static_cast<std::ptrdiff_t>(tail));
    s.after.assign(b.begin() + static_cast<std::ptrdiff_t>(head),
                   b.end() - static_cast<std::ptrdiff_t>(tail));
    s.bom_before = from.bom;
    s.bom_after = to.bom;
    return s;
}

// The text with `out` lines at `at` replaced by `in`.
void splice(PanelText& text, std::size_t at, const std::vector<PanelLine>& out,
            const std::vector<PanelLine>& in, const std::string& bom) {
    auto first = text.lines.begin() + static_cast<std::ptrdiff_t>(at);
    first = text.lines.erase(first, first + static_cast<std::ptrdiff_t>(out.size()));
    text.lines.insert(first, in.begin(), in.end());
    text.bom = bom;
}

// A configuration's name as a file of the folder itself, refused otherwise.
fs::path config_path(const std::string& name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:") != std::string::npos || name.find('\0') != std::string::npos)
        throw UsageError("'" + name + "' is not a file of the folder itself");
    return page_panel_dir / name;
}

// The section a request names: "" the first.
std::optional<SectionRef> section_of(const char* window) {
    if (window == nullptr || *window == '\0') return std::nullopt;
    return section_ref(window);
}

// The page module's faces, by which an arrange edit sizes the boxes of width-less lines.
const FaceSizes& page_faces() {
    static const FaceSizes faces = face_sizes(orvane::web::page_module(), "Orvane");
    return faces;
}

// What the page was last given of the window it shows: an edit's answer names only the
// lines and gauges that differ from these.
struct Shown {
    bool known = false;                 // the page holds a full reading of `section`
    std::string section;                // that window's header: "[Window00]"
    std::vector<PanelGauge> lines;      // its gauge lines as read
    std::vector<PanelViewGauge> gauges; // its view's gauges
    bool unique = false;                // no key stands twice in `lines`, nor in `gauges`
};
Shown shown_before;

bool same_line(const PanelGauge& a, const PanelGauge& b) {
    return a.line == b.line && a.number == b.number && a.key == b.key && a.module == b.module &&
           a.gauge == b.gauge && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           a.parameter == b.parameter && a.loaded == b.loaded;
}

// Placements are told apart by their list: two lists of the same gauge's report are one.
bool same_gauge(const PanelViewGauge& a, const PanelViewGauge& b) {
    const auto none = [](const PanelViewGauge& g) { return !g.elements || g.elements->empty(); };
    return a.line == b.line && a.key == b.key && a.module == b.module && a.gauge == b.gauge &&
           a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w &&
           a.rect.h == b.rect.h && a.drawn == b.drawn && a.unknown == b.unknown &&
           a.loaded == b.loaded && a.parameter == b.parameter && a.size.x == b.size.x &&
           a.size.y == b.size.y && (a.elements == b.elements || (none(a) && none(b)));
}

// The difference of `before` and `now`, each a list of entries with a key: the entries of
// `now` new or changed, the keys of `before` gone, and whether `now` keeps the order of
// `before` with the new entries after it. Nothing, when a list repeats a key (the page
// then takes the whole reading); `unique`: `before` is known to repeat none.
struct Difference {
    std::vector<std::size_t> changed; // indexes into `now`
    std::vector<std::string> gone;    // keys of `before` that `now` lacks
    bool in_order = true;             // `now` is `before` less `gone`, then the new ones
};
template <typename Entry, typename Same>
std::optional<Difference> difference(const std::vector<Entry>& before,
                                     const std::vector<Entry>& now, bool unique, Same same) {
    Difference d;
    bool same_keys = before.size() == now.size();
    for (std::size_t i = 0; same_keys && i < now.size(); ++i)
        same_keys = before[i].key == now[i].key;
    if (same_keys) {
        // The usual edit: every line keeps its key and place, so repeats none.
        if (!unique) return std::nullopt;
        for (std::size_t i = 0; i < now.size(); ++i)
            if (!same(before[i], now[i])) d.changed.push_back(i);
        return d;
    }
    std::unordered_map<std::string_view, std::size_t> old_at;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (!old_at.emplace(before[i].key, i).second) return std::nullopt;
    std::unordered_set<std::string_view> new_keys;
    for (const Entry& e : now)
        if (!new_keys.insert(e.key).second) return std::nullopt;
    for (const Entry& e : before)
        if (!new_keys.contains(e.key)) d.gone.push_back(e.key);
    // In order: the kept entries stand in `now` as in `before`, before every new one.
    std::size_t last_kept = 0;
    bool new_seen = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const auto at = old_at.find(now[i].key);
        if (at == old_at.end()) {
            new_seen = true;
            d.changed.push_back(i);
            continue;
        }
        if (new_seen || (i > 0 && at->second < last_kept)) d.in_order = false;
        last_kept = at->second;
        if (!same(before[at->second], now[i])) d.changed.push_back(i);
    }
    return d;
}

template <typename Entry> bool no_repeats(const std::vector<Entry>& entries) {
    std::unordered_set<std::string_view> keys;
    for (const Entry& e : entries)
        if (!keys.insert(e.key).second) return false;
    return true;
}

template <typename Entry> json keys_json(const std::vector<Entry>& entries) {
    json out = json::array();
    for (const Entry& e : entries) out.push_back(e.key);
    return out;
}

// The open text read as the host reads the file, and the view of `window`: as
// "\"page\": PAGE", the whole reading, or, when `patch` and the page holds the same
// window's reading from before, as "\"patch\": PATCH", what differs from it (the lines and
// gauges new or changed, those gone, and the rest of the page whole).
std::string page_of(const std::optional<SectionRef>& window, bool patch) {
    const fs::path path = config_path(doc.name);
    page_files().put(path, join_panel_text(doc.text));
    PanelConfig cfg = read_panel_config(path, page_files());
    SectionPreview shown = preview_section(cfg, window, faces_report, "Orvane");
    // A section the text no longer has (an undone window added, say): the first instead.
    if (shown.window == nullptr) shown = preview_section(cfg, std::nullopt, faces_report, "Orvane");
    PanelWindow* w = const_cast<PanelWindow*>(shown.window);
    std::optional<Difference> lines;
    std::optional<Difference> gauges;
    if (patch && shown_before.known && w != nullptr && shown.view &&
        shown_before.section == w->section) {
        lines = difference(shown_before.lines, w->gauges, shown_before.unique, same_line);
        gauges =
            difference(shown_before.gauges, shown.view->gauges, shown_before.unique, same_gauge);
    }
    const bool whole = !lines || !gauges;
    std::string out;
    if (whole) {
        out = "\"page\": " + panel_page_json(cfg, w, shown.view ? &*shown.view : nullptr);
    } else {
        // The rest of the page with no lines and no gauges, then those that changed.
        std::vector<PanelGauge> all_lines = std::move(w->gauges);
        std::vector<PanelViewGauge> all_gauges = std::move(shown.view->gauges);
        w->gauges.clear();
        shown.view->gauges.clear();
        const std::string head = panel_page_json(cfg, w, &*shown.view);
        for (std::size_t i : lines->changed) w->gauges.push_back(all_lines[i]);
        for (std::size_t i : gauges->changed) shown.view->gauges.push_back(all_gauges[i]);
        const json changed = json::parse(panel_page_json(cfg, w, &*shown.view));
        json p{{"lines", changed.at("lines")},
               {"gauges", changed.at("view").at("gauges")},
               {"gone_lines", lines->gone},
               {"gone_gauges", gauges->gone}};
        if (!lines->in_order) p["line_keys"] = keys_json(all_lines);
        if (!gauges->in_order) p["gauge_keys"] = keys_json(all_gauges);
        out = "\"patch\": {\"head\": " + head +
              ", \"changes\": " + p.dump(-1, ' ', false, json::error_handler_t::replace) + "}";
        w->gauges = std::move(all_lines);
        shown.view->gauges = std::move(all_gauges);
    }
    shown_before.known = w != nullptr && shown.view.has_value();
    if (shown_before.known) {
        shown_before.section = w->section;
        // The reading is the call's own: its lists are kept, not copied.
        shown_before.lines = std::move(w->gauges);
        shown_before.gauges = std::move(shown.view->gauges);
        // A patch is made only of lists that repeat no key; a whole reading is looked over.
        shown_before.unique =
            !whole || (no_repeats(shown_before.lines) && no_repeats(shown_before.gauges));
    } else {
        shown_before = Shown{};
    }
    return out;
}

std::string answer_of(const std::vector<EditResult>& done, const std::optional<SectionRef>& window,
                      bool patch = false) {
    std::string edits = panel_edit_json("", done); // {"edits": [...], "file": ""}
    return "{\"done\": " + edits + ", \"edited\": " + (doc.state != doc.saved ? "true" : "false") +
           ", \"undos\": " + std::to_string(doc.undos.size()) +
           ", \"redos\": " + std::to_string(doc.redos.size()) + ", " + page_of(window, patch) + "}";
}

void require_open() {
    if (!doc.open) throw UsageError("no panel.cfg is open");
}

std::string open_answer(const char* name, const char* window) {
    Document opened;
    opened.open = true;
    opened.name = name;
    config_path(opened.name);
    opened.text = split_panel_text(buffer);
    Document before = std::move(doc);
    doc = std::move(opened);
    try {
        std::string out = answer_of({}, section_of(window));
        buffer.clear();
        buffer.shrink_to_fit();
        return out;
    } catch (...) {
        doc = std::move(before);
        throw;
    }
}

std::string edit_answer(const char* request, const char* window_text) {
    require_open();
    const std::optional<SectionRef> window = section_of(window_text);
    const PanelEditRequest r = panel_edit_request_from_json(request);
    PanelText edited = doc.text;
    std::vector<EditResult> done;
    for (std::size_t i = 0; i < r.edits.size(); ++i) {
        try {
            done.push_back(apply_edit(edited, r.edits[i], page_faces()));
        } catch (const std::exception& e) {
            return panel_edit_refusal_json(e.what(), i);
        }
    }
    Step s = step_between(doc.text, edited);
    if (!s.before.empty() || !s.after.empty() || s.bom_before != s.bom_after) {
        const long state = doc.state;
        s.state_before = state;
        s.state_after = doc.next_state++;
        std::vector<Step> redos = std::move(doc.redos);
        doc.redos.clear();
        doc.undos.push_back(std::move(s));
        std::swap(doc.text, edited);
        doc.state = doc.undos.back().state_after;
        try {
            return answer_of(done, window, true);
        } catch (...) {
            // The new text cannot be read: it is not kept, and the history is as it was.
            std::swap(doc.text, edited);
            doc.undos.pop_back();
            doc.redos = std::move(redos);
            doc.state = state;
            throw;
        }
    }
    return answer_of(done, window, true);
}

// The top step of `from` undone (`back`) or made again, moved onto `to`.
std::string history_answer(std::vector<Step>& from, std::vector<Step>& to, bool back,
                           const char* window_text) {
    require_open();
    const std::optional<SectionRef> window = section_of(window_text);
    if (from.empty()) return answer_of({}, window, true);
    Step& s = from.back();
    if (back) {
        splice(doc.text, s.at, s.after, s.before, s.bom_before);
        doc.state = s.state_before;
    } else {
        splice(doc.text, s.at, s.before, s.after, s.bom_after);
        doc.state = s.state_after;
    }
    to.push_back(std::move(s));
    from.pop_back();
    return answer_of({}, window, true);
}

std::string adoptions_answer(const char* window_text) {
    require_open();
    const std::optional<SectionRef> window = section_of(window_text);
    const PanelConfig cfg = parse_panel_config(join_panel_text(doc.text), doc.name);
    const PanelWindow* w = find_section(cfg, window);
    if (w == nullptr) throw UsageError(doc.name + " has no such window");
    std::vector<std::string> names;
    for (const GAUGEHDR* g : orvane::web::page_module().gauges()) names.push_back(g->gauge_name);
    return adoptions_json(w->section, adoptions(*w, names, "Orvane"));
}

template <typename Work> const char* guarded(Work work) {
    try {
        answer = work();
    } catch (const PanelEditError& e) {
        answer = panel_edit_refusal_json(e.what(), e.edit);
    } catch (const std::exception& e) {
        answer = error_json(e.what());
    }
    return answer.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uintptr_t orvane_doc_buffer(std::uint32_t size) {
    try {
        buffer.assign(size, '\0');
        return reinterpret_cast<std::uintptr_t>(buffer.data());
    } catch (const std::exception&) {
        return 0;
    }
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_open(const char* name, const char* window) {
    return guarded([name, window] { return open_answer(name, window); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_view(const char* window) {
    return guarded([window] {
        require_open();
        return answer_of({}, section_of(window));
    });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_edit(const char* request, const char* window) {
    return guarded([request, window] { return edit_answer(request, window); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_undo(const char* window) {
    return guarded([window] { return history_answer(doc.undos, doc.redos, true, window); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_redo(const char* window) {
    return guarded([window] { return history_answer(doc.redos, doc.undos, false, window); });
}

EMSCRIPTEN_KEEPALIVE void orvane_doc_saved() { doc.saved = doc.state; }

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_adoptions(const char* window) {
    return guarded([window] { return adoptions_answer(window); });
}

EMSCRIPTEN_KEEPALIVE std::uintptr_t orvane_doc_bytes() {
    joined = join_panel_text(doc.text);
    return reinterpret_cast<std::uintptr_t>(joined.data());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t orvane_doc_size() {
    return static_cast<std::uint32_t>(joined.size());
}

} // extern "C"
