// Orvane panel host: the orvane-panel commands on the linked module or, with --module,
// on Orvane.gau run by orvane-panel-win.exe under Wine.
#include "host/cli.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "host/describe.h"
#include "host/eval.h"
#include "host/module.h"
#include "host/panel_config.h"
#include "host/panel_view.h"
#include "host/render.h"
#include "host/wine.h"

#ifndef ORVANE_VERSION_TEXT
// Turns a command line into one report, listing or picture and an exit status. run_cli hands the
// arguments to command, which puts the command name first, answers help, parses the options and
// picks the work. Reports come from eval_doc, either by running the linked module in this process
// or by parsing the JSON that the Windows host prints. render and the panel preview both build on
// that document, so drawing does not depend on which host produced it. Failures travel as
// exceptions up to run_cli, which prints them and chooses the status.
#define ORVANE_VERSION_TEXT "unversioned"
#endif

namespace orvane::host {

namespace {

namespace fs = std::filesystem;

// Options every command takes, and those only render takes.
struct Options {
    std::optional<fs::path> module;         // --module: the real Orvane.gau
    fs::path bitmaps = default_bitmaps_dir; // --bitmaps: generated bitmaps folder
    std::optional<fs::path> output;         // render -o
    std::optional<fs::path> panel_cfg;      // --panel-cfg: a panel configuration to preview
    std::optional<int> window;              // --window: its window number, else its first
    RenderOptions render;                   // render --scale, --night
    std::vector<std::string> rest;          // everything else, for the command
};

// Moves the caller's index onto the value, so the parsing loop steps past it. The value is taken
// as it stands, even if it looks like an option.
std::string take_value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
    return args[++i];
}

double parse_scale(const std::string& text) {
    const double s = parse_number(text);
    // Written as a negated range so that a value that is not a number, which fails both
    // comparisons, is refused too.
    if (!(s > 0.0 && s <= max_render_scale))
        throw UsageError("--scale takes a number above 0 and at most 8, not '" + text + "'");
    return s;
}

int parse_window(const std::string& text) {
    const double n = parse_number(text);
    // The range test comes first and also refuses a value that is not a number. The floor test
    // then refuses fractions such as 2.5, so the cast below loses nothing.
    if (!(n >= 0.0 && n <= 99.0) || n != std::floor(n))
        throw UsageError("--window takes a window number 0 to 99, not '" + text + "'");
    return static_cast<int>(n);
}

// Starts at 1 because args[0] is the command name. Whatever is not recognised goes to `rest` in
// its original order, since script steps are applied in the order given. With `render` false, -o,
// --scale and --night also land there and are left to the command to judge.
Options parse_options(const std::vector<std::string>& args, bool render) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--module")
            o.module = take_value(args, i);
        else if (a == "--bitmaps")
            o.bitmaps = take_value(args, i);
        else if (a == "--panel-cfg")
            o.panel_cfg = take_value(args, i);
        else if (a == "--window")
            o.window = parse_window(take_value(args, i));
        else if (render && (a == "-o" || a == "--output"))
            o.output = take_value(args, i);
        else if (render && a == "--scale")
            o.render.scale = parse_scale(take_value(args, i));
        else if (render && a == "--night")
            o.render.night = true;
        else
            o.rest.push_back(a);
    }
    return o;
}

// Checks the module before Wine is started, so that a wrong path or a file without the "MZ"
// signature is reported in plain words instead of as a failure of the Windows host.
void check_readable(const fs::path& module) {
    std::ifstream in(module, std::ios::binary);
    char mz[2] = {0, 0};
    if (!in || !in.read(mz, 2) || fs::is_directory(module))
        throw UsageError("cannot read module " + module.string());
    if (mz[0] != 'M' || mz[1] != 'Z')
        throw UsageError(module.string() + " is not a Windows library");
}

// Runs the Windows host on the real module; its output on success, else a HostError.
std::string through_wine(const fs::path& module, std::vector<std::string> args) {
    check_readable(module);
    const fs::path exe = find_windows_host(module);
    // Goes in front of the command name, so the Windows host is called as `--module PATH eval
    // ...`, the form that command_first rearranges.
    args.insert(args.begin(), {"--module", windows_path(module)});
    const WineResult r = run_windows_host(exe, args);
    if (r.status == 0) return r.output;
    std::string why = last_line(r.errors);
    // run_cli puts this same prefix on what it prints, so leaving it here would show it twice.
    if (why.starts_with("orvane-panel: ")) why.erase(0, std::string_view("orvane-panel: ").size());
    // Status 2 is what run_cli returns for bad input, so it is passed on as a usage error. Other
    // failures name the host and its status.
    if (r.status == 2) throw UsageError(why.empty() ? "the Windows host refused the input" : why);
    throw HostError(std::string(windows_host_name) + " failed (status " + std::to_string(r.status) +
                    ")" + (why.empty() ? "" : ": " + why));
}

// The linked module. Its bitmaps are read only when a gauge is placed or drawn, so
// listing the gauges needs no bitmaps folder.
std::unique_ptr<Module> linked(const Options& o, bool needs_bitmaps = true) {
    if (needs_bitmaps && !fs::is_directory(o.bitmaps))
        throw UsageError("no bitmaps folder " + o.bitmaps.string() + " (see --bitmaps)");
    return load_linked_module(o.bitmaps);
}

// A picture is written only under a name that says it is one.
void check_png_name(const fs::path& output) {
    // The extension is lowered before the comparison, so .PNG passes as well. The cast to unsigned
    // char is needed because tolower is undefined for negative values.
    std::string extension = output.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension != ".png")
        throw UsageError("render writes PNG pictures: the output name must end in .png, not '" +
                         output.filename().string() + "'");
}

nlohmann::ordered_json eval_doc(const Options& o) {
    // Parsed before the choice of module, so a script that the parser rejects by throwing stops
    // here and Wine is never started. On the Wine path the raw arguments are sent on, not this
    // parsed request.
    const EvalRequest request = parse_eval_args(o.rest, nullptr);
    if (!o.module) {
        auto module = linked(o);
        return run_eval(*module, request);
    }
    std::vector<std::string> args = {"eval"};
    args.insert(args.end(), o.rest.begin(), o.rest.end());
    return nlohmann::ordered_json::parse(through_wine(*o.module, args));
}

// A fresh folder under the system's temporary folder, removed when it goes.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // mkdtemp replaces the six X's in place, so it needs a writable string that already ends
        // in them.
        std::string name = (fs::temp_directory_path() / "orvane-bitmaps-XXXXXX").string();
        // Throwing here means the destructor does not run, so nothing is removed when no folder
        // was made.
        if (::mkdtemp(name.data()) == nullptr) throw HostError("cannot make a temporary folder");
        path = name;
    }
    ~TempFolder() {
        // Removal errors are dropped because a destructor that throws, perhaps while another error
        // is unwinding, would end the program.
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// A panel configuration's window, previewed: the report of every gauge of the module,
// laid out as the configuration says. Its problems go to `err`, one line each.
struct PanelPreview {
    nlohmann::ordered_json doc; // panel_view_doc
    bool clean = true;          // no problem was found
};

PanelPreview panel_preview(const Options& o, std::ostream& err) {
    // Script options may come along, but a leading word that is not an option would be a gauge
    // name, and the configuration already chooses the gauges.
    if (!o.rest.empty() && !o.rest.front().starts_with("--"))
        throw UsageError("--panel-cfg names the gauges itself, not '" + o.rest.front() + "'");
    const PanelConfig cfg = read_panel_config(*o.panel_cfg);
    if (cfg.windows.empty()) throw UsageError(o.panel_cfg->string() + " has no [WindowNN] section");
    const PanelWindow* window = o.window ? cfg.window(*o.window) : &cfg.windows.front();
    // Only a requested number can be missing here, because the list is known not to be empty; that
    // makes reading `*o.window` valid. Numbers below 10 get a zero, so 7 is reported as
    // [Window07].
    if (window == nullptr)
        throw UsageError(o.panel_cfg->string() + " has no [Window" + (*o.window < 10 ? "0" : "") +
                         std::to_string(*o.window) + "] section");
    // A copy is changed so that the caller's options stay as given. The added --panel makes the
    // report cover every gauge, and panel_view_doc then lays them out for the window.
    Options all = o;
    all.rest.insert(all.rest.begin(), "--panel");
    const std::string module_name = o.module ? o.module->stem().string() : "Orvane";
    PanelPreview preview{panel_view_doc(cfg, *window, eval_doc(all), module_name), true};
    // Problems do not stop the preview: each is printed and clears `clean`, which render and eval
    // turn into exit status 1.
    for (const auto& p : preview.doc["problems"]) {
        err << "orvane-panel: " << o.panel_cfg->string() << ":" << p["line"].get<int>() << ": "
            << p["message"].get<std::string>() << "\n";
        preview.clean = false;
    }
    return preview;
}

// The output name is checked before any evaluation, so a bad name costs no module run. A preview
// or a plain evaluation then supplies the document, the bitmaps folder is settled, and the drawn
// surface is written and released. The output path is printed only after the picture has been
// written.
int render(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.output) throw UsageError("render needs -o FILE.png");
    check_png_name(*o.output);
    std::optional<PanelPreview> preview;
    if (o.panel_cfg) preview = panel_preview(o, err);
    const nlohmann::ordered_json doc = preview ? preview->doc : eval_doc(o);
    // Declared outside the branch so that the folder lasts until drawing is over: bitmaps are
    // loaded from it on demand, when the renderer asks.
    std::optional<TempFolder> dumped;
    fs::path folder = o.bitmaps;
    // With a real module its own bitmaps are dumped and drawn, and the --bitmaps folder is not
    // used.
    if (o.module) {
        dumped.emplace();
        through_wine(*o.module, {"bitmaps", windows_path(dumped->path)});
        folder = dumped->path;
    }
    // Failed loads are kept as empty entries, so a missing bitmap is looked for once. A map also
    // keeps its elements in place as others are added, so pointers already given to the renderer
    // stay valid.
    std::map<UINT32, std::optional<Bitmap>> cache;
    const BitmapLoader load = folder_bitmaps(folder);
    Renderer renderer([&](UINT32 id) -> const Bitmap* {
        auto found = cache.find(id);
        if (found == cache.end()) found = cache.emplace(id, load(id)).first;
        return found->second ? &*found->second : nullptr;
    });
    cairo_surface_t* surface = nullptr;
    if (preview) {
        surface = render_panel_view(renderer, doc, o.render);
    } else {
        const auto frames = gauge_frames_from_json(doc);
        // A "gauges" key marks a report of the whole panel; without it the document describes one
        // gauge, taken as the first frame.
        surface = doc.contains("gauges") ? renderer.render_panel(frames, o.render)
                                         : renderer.render_gauge(frames.front(), o.render);
    }
    // The surface is a plain cairo handle that nothing frees by itself, so it is destroyed on both
    // the failing and the normal path.
    try {
        write_png(surface, *o.output);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
    out << o.output->string() << "\n";
    // The picture exists even when status 1 is returned; the status only says that the
    // configuration had problems.
    return preview && !preview->clean ? 1 : 0;
}

// The arguments with leading --module and --bitmaps options moved behind the command
// name, so that `orvane-panel --module F eval ...` reads as `eval --module F ...`.
std::vector<std::string> command_first(const std::vector<std::string>& args) {
    // Steps over option and value pairs. With `--module F eval G` it stops at 2, and the result is
    // `eval --module F G`.
    std::size_t i = 0;
    while (i + 1 < args.size() && (args[i] == "--module" || args[i] == "--bitmaps")) i += 2;
    // Nothing to move, or no command behind the options. In the second case the option itself is
    // left in the command's place and is later refused as unknown.
    if (i == 0 || i >= args.size()) return args;
    std::vector<std::string> out{args[i]};
    out.insert(out.end(), args.begin(), args.begin() + static_cast<std::ptrdiff_t>(i));
    out.insert(out.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
    return out;
}

bool is_help(const std::string& arg) { return arg == "--help" || arg == "-h"; }

// Whether a command's own arguments ask for help. Option values are skipped, so that
// nothing given as a value is read as the option.
bool wants_help(const std::vector<std::string>& args) {
    // Options that take a value, whichever command they belong to. A new one must be added here as
    // well, or a value of -h given to it would bring up the help.
    static const std::set<std::string> valued = {"--set",    "--click",     "--lights", "--cycles",
                                                 "--module", "--bitmaps",   "-o",       "--output",
                                                 "--scale",  "--panel-cfg", "--window", "--format"};
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (is_help(args[i])) return true;
        // Steps over the value, so `render -o -h` names an output and does not ask for help.
        if (valued.contains(args[i])) ++i;
    }
    return false;
}

// Expects at least one argument, which run_cli makes sure of. The order of the tests matters:
// version and help are answered before options are parsed, so `render --help` works without an
// output name, and the special forms of list and eval come before their general ones.
int command(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args = command_first(given);
    const std::string& name = args[0];
    if (name == "--version") {
        out << "orvane-panel " ORVANE_VERSION_TEXT "\n";
        return 0;
    }
    if (is_help(name) || name == "help") {
        out << usage_text();
        return 0;
    }
    // An empty help text is how command_help says that it does not know the name.
    if (wants_help(args)) {
        const std::string text = command_help(name);
        if (text.empty())
            throw UsageError("unknown command '" + name + "' (list, vars, eval, render)");
        out << text;
        return 0;
    }
    // Parsed apart from the others because only render takes the picture options.
    if (name == "render") return render(parse_options(args, true), out, err);
    const Options o = parse_options(args, false);
    if (name == "vars") {
        if (!o.rest.empty())
            throw UsageError("vars takes no arguments, not '" + o.rest.front() + "'");
        out << vars_text();
        return 0;
    }
    // Must come before the plain list below, which refuses every leftover argument, --json
    // included.
    if (name == "list" && o.rest.size() == 1 && o.rest[0] == "--json") {
        if (o.module)
            out << through_wine(*o.module, {"list", "--json"});
        else
            out << list_json(*linked(o, false)).dump() << "\n";
        return 0;
    }
    if (name == "describe") {
        if (!o.module) {
            out << describe_text(*linked(o), o.rest);
            return 0;
        }
        std::vector<std::string> wine_args = {"describe"};
        wine_args.insert(wine_args.end(), o.rest.begin(), o.rest.end());
        out << through_wine(*o.module, wine_args);
        return 0;
    }
    if (name == "list") {
        if (!o.rest.empty())
            throw UsageError("list takes no arguments, not '" + o.rest.front() + "'");
        if (o.module)
            out << through_wine(*o.module, {"list"});
        else
            out << list_text(*linked(o, false));
        return 0;
    }
    // Must come before the plain eval, which would ignore the configuration.
    if (name == "eval" && o.panel_cfg) {
        const PanelPreview preview = panel_preview(o, err);
        out << report_text(preview.doc);
        return preview.clean ? 0 : 1;
    }
    if (name == "eval") {
        out << report_text(eval_doc(o));
        return 0;
    }
    throw UsageError("unknown command '" + name + "' (list, vars, eval, render, describe)");
}

} // namespace

namespace {

// The help is kept in pieces so that shared parts are written once: usage_text joins this one with
// the script and module parts, and command_help builds each command's text from the pieces it
// needs.
constexpr const char* commands_help =
    "usage: orvane-panel COMMAND [options]     (orvane-panel COMMAND --help: one command)\n"
    "  list [--json]                the module's gauges: index, name, width, elements\n"
    "  describe [GAUGE] [--format json|md]\n"
    "                               the gauge reference: elements, bitmaps, values\n"
    "                               read, clicks and what they send, help ids\n"
    "  vars                         the variables --set accepts, by token and name\n"
    "  eval GAUGE|--panel [script]  run panel cycles and print the placements as JSON\n"
    "  render GAUGE|--panel [script] -o FILE.png [--scale S] [--night]\n"
    "  eval|render --panel-cfg PATH [--window N] [script]\n"
    "                               a panel configuration's window (default its\n"
    "                               first), every gauge at its place and size;\n"
    "                               exit 1 when a line of it could not be read\n"
    "  --version                    the release's version\n";

constexpr const char* eval_help =
    "usage: orvane-panel eval GAUGE|--panel [script] [--module PATH]\n"
    "  opens the gauge (or every gauge), runs the script and the panel cycles, and prints\n"
    "  the report as JSON, one element, variable or call a line\n";

constexpr const char* render_usage =
    "usage: orvane-panel render GAUGE|--panel [script] -o FILE.png [--scale S] [--night]\n"
    "  runs the script and the cycles as eval does, then draws the gauge (or the panel)\n"
    "  as the last cycle placed it\n";

constexpr const char* panel_cfg_help =
    "panel configuration (instead of GAUGE|--panel):\n"
    "  --panel-cfg PATH    a simulator panel.cfg: its window drawn with every gauge at its\n"
    "                      place and size; a line that cannot be read is named, skipped,\n"
    "                      and makes the exit status 1\n"
    "  --window N          which [WindowNN] (default the first)\n";

// Shared by the general usage and by the help of eval and render, so a change to the script
// options shows in all three.
constexpr const char* script_help =
    "script (applied in the order given, then the cycles run):\n"
    "  --set TOKEN=VALUE   set a variable, by token number or name\n"
    "  --lights on|off     the panel lights (variable 10)\n"
    "  --click X,Y         a left click at face pixel X,Y (one gauge only)\n"
    "  --cycles N          panel cycles to run, default 1\n";

constexpr const char* render_help =
    "picture:\n"
    "  -o, --output FILE   the PNG to write; its name must end in .png\n"
    "  --scale S           pixels per face pixel, above 0 and at most 8 (default 1)\n"
    "  --night             night light: unlit elements at a quarter of their colour\n";

// A function and not a constant like its neighbours, because the default folder's name is joined
// in when it is called.
std::string module_help() {
    return "module:\n"
           "  --module PATH       use this Orvane.gau, run by orvane-panel-win.exe under wine\n"
           "  --bitmaps DIR       bitmaps of the linked module (default " +
           std::string(default_bitmaps_dir) + ")\n";
}

} // namespace

std::string usage_text() { return std::string(commands_help) + script_help + module_help(); }

// Returns an empty string for a name it does not know, and command turns that into an error. A new
// command needs a branch here for its --help to work.
std::string command_help(const std::string& name) {
    if (name == "list")
        return "usage: orvane-panel list [--module PATH]\n"
               "  the module's gauges by slot: index, name, width in mm, elements\n" +
               module_help();
    if (name == "vars")
        return "usage: orvane-panel vars\n"
               "  the variables --set accepts: token, name and unit\n";
    if (name == "describe")
        return "usage: orvane-panel describe [GAUGE] [--format json|md] [--module PATH]\n"
               "  the gauge reference read from the module: elements and bitmaps, the values\n"
               "  each gauge reads, its click areas and what each click sends, help ids\n" +
               module_help();
    if (name == "eval")
        return std::string(eval_help) + panel_cfg_help + script_help + module_help();
    if (name == "render")
        return std::string(render_usage) + panel_cfg_help + script_help + render_help +
               module_help();
    return {};
}

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Must be tested first, since command reads args[0] without looking.
    if (args.empty()) {
        err << "orvane-panel: no command (list, vars, eval, render; --help for more)\n";
        return 2;
    }
    try {
        return command(args, out, err);
    } catch (const HostError& e) {
        err << "orvane-panel: " << e.what() << "\n";
        return 2;
    } catch (const nlohmann::ordered_json::exception& e) {
        err << "orvane-panel: unreadable report from the Windows host: " << e.what() << "\n";
        return 1;
    }
}

} // namespace orvane::host
