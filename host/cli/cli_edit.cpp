// Orvane panel host: the orvane-panel commands that edit a panel.cfg's windows and gauge lines.
#include "host/cli/cli_edit.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <sstream>
#include <tuple>

#include "host/cli/commands.h"
#include "host/cli/edit_lock.h"
#include "host/cli/file_replace.h"
#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/core/text.h"
#include "host/loading/loading.h"
#include "host/panel/edits.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_lines.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// Adopt Orvane lists its swaps or applies them; its words are optional.
constexpr std::string_view adopt_command = "adopt";

// What an edit command was given.
struct Given {
    std::string command;                // place, add, remove, window, ...
    const EditRow* row = nullptr;       // its row of host/panel/edits.def; null: adopt
    std::optional<fs::path> panel_cfg;  // --panel-cfg: the file to edit
    std::optional<SectionRef> window;   // --window: its section, else its first window
    std::optional<SectionRef> to;       // --to: move's other window
    std::optional<std::string> section; // --section: section-key's section
    bool backup = false;                // --backup: the original kept as PATH.orig, once
    std::optional<fs::path> output;     // -o: where the result goes, else over the file
    bool json = false;                  // --json: adopt lists its swaps as JSON
    bool keep_shape = false;            // --keep-shape: adopt keeps each face's shape
    std::vector<std::string> words;     // the gauges, numbers and settings
};

// Returns the word after option args[i] and moves i onto it, so that the loop in parse() steps
// over the value. With {"place", "--panel-cfg", "p.cfg"} and i = 1 it returns "p.cfg" and leaves i
// at 2. The value itself is not examined, so "-o -" gets its "-".
std::string value_of(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError(echoed(args[i]) + " needs a value");
    return args[++i];
}

// Turns the flag and out-parameter of parse_whole into one optional, so a failed parse cannot be
// mistaken for the number 0.
std::optional<int> whole(std::string_view s) {
    int v = 0;
    if (!parse_whole(s, v)) return std::nullopt;
    return v;
}

// Reads a section through section_ref, replacing its UsageError by one that names the option,
// since --window and --to share this code. Other exceptions pass through unchanged.
SectionRef section_of(const std::string& option, const std::string& text) {
    try {
        return section_ref(text);
    } catch (const UsageError&) {
        throw UsageError(option + " takes a window number 0 to 99 or a virtual cockpit vc01 to " +
                         "vc99, not '" + echoed(text) + "'");
    }
}

Given parse(const std::vector<std::string>& args) {
    Given a;
    a.command = args[0];
    a.row = find_edit(a.command);
    const bool adopt = a.command == adopt_command;
    const bool to = a.row != nullptr && a.row->args.has(EditArg::to);
    const bool section = a.row != nullptr && a.row->args.has(EditArg::section);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool repeated = (w == "--panel-cfg" && a.panel_cfg) ||
                              (w == "--window" && a.window) ||
                              ((w == "-o" || w == "--output") && a.output) ||
                              (w == "--section" && a.section) || (w == "--backup" && a.backup);
        if (repeated) throw UsageError(w + " is given twice; give it once");
        if (w == "--panel-cfg")
            a.panel_cfg = value_of(args, i);
        else if (w == "--window")
            a.window = section_of(w, value_of(args, i));
        else if (w == "--to" && to)
            a.to = section_of(w, value_of(args, i));
        else if (w == "--section" && section)
            a.section = value_of(args, i);
        else if (w == "--backup")
            a.backup = true;
        else if (w == "--json" && adopt)
            a.json = true;
        else if (w == "--keep-shape" && adopt)
            a.keep_shape = true;
        else if (w == "-o" || w == "--output")
            a.output = value_of(args, i);
        else if (w.size() > 1 && w[0] == '-' && !std::isdigit(static_cast<unsigned char>(w[1])))
            throw UsageError(a.command + " takes no option " + echoed(w) + " (see " + a.command +
                             " --help)");
        else
            a.words.push_back(w);
    }
    if (!a.panel_cfg) throw UsageError(a.command + " needs --panel-cfg PATH");
    if (adopt && a.keep_shape && a.words.empty())
        throw UsageError("--keep-shape is for the swaps made: give all or gauge keys");
    if (a.backup && a.output)
        throw UsageError("--backup keeps the file an edit replaces; with -o the file is not "
                         "replaced, so give one or the other");
    if (adopt) return a;
    if (a.row->args.has(EditArg::window) && (!a.window || a.window->vcockpit))
        throw UsageError(a.command + " needs --window N, the [WindowNN] it works on");
    if (to && !a.to) throw UsageError(a.command + " needs --to N, the window it goes to");
    if (section && !a.section)
        throw UsageError(a.command + " needs --section NAME: Views, Default View or Color");
    if (a.words.size() < a.row->least || a.words.size() > a.row->most())
        throw UsageError(a.command + " takes " + std::string(a.row->words));
    return a;
}

// "X,Y[,W[,H]]" as a placement that sets each number given.
GaugePlacement placement_of(const std::string& text) {
    // The views point into text, which outlives them.
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // On the last part comma is npos, and substr cuts the oversized length down to what is
        // left. "10,20,64" gives "10", "20" and "64"; "1,2," gives three parts, the last one
        // empty.
        parts.push_back(std::string_view(text).substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Same order as the parts, so that the message can name the number that failed.
    static constexpr std::array<const char*, 4> names = {"x", "y", "width", "height"};
    // This also keeps the index below within the four elements of names and n.
    if (parts.size() < 2 || parts.size() > 4)
        throw UsageError("the position is X,Y or X,Y,W or X,Y,W,H, not '" + echoed(text) + "'");
    std::array<int, 4> n{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto v = whole(parts[i]);
        if (!v)
            throw UsageError(std::string("the ") + names[i] + " '" + echoed(parts[i]) +
                             "' is not a whole number");
        n[i] = *v;
    }
    GaugePlacement at;
    at.x = n[0];
    at.y = n[1];
    // A size that was not given is left as GaugePlacement sets it up, which is not the same as
    // setting it to 0. "10,20,64" sets x, y and w and leaves h alone.
    if (parts.size() > 2) at.w = SizeEdit::to(n[2]);
    if (parts.size() > 3) at.h = SizeEdit::to(n[3]);
    return at;
}

// "DX,DY" as an offset.
std::pair<int, int> offset_of(const std::string& text) {
    // Without a comma the whole text is tried as dx, but dy stays empty, so the text is refused.
    // "5,-3" gives {5, -3}.
    const std::size_t comma = text.find(',');
    const auto dx = whole(std::string_view(text).substr(0, comma));
    const auto dy =
        comma == std::string::npos ? std::nullopt : whole(std::string_view(text).substr(comma + 1));
    if (!dx || !dy)
        throw UsageError("the offset is DX,DY in whole numbers, not '" + echoed(text) + "'");
    return {*dx, *dy};
}

// "KEY=VALUE" as a window setting; "KEY=" drops it.
WindowSetting setting_of(const std::string& text) {
    // The first '=' divides the text, so a value may hold more of them: "title=A=B" is key "title"
    // and value "A=B". An empty key is refused, an empty value is not.
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("a setting is KEY=VALUE (size_mm=640,480; KEY= drops it), not '" +
                         echoed(text) + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

// The module's gauge names.
std::vector<std::string> orvane_names() {
    // Each call loads the linked module again. The names are copied into strings, so the list does
    // not depend on the module's records after the return.
    const auto linked = load_linked_module(default_bitmaps_dir);
    std::vector<std::string> names;
    for (const GAUGEHDR* g : linked->gauges()) names.push_back(g->gauge_name);
    return names;
}

// The module's gauge names and faces, as Adopt Orvane weighs its swaps.
std::vector<Adoption> orvane_adoptions(const PanelWindow& w) {
    const auto linked = load_linked_module(default_bitmaps_dir);
    std::vector<std::string> names;
    for (const GAUGEHDR* g : linked->gauges()) names.push_back(g->gauge_name);
    return adoptions(w, names, "Orvane", face_sizes(*linked, "Orvane"));
}

// An Orvane gauge must be one the module has; another module's name is taken as given.
void check_orvane_gauge(const std::string& module, const std::string& gauge) {
    // The module name is compared through same_text, the gauge name exactly, so a gauge typed in
    // another case is refused with the list of names.
    if (!same_text(module, "Orvane")) return;
    const std::vector<std::string> names = orvane_names();
    if (std::find(names.begin(), names.end(), gauge) != names.end()) return;
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    throw UsageError("Orvane has no gauge '" + echoed(gauge) + "' (" + list + ")");
}

// "[Module!]Gauge" as its module (Orvane when none is named) and gauge, checked.
std::pair<std::string, std::string> gauge_named(const std::string& named) {
    // The first '!' divides the name: "Foo!Bar!Baz" is module "Foo" and gauge "Bar!Baz".
    const std::size_t bang = named.find('!');
    std::pair<std::string, std::string> out = {
        bang == std::string::npos ? "Orvane" : named.substr(0, bang),
        bang == std::string::npos ? named : named.substr(bang + 1)};
    check_orvane_gauge(out.first, out.second);
    return out;
}

// The swaps Adopt Orvane offers in the window of `text`.
std::vector<Adoption> window_adoptions(const Given& a, const PanelText& text,
                                       std::string& section) {
    const PanelConfig cfg = parse_panel_config(join_panel_text(text), "panel.cfg");
    const PanelWindow* w = find_section(cfg, a.window);
    if (w == nullptr)
        throw UsageError(a.window ? "the file has no " + section_name(*a.window) + " section"
                                  : "the file has no [WindowNN] or [VCockpitNN] section");
    section = w->section;
    return orvane_adoptions(*w);
}

// The edits Adopt Orvane makes: the swaps it offers for the keys named (all: every one).
std::vector<PanelEdit> adoptions_of(const Given& a, const PanelText& text) {
    using K = PanelEdit::Kind;
    const std::vector<std::string>& w = a.words;
    PanelEdit e;
    e.window = a.window;
    std::string section;
    const std::vector<Adoption> offered = window_adoptions(a, text, section);
    const bool all = w.size() == 1 && w[0] == "all";
    std::vector<PanelEdit> out;
    for (const Adoption& o : offered) {
        if (!all && std::find(w.begin(), w.end(), o.key) == w.end()) continue;
        PanelEdit one = e;
        one.kind = K::replace;
        one.key = o.key;
        one.module = "Orvane";
        one.gauge = o.suggested;
        out.push_back(std::move(one));
        if (!a.keep_shape || !o.shaped) continue;
        // The face's shape kept: the largest box of it, centred in the line's box.
        PanelEdit shaped = e;
        shaped.kind = K::place;
        shaped.key = o.key;
        shaped.at.x = o.shaped->x;
        shaped.at.y = o.shaped->y;
        shaped.at.w = SizeEdit::to(o.shaped->w);
        shaped.at.h = SizeEdit::to(o.shaped->h);
        out.push_back(std::move(shaped));
    }
    for (const std::string& key : w) {
        const bool offered_key =
            key == "all" || std::any_of(offered.begin(), offered.end(),
                                        [&](const Adoption& o) { return same_text(o.key, key); });
        if (!offered_key)
            throw UsageError(section + " offers no swap for '" + echoed(key) +
                             "' (see adopt without gauge keys)");
    }
    return out;
}

// The edits a command asks for, in order: its words read as its row of host/panel/edits.def
// says.
std::vector<PanelEdit> edits_of(const Given& a, const PanelText& text) {
    if (a.row == nullptr) return adoptions_of(a, text);
    const std::vector<std::string>& w = a.words;
    PanelEdit e;
    e.kind = static_cast<PanelEdit::Kind>(a.row->number);
    e.window = a.window;
    std::size_t i = 0; // the next word
    const auto rest = [&] {
        std::vector<std::string> out(w.begin() + static_cast<std::ptrdiff_t>(i), w.end());
        i = w.size();
        return out;
    };
    std::optional<std::vector<PanelEdit>> each; // one edit a setting
    for (const EditArg arg : a.row->args) {
        switch (arg) {
        case EditArg::key:
            e.key = w[i++];
            break;
        case EditArg::at:
            e.at = placement_of(w[i++]);
            break;
        case EditArg::gauge:
            std::tie(e.module, e.gauge) = gauge_named(w[i++]);
            break;
        case EditArg::each_setting:
            each.emplace();
            for (const std::string& word : rest()) {
                const WindowSetting s = setting_of(word);
                PanelEdit one = e;
                one.setting = s.key;
                if (!s.value.empty()) one.value = s.value;
                each->push_back(std::move(one));
            }
            break;
        case EditArg::title:
            e.value = w[i++];
            break;
        case EditArg::settings:
            for (const std::string& word : rest()) e.settings.push_back(setting_of(word));
            break;
        case EditArg::window:
            break; // --window, read with the options
        case EditArg::to:
            e.to = a.to;
            break;
        case EditArg::text:
            if (!w[i].empty()) e.value = w[i];
            ++i;
            break;
        case EditArg::offset:
            std::tie(e.arrange.dx, e.arrange.dy) = offset_of(w[i++]);
            break;
        case EditArg::side:
            e.arrange.kind = align_kind(w[i++]);
            break;
        case EditArg::axis:
            e.arrange.kind = distribute_kind(w[i++]);
            break;
        case EditArg::keys:
            e.keys = rest();
            break;
        case EditArg::line: {
            const auto n = whole(w[i]);
            if (!n || *n < 1)
                throw UsageError("the line is a line number from 1, not '" + echoed(w[i]) + "'");
            e.line = *n;
            ++i;
            break;
        }
        case EditArg::order:
            e.order = draw_order(w[i++]);
            break;
        case EditArg::section:
            e.section = *a.section;
            break;
        }
    }
    if (each) return *std::move(each);
    return {e};
}

// Adopt Orvane's list: one line a swap for people, or the page's JSON.
int list_adoptions(const Given& a, const PanelText& text, std::ostream& out) {
    std::string section;
    const std::vector<Adoption> offered = window_adoptions(a, text, section);
    if (a.json) {
        out << adoptions_json(section, offered) << "\n";
        return 0;
    }
    const auto size = [](const std::optional<int>& v) { return v ? std::to_string(*v) : "-"; };
    for (const Adoption& o : offered) {
        out << shown_text(a.panel_cfg->string()) << ":" << o.line << ": " << shown_text(o.key)
            << " " << shown_text(as_utf8(o.module)) << "!" << shown_text(as_utf8(o.gauge))
            << " -> Orvane!" << o.suggested << " at " << o.x << "," << o.y << "," << size(o.w)
            << "," << size(o.h) << (o.misspelt ? " (misspelt)" : "");
        if (o.shaped)
            out << "; its shape kept at " << o.shaped->x << "," << o.shaped->y << "," << o.shaped->w
                << "," << o.shaped->h << " (--keep-shape)";
        out << "\n";
    }
    if (offered.empty()) out << section << ": no gauge to swap for an Orvane gauge\n";
    return 0;
}

// The file as lines, or why the reader reads no lines of it, as eval says it.
PanelText lines_of(const fs::path& path, const std::string& bytes) {
    if (const std::string problem = zero_byte_problem(bytes); !problem.empty())
        throw HostError(echoed(path.string()) + ": " + problem);
    return split_panel_text(bytes);
}

// Refuses an edit of a file whose windows the reader does not read where the edit would
// look for them: an alias= file, whose panel is another's, and a file whose line ends are CR
// alone, which the simulator reads as one line.
void check_windows_read(const std::string& name, const PanelText& text, const PanelConfig& cfg) {
    if (!cfg.alias.empty())
        throw UsageError(echoed(name) + ":" + std::to_string(cfg.alias_line) +
                         ": alias= hands this panel to '" + echoed(cfg.alias) +
                         "', and the simulator reads that panel.cfg instead of this one's "
                         "windows: edit that file");
    if (!cfg.windows.empty() || !cfg.vcockpits.empty()) return;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (lone_cr(text.lines[i].text) == std::string::npos) continue;
        throw UsageError(echoed(name) + ":" + std::to_string(i + 1) +
                         ": the line ends here are CR alone, without LF, so the simulator "
                         "reads all that follows as one line and finds no window in the file; "
                         "give it CRLF line ends first");
    }
}

// Kinds of edit that may add or remove lines, so that the line numbers of the edits before
// them are no longer the text's.
bool moves_lines(PanelEdit::Kind kind) {
    using K = PanelEdit::Kind;
    return kind != K::place && kind != K::replace && kind != K::parameter && kind != K::shift &&
           kind != K::align && kind != K::distribute && kind != K::set_line;
}

// An edit command made on the bytes read: the new bytes, and what it says.
struct Made {
    std::string bytes;  // the file as edited
    std::string told;   // PATH:LINE: text, each line written
    std::string warned; // what the reader cannot read on them
    int status = 0;     // 1 when something is warned of
};

Made make_edits(const Given& a, const std::string& name, const std::string& bytes,
                const FaceSizes& faces) {
    const PanelText before = lines_of(*a.panel_cfg, bytes);
    PanelText text = before;
    check_windows_read(name, text, parse_panel_config(bytes, name));
    const std::vector<PanelEdit> edits = edits_of(a, text);
    std::size_t more = 0; // lines the edits may add, at most
    for (const PanelEdit& e : edits) more += 8 + e.keys.size() + e.settings.size();
    const bool near_bounds = !panel_lines::read_whole(text, more);
    // Every edit is made before the file is written, and each says what it did as it stood
    // then; one refused, and nothing is written. What the reader cannot read on the lines
    // written is asked once for a run of edits that keep the lines where they are.
    Made made;
    std::ostringstream told, warned;
    std::vector<int> pending; // lines written since the reader last looked, as numbered now
    const auto look = [&] {
        if (pending.empty()) return;
        std::sort(pending.begin(), pending.end());
        pending.erase(std::unique(pending.begin(), pending.end()), pending.end());
        const PanelConfig cfg = parse_panel_config(join_panel_text(text), name, pending);
        for (const PanelProblem& p : cfg.problems) {
            if (!std::binary_search(pending.begin(), pending.end(), p.line)) continue;
            warned << "orvane-panel: " << echoed(name) << ":" << p.line << ": " << p.message
                   << "\n";
            made.status = 1;
        }
        pending.clear();
    };
    for (std::size_t first = 0; first < edits.size();) {
        // A run of places and replaces of one window (adopt all, say) is made with one look
        // at the window; any other edit alone.
        std::size_t end = first + 1;
        while (end < edits.size() && line_edit(edits[first]) && line_edit(edits[end]) &&
               edits[end].window == edits[first].window)
            ++end;
        if (moves_lines(edits[first].kind)) look();
        const std::vector<EditResult> results =
            end - first > 1 ? line_edits(text, std::span(edits).subspan(first, end - first))
                            : std::vector<EditResult>{apply_edit(text, edits[first], faces)};
        std::vector<int> written;
        for (std::size_t i = first; i < end; ++i) {
            const PanelEdit& e = edits[i];
            const EditResult& r = results[i - first];
            written.insert(written.end(), r.changed.begin(), r.changed.end());
            if (r.line > 0 && e.kind != PanelEdit::Kind::remove &&
                e.kind != PanelEdit::Kind::remove_window)
                written.push_back(r.line);
            // A swap whose face's shape is kept is its line's replace, then its place: the
            // line is told once, as the place leaves it.
            const bool placed_next = e.kind == PanelEdit::Kind::replace && i + 1 < edits.size() &&
                                     edits[i + 1].kind == PanelEdit::Kind::place &&
                                     same_text(edits[i + 1].key, e.key);
            const bool setting =
                e.kind == PanelEdit::Kind::window || e.kind == PanelEdit::Kind::section_key;
            const bool dropped = e.kind == PanelEdit::Kind::remove ||
                                 e.kind == PanelEdit::Kind::remove_window ||
                                 (setting && !e.value && r.changed.empty() && r.line != 0);
            if (dropped)
                told << shown_text(name) << ":" << r.line << ": removed "
                     << (e.kind == PanelEdit::Kind::window        ? lower_text(e.setting)
                         : e.kind == PanelEdit::Kind::section_key ? shown_text(e.setting)
                                                                  : r.key)
                     << "\n";
            for (const int line : placed_next ? std::vector<int>{} : r.changed) {
                told << shown_text(name) << ":" << line << ": "
                     << shown_text(as_utf8(text.lines[static_cast<std::size_t>(line - 1)].text))
                     << "\n";
            }
            pending.insert(pending.end(), r.changed.begin(), r.changed.end());
        }
        if (near_bounds) {
            try {
                panel_lines::check_lines_read(text, written);
            } catch (const UsageError& e) {
                throw UsageError(echoed(name) + ": " + e.what());
            }
        }
        if (moves_lines(edits[first].kind)) look();
        first = end;
    }
    look();
    try {
        check_edits_kept(before, text);
    } catch (const UsageError& e) {
        throw UsageError(echoed(name) + ": " + e.what());
    }
    made.bytes = join_panel_text(text);
    made.told = told.str();
    made.warned = warned.str();
    return made;
}

// Whether `output` names the file `path` names.
bool same_file(const fs::path& path, const fs::path& output) {
    std::error_code ec;
    return fs::equivalent(path, output, ec);
}

// Refuses to replace a file the replacement would harm or cannot make: one of several names
// of its bytes (a hard link), which would keep the old text under its other names, and one
// in a folder this user cannot write, where the new file cannot be made.
void check_replaceable(const fs::path& path, const FileStamp& stamp) {
    if (stamp.links > 1)
        throw HostError(echoed(path.string()) + " has " + std::to_string(stamp.links) +
                        " names (hard links), and replacing it would leave the other names " +
                        "with the old text, so it was left as it was (write the edit to a new " +
                        "file with -o)");
    std::error_code ec;
    fs::path target = fs::canonical(path, ec);
    if (ec) target = path;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const int why = errno;
        throw HostError("cannot write " + echoed(path.string()) + ": its folder " +
                        echoed(folder.string()) +
                        " does not let this user make the new file beside it (" +
                        std::strerror(why) + "); it was left as it was");
    }
}

// Keeps the file's bytes as they were before its first edit, as PATH.orig beside it (the
// name panel tools of the simulator's era kept), made once and never overwritten: a second
// edit keeps the first original. Its mode bits are the file's.
void keep_original(const fs::path& path, const std::string& bytes) {
    fs::path orig = path;
    orig += ".orig";
    std::error_code ec;
    const fs::perms mode = fs::status(path, ec).permissions() & fs::perms::all;
    const int fd = ::open(orig.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                          static_cast<mode_t>(mode));
    if (fd < 0 && errno == EEXIST) return; // the first original stays
    if (fd < 0) {
        const int why = errno;
        throw HostError("cannot keep the original as " + echoed(orig.string()) + " (" +
                        std::strerror(why) + "); " + echoed(path.string()) + " was left as it was");
    }
    const std::string failed = write_all(fd, bytes);
    const bool synced = failed.empty() && ::fsync(fd) == 0;
    ::close(fd);
    if (!failed.empty() || !synced) {
        ::unlink(orig.c_str());
        throw HostError("cannot keep the original as " + echoed(orig.string()) + " (" +
                        (failed.empty() ? std::string(std::strerror(errno)) : failed) + "); " +
                        echoed(path.string()) + " was left as it was");
    }
}

// How many times an edit is made again on a file another program changed while it was
// being edited, before it is refused.
constexpr int max_edit_attempts = 3;

int edit(const Given& a, std::ostream& out, std::ostream& err) {
    const fs::path& path = *a.panel_cfg;
    const fs::path& written = a.output ? *a.output : path;
    // The edit writes the file it read: it holds the file from its read to its write.
    const bool in_place = !a.output || same_file(path, *a.output);
    EditLock lock(path, "panel configuration");
    if (a.command == adopt_command && a.words.empty()) {
        const std::string bytes = lock.read(max_config_bytes);
        const PanelText text = lines_of(path, bytes);
        check_windows_read(path.string(), text, parse_panel_config(bytes, path.string()));
        return list_adoptions(a, text, out);
    }
    // The module's faces, read the first time an edit asks for one (an arrangement's boxes).
    std::unique_ptr<Module> linked;
    FaceSizes module_faces;
    const FaceSizes faces = [&](std::string_view module, std::string_view gauge) {
        if (!linked) {
            linked = load_linked_module(default_bitmaps_dir);
            module_faces = face_sizes(*linked, "Orvane");
        }
        return module_faces(module, gauge);
    };
    // With the file on standard output (-o -), what was changed goes to standard error.
    std::ostream& said = is_standard_output(written) ? err : out;
    const std::string name = is_standard_output(written) ? path.string() : written.string();
    for (int attempt = 1;; ++attempt) {
        const std::string bytes = lock.read(max_config_bytes);
        const Made made = make_edits(a, name, bytes, faces);
        if (in_place && made.bytes == bytes) {
            said << shown_text(name) << ": nothing to change\n";
            err << made.warned;
            return made.status;
        }
        if (in_place) check_replaceable(path, lock.stamp());
        // A program that takes no lock (a text editor) wrote the file meanwhile: the edit
        // is made again on what it wrote.
        if (in_place && lock.changed()) {
            if (attempt < max_edit_attempts) continue;
            throw HostError(echoed(path.string()) + " changed while it was edited, " +
                            std::to_string(max_edit_attempts) +
                            " times, by a program that does not wait for orvane-panel's lock; "
                            "nothing was written");
        }
        if (a.backup) keep_original(path, bytes);
        write_file_replacing(written, made.bytes);
        said << made.told;
        err << made.warned;
        return made.status;
    }
}

} // namespace

std::optional<int> run_edit_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    if (args.empty() || (!find_edit(args[0]) && args[0] != adopt_command)) return std::nullopt;
    return edit(parse(args), out, err);
}

} // namespace orvane::host
