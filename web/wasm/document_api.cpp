// Orvane in the browser: the panel.cfg the page's editor has open, held in the module's
// memory with its undo history, so that an edit is one call that makes the change with the
// host's writer (host/panel/panel_config_edit.h) and answers with the window's view as the
// host's reader reads the new text: no file crosses to the page and back for it. The text
// and its history are here alone; the page holds only the reading it draws, as the last
// answer gave it.
//
// USAGE (from JavaScript; every text argument in the module's heap, web/orvane.js)
//   const at = _orvane_doc_buffer(size)     // room for a file's bytes: HEAPU8.set(bytes, at)
//   orvane_doc_open(name, window)           // those bytes opened as configuration `name`
//   orvane_doc_view(window)                 // the open text's view of another window
//   orvane_doc_edit(request, window, selection)
//                                           // request: {"file": "", "edits": [EDIT, ...]},
//                                           // made as one step: all of them or none
//   orvane_doc_selected(selection)          // the selection the step just made leaves
//   orvane_doc_undo(window); orvane_doc_redo(window)   // a step taken back, or made again
//   orvane_doc_saved()                      // the text as it is now counts as saved
//   orvane_doc_line(n)                      // line n (from 1) as text: {"line", "text", "lines"}
//   orvane_doc_adoptions(window)            // the swaps Adopt Orvane offers in the window:
//                                           // {"section", "adoptions"} (panel/panel_json.h)
//   const at = _orvane_doc_bytes(); const size = _orvane_doc_size();   // the text, to save
//   window: a section as text, "2" a [Window02], "vc01" a [VCockpit01], or "" for the file's
//   first window, else its first virtual cockpit (which is also shown when the text has no
//   such section, as after an added window is undone).
//   selection: {"key": K|null, "keys": [K, ...]}, the gauges the page has selected (the one
//   its fields show, and every one), or "" for none. A step keeps the selection given with
//   the edit that made it and the one orvane_doc_selected gives straight after it (until
//   then, the same; a call after any other is not kept); undoing the step answers the first,
//   making it again the second, so the page keeps no history of its own.
//   EDIT, one of (each as the orvane-panel command named):
//     {"op": "place", "window": W, "key": "gauge03", "x": X, "y": Y, "w": W, "h": H}
//         x, y, w, h each optional: left out, the line keeps its number; w or h null,
//         the line loses it                                     (orvane-panel place)
//     {"op": "add", "window": W, "module": "Orvane", "gauge": "Clock",
//      "x": X, "y": Y, "w": W, "h": H}          w and h optional  (orvane-panel add)
//     {"op": "remove", "window": W, "key": "gauge03"}            (orvane-panel remove)
//     {"op": "window", "window": W, "setting": "size_mm", "value": "640,480"|null}
//         setting: size_mm, position, visible, file, ident, title, pixel_size, texture;
//         null (or "") drops the key line; a title cannot be dropped (orvane-panel window)
//     {"op": "add-window", "title": "Radios", "settings": [{"key": "size_mm",
//      "value": "300"}, ...]}                  settings optional  (orvane-panel add-window)
//     {"op": "remove-window", "window": N}                       (orvane-panel remove-window)
//     {"op": "move", "window": W, "key": "gauge03", "to": W2}    (orvane-panel move)
//     {"op": "replace", "window": W, "key": "gauge03", "module": "Orvane",
//      "gauge": "Airspeed"}                     box and parameter kept (orvane-panel replace)
//     {"op": "parameter", "window": W, "key": "gauge03", "text": "2"|null}
//                                                                (orvane-panel parameter)
//     {"op": "shift", "window": W, "keys": [KEY, ...], "dx": DX, "dy": DY}
//     {"op": "align", "window": W, "keys": [...], "to": "left|right|top|bottom|centre|middle"}
//     {"op": "distribute", "window": W, "keys": [...], "axis": "across|down"}
//     {"op": "duplicate", "window": W, "keys": [...], "dx": DX, "dy": DY}
//                                        (orvane-panel shift, align, distribute, duplicate)
//     {"op": "order", "window": W, "key": "gauge03", "order": "forward|back|front|bottom"}
//     {"op": "set-line", "line": N, "text": "gauge03=..."|null}
//     {"op": "section-key", "section": "Views", "setting": KEY, "value": "..."|null}
//                                        (orvane-panel order, set-line, section-key)
//     "window" in an edit: a number (a [WindowNN]), a word such as "vc01" (a [VCockpitNN])
//     or null (the file's first window, else its first virtual cockpit).
//   Each answer: {"done": {"edits": [{"key", "line", "changed"}, ...]}, "edited": bool,
//   "undos": N, "redos": N, "selection": SELECTION, "page": PAGE}: what the edits wrote
//   (each edit's key, a gauge's or a section's "[Window02]", its line and the lines it wrote;
//   none for the others), whether the text differs from the one opened or last saved, the
//   steps to undo and redo, the selection an undo or redo gives back (only theirs), and
//   PAGE: {"windows", "problems", "lines", "view", "key_sections": {"Views": [{"line",
//   "key", "value"}], "Default View": [...], "Color": [...]}} (web/wasm/page_json.h), the view's
//   gauges without placements, which the page takes from its own frame. An edit, undo or redo that
//   leaves the same window shown answers "patch" instead of "page": {"head": PAGE with no
//   lines and no view gauges, "changes": {"lines", "gauges": the new or changed ones, whole;
//   "gone_lines", "gone_gauges": the keys no longer there; "line_keys", "gauge_keys": every
//   key in order, only when the order is not the one before less the gone, then the new}},
//   which the page lays over the reading it holds to get exactly the PAGE a whole answer
//   would give. Other makers' gauges whose faces their own files give (host/foreign: the
//   panel folder, then the Gauges folder orvane_gauges_folder gave) are "drawn": "face" in
//   the view, and each answer carries "faces": {"module!gauge" in lower case: BASE64 of the
//   face as a BMP file} for those the page has not been given since the folders changed. A refused
//   edit answers {"error": "one line", "edit": index}, any other refusal {"error": "one line"};
//   either leaves the text and its history as they were.
// The configuration is read beside the folder orvane_panel_folder gave, as a file of it.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/core/eval.h"
#include "host/core/json_doc.h"
#include "host/foreign/foreign_gauges.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_lines.h"
#include "host/panel/panel_view.h"
#include "web/wasm/page_call.h"
#include "web/wasm/page_folder.h"
#include "web/wasm/page_json.h"
#include "web/wasm/page_module.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane::host;
using json = Json;

using orvane::web::guarded;
using orvane::web::page_files;
using orvane::web::page_panel_dir;

// The gauges the page has selected: the one its fields show (none: nullopt), and every one.
struct Selection {
    std::optional<std::string> key;
    std::vector<std::string> keys;
};

// One step of the history: the lines from `at` that the step replaced, and what it put there,
// with the page's selection on either side of it.
struct Step {
    std::size_t at = 0;            // the first line that differs
    std::vector<PanelLine> before; // the lines there before the step
    std::vector<PanelLine> after;  // the lines there after it
    std::string bom_before;        // the byte-order mark before the step
    std::string bom_after;         // and after it
    long state_before = 0;         // the text's state number before the step
    long state_after = 0;          // and after it
    Selection selection_before;    // the page's as the edit was asked for
    Selection selection_after;     // the page's as the step left it
};

// The window's reading the page was last given: an answer's patch is taken against it.
// The page holds exactly this (the whole reading of the last answer, or the one before with
// the patch laid over it), so it is the base a patch must name the differences from; reading
// the text from before the step again instead would cost a second reading per edit, and
// answering whole would cost the page every gauge of the window anew.
struct Given {
    bool known = false;                 // the page holds a full reading of `section`
    std::string section;                // that window's header: "[Window00]"
    std::vector<PanelGauge> lines;      // its gauge lines as read
    std::vector<PanelViewGauge> gauges; // its view's gauges
    bool unique = false;                // no key stands twice in `lines`, nor in `gauges`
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
    bool fresh = false;      // the last call made the top step: its selection_after is open
    Given given;             // the reading the last answer gave the page
    std::unordered_set<std::string> faces_given; // other makers' faces the page was given
};

Document doc;

// Other makers' gauges, read from the folders the designer gave, again when either changes.
struct Others {
    long generation = -1;                // the folders' generation they were read from
    std::optional<ForeignGauges> gauges; // their faces, read as they are asked for
};
Others others;

// The lower-case key the page knows another maker's face by: "module!gauge".
std::string face_key(std::string_view module, std::string_view gauge) {
    return lower_text(module) + "!" + lower_text(gauge);
}

// The faces of other makers' gauges: the panel folder, then the Gauges folder; without a
// Gauges folder, a module not in the panel folder is a box without a note, as on the
// command line without --gauges.
OtherFaces other_faces() {
    if (others.generation != orvane::web::page_folders_generation() || !others.gauges) {
        others.gauges.emplace(std::vector<SearchFolder>{
            {&page_files(), orvane::web::page_panel_dir},
            {&orvane::web::page_gauge_files(), orvane::web::page_gauges_dir}});
        others.generation = orvane::web::page_folders_generation();
        doc.faces_given.clear();
    }
    const bool gauges_given =
        orvane::web::page_gauge_files().kind(orvane::web::page_gauges_dir) == EntryKind::folder;
    return [gauges_given](std::string_view module, std::string_view gauge) -> const OtherFace* {
        if (!gauges_given && !others.gauges->module_file(module)) return nullptr;
        return &others.gauges->face(module, gauge);
    };
}
std::string buffer; // the bytes the page handed in
std::string joined; // the text the page asked for, to save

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

// The selection a request gives: "" none.
Selection selection_of(const char* text) {
    Selection out;
    if (text == nullptr || *text == '\0') return out;
    try {
        const json s = json::parse(text);
        if (!s.at("key").is_null()) out.key = s.at("key").get<std::string>();
        for (const json& k : s.at("keys")) out.keys.push_back(k.get<std::string>());
    } catch (const json::exception&) {
        throw UsageError("bad request: a selection is {\"key\": KEY|null, \"keys\": [KEY, ...]}");
    }
    return out;
}

json selection_json(const Selection& s) {
    return {{"key", s.key ? json(*s.key) : json(nullptr)}, {"keys", s.keys}};
}

// The page module's faces, by which an arrange edit sizes the boxes of width-less lines.
const FaceSizes& page_faces() {
    static const FaceSizes faces = face_sizes(orvane::web::page_module(), "Orvane");
    return faces;
}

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

// The open text read as the host reads the file, and the view of `window`, put in `answer`:
// as "page", the whole reading, or, when `patch` and the page holds the same window's reading
// from before, as "patch", what differs from it (the lines and gauges new or changed, those
// gone, and the rest of the page whole).
void put_reading(json& answer, const std::optional<SectionRef>& window, bool patch) {
    const fs::path path = config_path(doc.name);
    page_files().put(path, join_panel_text(doc.text));
    PanelConfig cfg = read_panel_config(path, page_files());
    const OtherFaces faces = other_faces();
    SectionPreview shown = preview_section(cfg, window, faces_report, "Orvane", faces);
    // A section the text no longer has (an undone window added, say): the first instead.
    if (shown.window == nullptr)
        shown = preview_section(cfg, std::nullopt, faces_report, "Orvane", faces);
    // Other makers' faces the page has not been given yet, once each.
    if (shown.view) {
        json given_faces = json::object();
        for (const PanelViewGauge& g : shown.view->gauges) {
            if (!g.face_bmp) continue;
            const std::string key = face_key(g.module, g.gauge);
            if (!doc.faces_given.insert(key).second) continue;
            given_faces[key] = to_base64(std::string_view(
                reinterpret_cast<const char*>(g.face_bmp->data()), g.face_bmp->size()));
        }
        if (!given_faces.empty()) answer["faces"] = std::move(given_faces);
    }
    PanelWindow* w = const_cast<PanelWindow*>(shown.window);
    Given& given = doc.given;
    std::optional<Difference> lines;
    std::optional<Difference> gauges;
    if (patch && given.known && w != nullptr && shown.view && given.section == w->section) {
        lines = difference(given.lines, w->gauges, given.unique, same_line);
        gauges = difference(given.gauges, shown.view->gauges, given.unique, same_gauge);
    }
    const bool whole = !lines || !gauges;
    // The keys of [Views], [Default View] and [Color], for the page's table of each.
    json section_tables = json::object();
    for (const std::string_view name : key_sections) {
        json keys = json::array();
        for (const SectionKey& k : section_keys(doc.text, name))
            keys.push_back({{"line", k.line}, {"key", k.key}, {"value", k.value}});
        section_tables[std::string(name)] = std::move(keys);
    }
    if (whole) {
        answer["page"] = panel_page_json(cfg, w, shown.view ? &*shown.view : nullptr);
        answer["page"]["key_sections"] = std::move(section_tables);
    } else {
        // The rest of the page with no lines and no gauges, then those that changed.
        std::vector<PanelGauge> all_lines = std::move(w->gauges);
        std::vector<PanelViewGauge> all_gauges = std::move(shown.view->gauges);
        w->gauges.clear();
        shown.view->gauges.clear();
        json head = panel_page_json(cfg, w, &*shown.view);
        head["key_sections"] = std::move(section_tables);
        std::vector<PanelGauge> changed_lines;
        for (std::size_t i : lines->changed) changed_lines.push_back(all_lines[i]);
        PanelView changed_gauges; // only its gauges are written
        for (std::size_t i : gauges->changed) changed_gauges.gauges.push_back(all_gauges[i]);
        json changes{{"lines", panel_lines_json(changed_lines)},
                     {"gauges", std::move(panel_view_json(changed_gauges).at("gauges"))},
                     {"gone_lines", lines->gone},
                     {"gone_gauges", gauges->gone}};
        if (!lines->in_order) changes["line_keys"] = keys_json(all_lines);
        if (!gauges->in_order) changes["gauge_keys"] = keys_json(all_gauges);
        answer["patch"] = {{"head", std::move(head)}, {"changes", std::move(changes)}};
        w->gauges = std::move(all_lines);
        shown.view->gauges = std::move(all_gauges);
    }
    given.known = w != nullptr && shown.view.has_value();
    if (given.known) {
        given.section = w->section;
        // The reading is the call's own: its lists are kept, not copied.
        given.lines = std::move(w->gauges);
        given.gauges = std::move(shown.view->gauges);
        // A patch is made only of lists that repeat no key; a whole reading is looked over.
        given.unique = !whole || (no_repeats(given.lines) && no_repeats(given.gauges));
    } else {
        given = Given{};
    }
}

// The answer to a call, as one value written once: what the edits wrote, the text's state,
// the selection an undo or redo gives back, and the reading of `window`.
std::string answer_of(const std::vector<EditResult>& done, const std::optional<SectionRef>& window,
                      bool patch, const Selection* selection = nullptr) {
    json answer{{"done", {{"edits", panel_edits_json(done)}}},
                {"edited", doc.state != doc.saved},
                {"undos", doc.undos.size()},
                {"redos", doc.redos.size()}};
    if (selection != nullptr) answer["selection"] = selection_json(*selection);
    put_reading(answer, window, patch);
    return text_of(answer);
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
        std::string out = answer_of({}, section_of(window), false);
        buffer.clear();
        buffer.shrink_to_fit();
        return out;
    } catch (...) {
        doc = std::move(before);
        throw;
    }
}

std::string edit_answer(const char* request, const char* window_text, const char* selection) {
    require_open();
    const std::optional<SectionRef> window = section_of(window_text);
    const PanelEditRequest r = panel_edit_request_from_json(request);
    Selection picked = selection_of(selection);
    PanelText edited = doc.text;
    std::vector<EditResult> done;
    // A file near the reader's bounds: each line written is one it reads, as on the command
    // line.
    std::size_t more = 0;
    for (const PanelEdit& e : r.edits) more += 8 + e.keys.size() + e.settings.size();
    const bool near_bounds = !panel_lines::read_whole(doc.text, more);
    const auto check_read = [&](std::size_t from, std::size_t edit) {
        if (!near_bounds) return;
        std::vector<int> written;
        for (std::size_t k = from; k < done.size(); ++k) {
            written.insert(written.end(), done[k].changed.begin(), done[k].changed.end());
            if (done[k].line > 0) written.push_back(done[k].line);
        }
        try {
            panel_lines::check_lines_read(edited, written);
        } catch (const std::exception& e) {
            throw PanelEditError(e.what(), edit);
        }
    };
    const auto one = [&](std::size_t i) {
        try {
            done.push_back(apply_edit(edited, r.edits[i], page_faces()));
        } catch (const std::exception& e) {
            throw PanelEditError(e.what(), i);
        }
        const PanelEdit::Kind kind = r.edits[i].kind;
        if (kind != PanelEdit::Kind::remove && kind != PanelEdit::Kind::remove_window)
            check_read(done.size() - 1, i);
    };
    for (std::size_t first = 0; first < r.edits.size();) {
        // A run of places and swaps of one window (Adopt Orvane's ticked swaps) is made
        // with one look at the window, as the command line makes it; a refusal in it is
        // found again one edit at a time, to name its edit.
        std::size_t end = first + 1;
        while (end < r.edits.size() && line_edit(r.edits[first]) && line_edit(r.edits[end]) &&
               r.edits[end].window == r.edits[first].window)
            ++end;
        if (end - first == 1) {
            one(first);
        } else {
            const PanelText kept = edited;
            try {
                const std::vector<EditResult> results =
                    line_edits(edited, std::span(r.edits).subspan(first, end - first));
                done.insert(done.end(), results.begin(), results.end());
                check_read(done.size() - results.size(), first);
            } catch (const std::exception&) {
                done.resize(first);
                edited = kept;
                for (std::size_t i = first; i < end; ++i) one(i);
            }
        }
        first = end;
    }
    // How every other line reads, and a lone CR's line, kept as the command line keeps them.
    check_edits_kept(doc.text, edited);
    Step s = step_between(doc.text, edited);
    if (!s.before.empty() || !s.after.empty() || s.bom_before != s.bom_after) {
        const long state = doc.state;
        s.state_before = state;
        s.state_after = doc.next_state++;
        s.selection_after = picked;
        s.selection_before = std::move(picked);
        std::vector<Step> redos = std::move(doc.redos);
        doc.redos.clear();
        doc.undos.push_back(std::move(s));
        std::swap(doc.text, edited);
        doc.state = doc.undos.back().state_after;
        try {
            std::string out = answer_of(done, window, true);
            doc.fresh = true;
            return out;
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

// The top step of the history undone (`back`) or made again, moved onto the other stack,
// with the selection from before it (undone) or as it left it (made again).
std::string history_answer(bool back, const char* window_text) {
    require_open();
    const std::optional<SectionRef> window = section_of(window_text);
    std::vector<Step>& from = back ? doc.undos : doc.redos;
    std::vector<Step>& to = back ? doc.redos : doc.undos;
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
    const Step& moved = to.back();
    return answer_of({}, window, true, back ? &moved.selection_before : &moved.selection_after);
}

// Line `n` of the open text (from 1) as the reader decodes it, for the page's line editor:
// {"line", "text", "lines": how many the text has}.
std::string line_answer(int n) {
    require_open();
    if (n < 1 || static_cast<std::size_t>(n) > doc.text.lines.size())
        throw UsageError(doc.name + " has lines 1 to " + std::to_string(doc.text.lines.size()) +
                         ", not line " + std::to_string(n));
    const std::string& bytes = doc.text.lines[static_cast<std::size_t>(n - 1)].text;
    const std::string text = encoding_of(doc.text).reads_utf8 ? bytes : from_cp1252(bytes);
    return json{{"line", n}, {"text", text}, {"lines", doc.text.lines.size()}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

std::string adoptions_answer(const char* window_text) {
    require_open();
    const std::optional<SectionRef> window = section_of(window_text);
    const PanelConfig cfg = parse_panel_config(join_panel_text(doc.text), doc.name);
    const PanelWindow* w = find_section(cfg, window);
    if (w == nullptr) throw UsageError(doc.name + " has no such window");
    std::vector<std::string> names;
    for (const GAUGEHDR* g : orvane::web::page_module().gauges()) names.push_back(g->gauge_name);
    return adoptions_json(w->section, adoptions(*w, names, "Orvane", page_faces()));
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
    doc.fresh = false;
    return guarded([name, window] { return open_answer(name, window); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_view(const char* window) {
    doc.fresh = false;
    return guarded([window] {
        require_open();
        return answer_of({}, section_of(window), false);
    });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_edit(const char* request, const char* window,
                                                 const char* selection) {
    doc.fresh = false;
    return guarded(
        [request, window, selection] { return edit_answer(request, window, selection); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_selected(const char* selection) {
    return guarded([selection] {
        Selection s = selection_of(selection);
        if (doc.fresh && !doc.undos.empty()) doc.undos.back().selection_after = std::move(s);
        doc.fresh = false;
        return std::string("{}");
    });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_undo(const char* window) {
    doc.fresh = false;
    return guarded([window] { return history_answer(true, window); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_redo(const char* window) {
    doc.fresh = false;
    return guarded([window] { return history_answer(false, window); });
}

EMSCRIPTEN_KEEPALIVE void orvane_doc_saved() { doc.saved = doc.state; }

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_adoptions(const char* window) {
    doc.fresh = false;
    return guarded([window] { return adoptions_answer(window); });
}

EMSCRIPTEN_KEEPALIVE const char* orvane_doc_line(int line) {
    return guarded([line] { return line_answer(line); });
}

EMSCRIPTEN_KEEPALIVE std::uintptr_t orvane_doc_bytes() {
    joined = join_panel_text(doc.text);
    return reinterpret_cast<std::uintptr_t>(joined.data());
}

EMSCRIPTEN_KEEPALIVE std::uint32_t orvane_doc_size() {
    return static_cast<std::uint32_t>(joined.size());
}

} // extern "C"
