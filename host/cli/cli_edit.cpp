// Orvane panel host: the orvane-panel commands that edit a panel.cfg's windows and gauge lines.
#include "host/cli/cli_edit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <tuple>

#include "host/cli/commands.h"
#include "host/cli/file_replace.h"
#include "host/core/eval.h"
#include "host/core/json_form.h"
#include "host/core/module.h"
#include "host/core/text.h"
#include "host/loading/loading.h"
#include "host/panel/gauge_suggestions.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// The edit commands and the words each takes after its options.
struct EditCommand {
    std::string_view name;  // as typed
    std::size_t least;      // words at least
    std::size_t most;       // words at most
    std::string_view words; // what they are, for the message
};

// ORDER: as the command table (host/cli/commands.cpp) lists them.
constexpr std::array<EditCommand, 13> edit_commands = {{
    {"place", 2, 2, "a gauge and X,Y[,W[,H]]"},
    {"add", 2, 2, "a gauge and X,Y[,W[,H]]"},
    {"remove", 1, 1, "one gauge key (gauge03)"},
    {"window", 1, SIZE_MAX, "KEY=VALUE settings"},
    {"add-window", 1, SIZE_MAX, "a title and KEY=VALUE settings"},
    {"remove-window", 0, 0, "no words (the window is --window N)"},
    {"move", 1, 1, "one gauge key and --to N"},
    {"replace", 2, 2, "a gauge key and [Module!]Gauge"},
    {"parameter", 2, 2, "a gauge key and the parameter text (\"\" drops it)"},
    {"shift", 2, SIZE_MAX, "DX,DY and gauge keys"},
    {"align", 3, SIZE_MAX, "left|right|top|bottom|centre|middle and gauge keys"},
    {"distribute", 4, SIZE_MAX, "across|down and three gauge keys or more"},
    {"duplicate", 2, SIZE_MAX, "DX,DY and gauge keys"},
}};

// Adopt Orvane lists its swaps or applies them; its words are optional.
constexpr std::string_view adopt_command = "adopt";

const EditCommand* find_edit_command(std::string_view name) {
    for (const EditCommand& c : edit_commands)
        if (c.name == name) return &c;
    return nullptr;
}

// What an edit command was given.
struct EditArgs {
    std::string command;               // place, add, remove, window, ...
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

EditArgs parse(const std::vector<std::string>& args) {
    EditArgs a;
    a.command = args[0];
    const bool adopt = a.command == adopt_command;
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
        else if (w == "--to" && a.command == "move")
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
    if (a.command == "remove-window" && (!a.window || a.window->vcockpit))
        throw UsageError("remove-window needs --window N, the [WindowNN] to remove");
    if (a.command == "move" && !a.to) throw UsageError("move needs --to N, the window it goes to");
    if (adopt) return a;
    const EditCommand& c = *find_edit_command(a.command);
    if (a.words.size() < c.least || a.words.size() > c.most)
        throw UsageError(a.command + " takes " + std::string(c.words));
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
std::vector<Adoption> window_adoptions(const EditArgs& a, const PanelText& text,
                                       std::string& section) {
    const PanelConfig cfg = parse_panel_config(join_panel_text(text), "panel.cfg");
    const PanelWindow* w = find_section(cfg, a.window);
    if (w == nullptr)
        throw UsageError(a.window ? "the file has no " + section_name(*a.window) + " section"
                                  : "the file has no [WindowNN] or [VCockpitNN] section");
    section = w->section;
    return orvane_adoptions(*w);
}

// The edits a command asks for, in order.
std::vector<PanelEdit> edits_of(const EditArgs& a, const PanelText& text) {
    using K = PanelEdit::Kind;
    const std::vector<std::string>& w = a.words;
    PanelEdit e;
    e.window = a.window;
    const auto keys_from = [&](std::size_t first) {
        return std::vector<std::string>(w.begin() + static_cast<std::ptrdiff_t>(first), w.end());
    };
    const std::string& c = a.command;
    if (c == "place") {
        e.kind = K::place;
        e.key = w[0];
        e.at = placement_of(w[1]);
    } else if (c == "add") {
        e.kind = K::add;
        std::tie(e.module, e.gauge) = gauge_named(w[0]);
        e.at = placement_of(w[1]);
    } else if (c == "remove") {
        e.kind = K::remove;
        e.key = w[0];
    } else if (c == "window") {
        std::vector<PanelEdit> out;
        for (const std::string& word : w) {
            const WindowSetting s = setting_of(word);
            PanelEdit one = e;
            one.kind = K::window;
            one.setting = s.key;
            if (!s.value.empty()) one.value = s.value;
            out.push_back(std::move(one));
        }
        return out;
    } else if (c == "add-window") {
        e.kind = K::add_window;
        e.value = w[0];
        for (std::size_t i = 1; i < w.size(); ++i) e.settings.push_back(setting_of(w[i]));
    } else if (c == "remove-window") {
        e.kind = K::remove_window;
    } else if (c == "move") {
        e.kind = K::move;
        e.key = w[0];
        e.to = a.to;
    } else if (c == "replace") {
        e.kind = K::replace;
        e.key = w[0];
        std::tie(e.module, e.gauge) = gauge_named(w[1]);
    } else if (c == "parameter") {
        e.kind = K::parameter;
        e.key = w[0];
        if (!w[1].empty()) e.value = w[1];
    } else if (c == "shift" || c == "duplicate") {
        e.kind = c == "shift" ? K::arrange : K::duplicate;
        std::tie(e.arrange.dx, e.arrange.dy) = offset_of(w[0]);
        e.keys = keys_from(1);
    } else if (c == "align" || c == "distribute") {
        e.kind = K::arrange;
        e.arrange.kind = c == "align" ? align_kind(w[0]) : distribute_kind(w[0]);
        e.keys = keys_from(1);
    } else if (c == adopt_command) {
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
                key == "all" || std::any_of(offered.begin(), offered.end(), [&](const Adoption& o) {
                    return same_text(o.key, key);
                });
            if (!offered_key)
                throw UsageError(section + " offers no swap for '" + echoed(key) +
                                 "' (see adopt without gauge keys)");
        }
        return out;
    }
    return {e};
}

// Adopt Orvane's list: one line a swap for people, or the page's JSON.
int list_adoptions(const EditArgs& a, const PanelText& text, std::ostream& out) {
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

int edit(const EditArgs& a, std::ostream& out, std::ostream& err) {
    const fs::path& path = *a.panel_cfg;
    PanelText text =
        split_panel_text(read_file_bytes(path, max_config_bytes, "panel configuration"));
    if (a.command == adopt_command && a.words.empty()) return list_adoptions(a, text, out);
    const std::vector<PanelEdit> edits = edits_of(a, text);
    const bool arranges = std::any_of(edits.begin(), edits.end(), [](const PanelEdit& e) {
        return e.kind == PanelEdit::Kind::arrange;
    });
    const auto linked = arranges ? load_linked_module(default_bitmaps_dir) : nullptr;
    const FaceSizes faces = linked ? face_sizes(*linked, "Orvane") : FaceSizes{};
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
    if (args.empty() || (!find_edit_command(args[0]) && args[0] != adopt_command))
        return std::nullopt;
    return edit(parse(args), out, err);
}

} // namespace orvane::host
