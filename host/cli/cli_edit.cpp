// Orvane panel host: the orvane-panel commands that edit a panel.cfg's windows and gauge lines.
#include "host/cli/cli_edit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <tuple>

#include "host/cli/commands.h"
#include "host/cli/file_replace.h"
#include "host/core/eval.h"
#include "host/core/json_form.h"
#include "host/core/module.h"
#include "host/core/text.h"
#include "host/loading/loading.h"
#include "host/panel/edits.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// Adopt Orvane lists its swaps or applies them; its words are optional.
constexpr std::string_view adopt_command = "adopt";

// What an edit command was given.
struct Given {
    std::string command;               // place, add, remove, window, ...
    const EditRow* row = nullptr;      // its row of host/panel/edits.def; null: adopt
    std::optional<fs::path> panel_cfg; // --panel-cfg: the file to edit
    std::optional<SectionRef> window;  // --window: its section, else its first window
    std::optional<SectionRef> to;      // --to: move's other window
    std::optional<fs::path> output;    // -o: where the result goes, else over the file
    bool json = false;                 // --json: adopt lists its swaps as JSON
    std::vector<std::string> words;    // the gauges, numbers and settings
};

std::string value_of(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError(echoed(args[i]) + " needs a value");
    return args[++i];
}

std::optional<int> whole(std::string_view s) {
    int v = 0;
    if (!parse_whole(s, v)) return std::nullopt;
    return v;
}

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
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool repeated = (w == "--panel-cfg" && a.panel_cfg) ||
                              (w == "--window" && a.window) ||
                              ((w == "-o" || w == "--output") && a.output);
        if (repeated) throw UsageError(w + " is given twice; give it once");
        if (w == "--panel-cfg")
            a.panel_cfg = value_of(args, i);
        else if (w == "--window")
            a.window = section_of(w, value_of(args, i));
        else if (w == "--to" && to)
            a.to = section_of(w, value_of(args, i));
        else if (w == "--json" && adopt)
            a.json = true;
        else if (w == "-o" || w == "--output")
            a.output = value_of(args, i);
        else if (w.size() > 1 && w[0] == '-' && !std::isdigit(static_cast<unsigned char>(w[1])))
            throw UsageError(a.command + " takes no option " + echoed(w) + " (see " + a.command +
                             " --help)");
        else
            a.words.push_back(w);
    }
    if (!a.panel_cfg) throw UsageError(a.command + " needs --panel-cfg PATH");
    if (adopt) return a;
    if (a.row->args.has(EditArg::window) && (!a.window || a.window->vcockpit))
        throw UsageError(a.command + " needs --window N, the [WindowNN] it works on");
    if (to && !a.to) throw UsageError(a.command + " needs --to N, the window it goes to");
    if (a.words.size() < a.row->least || a.words.size() > a.row->most())
        throw UsageError(a.command + " takes " + std::string(a.row->words));
    return a;
}

// "X,Y[,W[,H]]" as a placement that sets each number given.
GaugePlacement placement_of(const std::string& text) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(std::string_view(text).substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    static constexpr std::array<const char*, 4> names = {"x", "y", "width", "height"};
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
    if (parts.size() > 2) at.w = SizeEdit::to(n[2]);
    if (parts.size() > 3) at.h = SizeEdit::to(n[3]);
    return at;
}

// "DX,DY" as an offset.
std::pair<int, int> offset_of(const std::string& text) {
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
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        throw UsageError("a setting is KEY=VALUE (size_mm=640,480; KEY= drops it), not '" +
                         echoed(text) + "'");
    return {text.substr(0, eq), text.substr(eq + 1)};
}

// The module's gauge names.
std::vector<std::string> orvane_names() {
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
    if (!same_text(module, "Orvane")) return;
    const std::vector<std::string> names = orvane_names();
    if (std::find(names.begin(), names.end(), gauge) != names.end()) return;
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    throw UsageError("Orvane has no gauge '" + echoed(gauge) + "' (" + list + ")");
}

// "[Module!]Gauge" as its module (Orvane when none is named) and gauge, checked.
std::pair<std::string, std::string> gauge_named(const std::string& named) {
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
        out << a.panel_cfg->string() << ":" << o.line << ": " << o.key << " " << as_utf8(o.module)
            << "!" << as_utf8(o.gauge) << " -> Orvane!" << o.suggested << " at " << o.x << ","
            << o.y << "," << size(o.w) << "," << size(o.h) << (o.misspelt ? " (misspelt)" : "")
            << "\n";
    }
    if (offered.empty()) out << section << ": no gauge to swap for an Orvane gauge\n";
    return 0;
}

int edit(const Given& a, std::ostream& out, std::ostream& err) {
    const fs::path& path = *a.panel_cfg;
    PanelText text =
        split_panel_text(read_file_bytes(path, max_config_bytes, "panel configuration"));
    if (a.command == adopt_command && a.words.empty()) return list_adoptions(a, text, out);
    const std::vector<PanelEdit> edits = edits_of(a, text);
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
    const fs::path& written = a.output ? *a.output : path;
    // With the file on standard output (-o -), what was changed goes to standard error.
    std::ostream& said = is_standard_output(written) ? err : out;
    const std::string name = is_standard_output(written) ? path.string() : written.string();
    // Every edit is made before the file is written, and each says what it did as it stood
    // then; one refused, and nothing is written.
    std::ostringstream told, warned;
    int status = 0;
    for (const PanelEdit& e : edits) {
        const EditResult r = apply_edit(text, e, faces);
        const bool dropped =
            e.kind == PanelEdit::Kind::remove || e.kind == PanelEdit::Kind::remove_window ||
            (e.kind == PanelEdit::Kind::window && !e.value && r.changed.empty() && r.line != 0);
        if (dropped)
            told << name << ":" << r.line << ": removed "
                 << (e.kind == PanelEdit::Kind::window ? lower_text(e.setting) : r.key) << "\n";
        for (const int line : r.changed) {
            told << name << ":" << line << ": "
                 << as_utf8(text.lines[static_cast<std::size_t>(line - 1)].text) << "\n";
        }
        // What the reader still cannot read on a line written (a width that was no number
        // and was kept, say) is named, and makes the status 1, as eval --panel-cfg does.
        const PanelConfig cfg = parse_panel_config(join_panel_text(text), name, r.changed);
        for (const PanelProblem& p : cfg.problems) {
            if (std::find(r.changed.begin(), r.changed.end(), p.line) == r.changed.end()) continue;
            warned << "orvane-panel: " << echoed(name) << ":" << p.line << ": " << p.message
                   << "\n";
            status = 1;
        }
    }
    write_file_replacing(written, join_panel_text(text));
    said << told.str();
    err << warned.str();
    return status;
}

} // namespace

std::optional<int> run_edit_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    if (args.empty() || (!find_edit(args[0]) && args[0] != adopt_command)) return std::nullopt;
    return edit(parse(args), out, err);
}

} // namespace orvane::host
