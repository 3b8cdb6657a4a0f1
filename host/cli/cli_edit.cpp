// Orvane panel host: orvane-panel place, add and remove, on a panel.cfg's gauge lines.
#include "host/cli/cli_edit.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "host/cli/commands.h"
#include "host/cli/file_replace.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/core/text.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// What an edit command was given.
struct EditArgs {
    std::string command;               // place, add or remove
    std::optional<fs::path> panel_cfg; // --panel-cfg: the file to edit
    std::optional<int> window;         // --window: its window number, else its first
    std::optional<fs::path> output;    // -o: where the result goes, else over the file
    std::vector<std::string> words;    // the gauge and its numbers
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

int window_of(const std::string& text) {
    const auto n = whole(text);
    if (!n || *n < 0 || *n > 99)
        throw UsageError("--window takes a window number 0 to 99, not '" + echoed(text) + "'");
    return *n;
}

EditArgs parse(const std::vector<std::string>& args) {
    EditArgs a;
    a.command = args[0];
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& w = args[i];
        const bool repeated = (w == "--panel-cfg" && a.panel_cfg) ||
                              (w == "--window" && a.window) ||
                              ((w == "-o" || w == "--output") && a.output);
        if (repeated) throw UsageError(w + " is given twice; give it once");
        if (w == "--panel-cfg")
            a.panel_cfg = value_of(args, i);
        else if (w == "--window")
            a.window = window_of(value_of(args, i));
        else if (w == "-o" || w == "--output")
            a.output = value_of(args, i);
        else if (w.size() > 1 && w[0] == '-' && !std::isdigit(static_cast<unsigned char>(w[1])))
            throw UsageError(a.command + " takes no option " + echoed(w) + " (see " + a.command +
                             " --help)");
        else
            a.words.push_back(w);
    }
    if (!a.panel_cfg) throw UsageError(a.command + " needs --panel-cfg PATH");
    const std::size_t wanted = a.command == "remove" ? 1 : 2;
    if (a.words.size() != wanted)
        throw UsageError(a.command + (a.command == "remove" ? " takes one gauge key (gauge03)"
                                                            : " takes a gauge and X,Y[,W[,H]]"));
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

// An Orvane gauge must be one the module has; another module's name is taken as given.
void check_orvane_gauge(const std::string& module, const std::string& gauge) {
    if (!same_text(module, "Orvane")) return;
    const auto linked = load_linked_module(default_bitmaps_dir);
    std::string names;
    for (const GAUGEHDR* g : linked->gauges()) {
        if (gauge == g->gauge_name) return;
        names += std::string(names.empty() ? "" : ", ") + g->gauge_name;
    }
    throw UsageError("Orvane has no gauge '" + echoed(gauge) + "' (" + names + ")");
}

EditResult apply(const EditArgs& a, PanelText& text) {
    if (a.command == "place")
        return place_gauge(text, a.window, a.words[0], placement_of(a.words[1]));
    if (a.command == "remove") return remove_gauge(text, a.window, a.words[0]);
    const std::string& named = a.words[0];
    const std::size_t bang = named.find('!');
    const std::string module = bang == std::string::npos ? "Orvane" : named.substr(0, bang);
    const std::string gauge = bang == std::string::npos ? named : named.substr(bang + 1);
    check_orvane_gauge(module, gauge);
    return add_gauge(text, a.window, module, gauge, placement_of(a.words[1]));
}

int edit(const EditArgs& a, std::ostream& out, std::ostream& err) {
    const fs::path& path = *a.panel_cfg;
    PanelText text =
        split_panel_text(read_file_bytes(path, max_config_bytes, "panel configuration"));
    const EditResult r = apply(a, text);
    const fs::path& written = a.output ? *a.output : path;
    write_file_replacing(written, join_panel_text(text));
    // With the file on standard output (-o -), what was changed goes to standard error.
    std::ostream& said = is_standard_output(written) ? err : out;
    const std::string name = is_standard_output(written) ? path.string() : written.string();
    if (a.command == "remove") said << name << ":" << r.line << ": removed " << r.key << "\n";
    for (const int line : r.changed) {
        said << name << ":" << line << ": "
             << as_utf8(text.lines[static_cast<std::size_t>(line - 1)].text) << "\n";
    }
    // What the reader still cannot read on a line written (a width that was no number and
    // was kept, say) is named, and makes the status 1, as eval --panel-cfg does.
    int status = 0;
    const PanelConfig cfg = parse_panel_config(join_panel_text(text), name);
    for (const PanelProblem& p : cfg.problems) {
        if (std::find(r.changed.begin(), r.changed.end(), p.line) == r.changed.end()) continue;
        err << "orvane-panel: " << echoed(name) << ":" << p.line << ": " << p.message << "\n";
        status = 1;
    }
    return status;
}

} // namespace

std::optional<int> run_edit_command(const std::vector<std::string>& args, std::ostream& out,
                                    std::ostream& err) {
    if (args.empty() || (args[0] != "place" && args[0] != "add" && args[0] != "remove"))
        return std::nullopt;
    return edit(parse(args), out, err);
}

} // namespace orvane::host
