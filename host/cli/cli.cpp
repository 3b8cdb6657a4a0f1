// Orvane panel host: the orvane-panel commands on the linked module or, with --module,
// on Orvane.gau run by orvane-panel-win.exe under Wine.
#include "host/cli/cli.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "host/cli/cli_edit.h"
#include "host/cli/describe.h"
#include "host/cli/file_replace.h"
#include "host/cli/json_form.h"
#include "host/cli/on_signal.h"
#include "host/cli/records_command.h"
#include "host/cli/wine.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/core/text.h"
#include "host/drawing/area_marks.h"
#include "host/drawing/render.h"
#include "host/foreign/foreign_gauges.h"
#include "host/loading/loading.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_json.h"
#include "host/panel/panel_view.h"

namespace orvane::host {

namespace {

// Writes the picture as a PNG to `path` (an output as file_replace.h writes one), encoded
// while it is written. HostError, also for a surface Cairo could not make (out of memory).
void write_png(cairo_surface_t* surface, const std::filesystem::path& path) {
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        throw HostError("cannot draw " + echoed(path.string()) + ": " +
                        cairo_status_to_string(cairo_surface_status(surface)));
    write_output(path, [surface](int fd) -> std::string {
        std::string failed; // why the descriptor refused a piece
        const std::string why = encode_png(surface, [&](std::string_view piece) {
            failed = write_all(fd, piece);
            return failed.empty();
        });
        return failed.empty() ? why : failed;
    });
}

namespace fs = std::filesystem;

// Options every command takes, and those only render takes.
struct Options {
    std::optional<fs::path> module;               // --module: the real Orvane.gau
    fs::path bitmaps = default_bitmaps_dir;       // --bitmaps: generated bitmaps folder
    std::optional<fs::path> output;               // render -o
    std::optional<fs::path> panel_cfg;            // --panel-cfg: a panel configuration to preview
    std::optional<PanelSectionId> window;         // --window: its window or virtual cockpit
    std::vector<fs::path> gauges;                 // --gauges: the simulator's Gauges folders
    unsigned time_limit_s = default_time_limit_s; // --time-limit: for the Windows host
    RenderOptions render;                         // render --scale, --night
    bool mark_areas = false;                      // render --mark-areas: outline undrawn knobs
    std::vector<std::string> rest;                // everything else, for the command
};

std::string take_value(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError(echoed(args[i]) + " needs a value");
    return args[++i];
}

double parse_scale(const std::string& text) {
    const std::optional<double> s = read_number(text);
    const std::string given = ", not '" + echoed(text) + "'";
    if (!s || std::isnan(*s))
        throw UsageError("--scale takes a number " + scale_range_text() + given);
    if (*s < min_render_scale)
        throw UsageError("--scale must be at least " + number_text(min_render_scale) + given);
    if (*s > max_render_scale)
        throw UsageError("--scale must be at most " + number_text(max_render_scale) + given);
    return *s;
}

// "1", "01" or "window01": [Window01]; "vc01", "vc1" or "vcockpit01": [VCockpit01].
PanelSectionId parse_window(const std::string& text) {
    std::string t = lower_text(text);
    PanelSectionId id{PanelSectionId::window, 0};
    for (const auto& [prefix, kind] :
         {std::pair{"vcockpit", PanelSectionId::vcockpit},
          std::pair{"vc", PanelSectionId::vcockpit}, std::pair{"window", PanelSectionId::window}}) {
        if (t.starts_with(prefix)) {
            t.erase(0, std::string_view(prefix).size());
            id.kind = kind;
            break;
        }
    }
    const bool digits = !t.empty() && t.size() <= 2 && std::all_of(t.begin(), t.end(), [](char c) {
        return c >= '0' && c <= '9';
    });
    if (!digits || !parse_whole(t, id.number))
        throw UsageError("--window takes a window number 0 to 99 or a virtual cockpit vc01 to "
                         "vc99, not '" +
                         echoed(text) + "'");
    return id;
}

unsigned parse_time_limit(const std::string& text) {
    unsigned n = 0;
    if (!parse_whole(text, n) || n < 1 || n > max_time_limit_s)
        throw UsageError("--time-limit takes whole seconds 1 to " +
                         std::to_string(max_time_limit_s) + ", not '" + echoed(text) + "'");
    return n;
}

// Whether `option` is render's own (elsewhere it is an unknown word for the command).
bool once_render_only(std::string_view option) {
    return option == "-o" || option == "--output" || option == "--scale" || option == "--night" ||
           option == "--mark-areas";
}

Options parse_options(const std::vector<std::string>& args, bool render) {
    Options o;
    std::set<std::string> given; // the options that take one value or are switches
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        static const std::set<std::string> once = {
            "--module", "--bitmaps", "--panel-cfg", "--window", "--time-limit",
            "-o",       "--output",  "--scale",     "--night",  "--mark-areas"};
        const bool ours = once.contains(a) && (render || !once_render_only(a));
        if (ours && !given.insert(a == "--output" ? "-o" : a).second)
            throw UsageError(echoed(a) + " is given twice; give it once");
        if (a == "--module")
            o.module = take_value(args, i);
        else if (a == "--bitmaps")
            o.bitmaps = take_value(args, i);
        else if (a == "--panel-cfg")
            o.panel_cfg = take_value(args, i);
        else if (a == "--window")
            o.window = parse_window(take_value(args, i));
        else if (a == "--gauges")
            o.gauges.push_back(take_value(args, i));
        else if (a == "--time-limit")
            o.time_limit_s = parse_time_limit(take_value(args, i));
        else if (render && (a == "-o" || a == "--output"))
            o.output = take_value(args, i);
        else if (render && a == "--scale")
            o.render.scale = parse_scale(take_value(args, i));
        else if (render && a == "--night")
            o.render.night = true;
        else if (render && a == "--mark-areas")
            o.mark_areas = true;
        else
            o.rest.push_back(a);
    }
    if (o.window && !o.panel_cfg)
        throw UsageError("--window needs --panel-cfg: it picks a window of the configuration");
    if (!o.gauges.empty() && !o.panel_cfg)
        throw UsageError("--gauges needs --panel-cfg: other makers' gauges are looked up there");
    for (const fs::path& dir : o.gauges) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec))
            throw UsageError("--gauges " + echoed(dir.string()) + " is not a folder");
    }
    return o;
}

// Refuses, before Wine starts, a module that cannot be read or is no 32-bit DLL.
// A FIFO, a device, a socket or a folder is refused before a byte is read (and before the
// time limit's clock starts, so a FIFO nobody writes would hold the program for good).
void check_readable(const fs::path& module) {
    const int fd = ::open(module.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw UsageError(
            (errno == ENOENT || errno == ENOTDIR ? "cannot find module " : "cannot read module ") +
            echoed(module.string()));
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    std::vector<std::uint8_t> head(module_head_bytes);
    ssize_t got = regular ? ::read(fd, head.data(), head.size()) : 0;
    ::close(fd);
    if (!regular) {
        const char* kind = S_ISDIR(st.st_mode)                          ? "a folder"
                           : S_ISFIFO(st.st_mode)                       ? "a FIFO"
                           : S_ISSOCK(st.st_mode)                       ? "a socket"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                        : "not a regular file";
        throw UsageError(echoed(module.string()) + " is " + kind + ", not a module file");
    }
    if (got < 0) throw UsageError("cannot read module " + echoed(module.string()));
    head.resize(static_cast<std::size_t>(got));
    const std::string problem = module_file_problem(head);
    if (!problem.empty()) throw UsageError(echoed(module.string()) + " " + problem);
}

// `text` with the Windows host's name for `module` (its Z: path) put back as typed.
std::string as_typed(std::string text, const std::string& windows, const fs::path& module) {
    const std::string shown = echoed(windows);
    for (const std::string& name : {windows, shown}) {
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + 1))
            text.replace(at, name.size(), echoed(module.string()));
    }
    return text;
}

// The line of a fault in the module's code that the Windows host read past (what it read
// before the fault is printed or drawn, then this line, and the status is 1).
std::string module_fault_seen;

// Runs the Windows host on the real module; its output on success, else a HostError.
// `folder`, when given, is passed after the arguments as Wine names it.
std::string through_wine(const fs::path& module, std::vector<std::string> args,
                         unsigned time_limit_s, const fs::path* folder = nullptr) {
    check_readable(module);
    // Every message names the helper run, by its path.
    const fs::path helper_file = find_windows_host();
    const std::string helper = echoed(helper_file.string());
    const WinePath exe(helper_file);
    const WinePath wine_module(module);
    std::optional<WinePath> wine_folder;
    if (folder != nullptr) {
        wine_folder.emplace(*folder);
        args.push_back(wine_folder->windows());
    }
    args.insert(args.begin(), {"--module", wine_module.windows()});
    const WineResult r = run_windows_host(exe.unix(), args, time_limit_s);
    const auto typed = [&](const std::string& text) {
        return as_typed(text, wine_module.windows(), module);
    };
    const std::string doing = r.stage;
    const std::string on = " on module " + echoed(module.string());
    const std::string where = doing.empty() ? "" : " while " + typed(doing);
    // Wine's loader, or the module, met an exception nothing handled: Wine's word of it
    // ended the wait.
    if (!r.crash.empty())
        throw HostError(helper + " crashed" + on + where + ": " + typed(echoed(r.crash)));
    if (r.timed_out) {
        const std::string stuck = doing.empty() ? stuck_server(exe.unix()) : std::string();
        if (r.never_started)
            throw HostError(helper + " stopped after " + std::to_string(wine_start_s()) + " s" +
                            on + ": Wine did not start it" + (stuck.empty() ? "" : "; " + stuck));
        throw HostError(helper + " stopped after " + std::to_string(time_limit_s) +
                        " s (--time-limit)" + on + ": it was still " +
                        (doing.empty() ? "starting" : typed(doing)) +
                        (stuck.empty() ? "" : "; " + stuck));
    }
    // The Windows host's own line, where it wrote one: Wine may add lines of its own after it.
    std::string why = typed(r.said.empty() ? last_line(without_stages(r.errors)) : r.said);
    if (why.starts_with("orvane-panel: ")) why.erase(0, std::string_view("orvane-panel: ").size());
    if (r.signal != 0)
        throw HostError(helper + " was ended by signal " + std::to_string(r.signal) + " (" +
                        echoed(strsignal(r.signal)) + ")" + on + where);
    // Every command of the Windows host prints something when it succeeds: nothing at all
    // means it was ended from outside (Wine reports such an end as success).
    if (r.status == 0 && r.output.empty())
        throw HostError(helper + " ended without a result" + on + where +
                        ": it was interrupted or ended from outside");
    if (r.status == 0) return r.output;
    if (r.status == 2) throw UsageError(why.empty() ? "the Windows host refused the input" : why);
    if (r.status == module_fault_status && !why.empty()) {
        if (r.output.empty()) throw HostError(why);
        if (module_fault_seen.empty()) module_fault_seen = why;
        return r.output;
    }
    // Wine that could not start says nothing and announces no step.
    if (doing.empty() && why.empty()) {
        const std::string limit = wine_start_limit();
        throw HostError("Wine could not start " + helper + " (status " + std::to_string(r.status) +
                        ")" + (limit.empty() ? std::string(" and gave no reason") : ": " + limit));
    }
    throw HostError(helper + " failed (status " + std::to_string(r.status) + ")" + on + where +
                    (why.empty() ? "" : ": " + why));
}

// The linked module. Its bitmaps are read only when a gauge is placed or drawn, so
// listing the gauges needs no bitmaps folder.
std::unique_ptr<Module> linked(const Options& o, bool needs_bitmaps = true) {
    if (needs_bitmaps && !fs::is_directory(o.bitmaps))
        throw UsageError("no bitmaps folder " + echoed(o.bitmaps.string()) + " (see --bitmaps)");
    return load_linked_module(o.bitmaps);
}

// A picture is written only under a name that says it is one, or into standard output, a
// device or a FIFO, which hold no file to lose; never to a terminal.
void check_png_name(const fs::path& output) {
    if (is_standard_output(output)) {
        if (::isatty(STDOUT_FILENO))
            throw UsageError("render -o - writes a PNG picture, not to a terminal (redirect it)");
        return;
    }
    struct stat st {};
    if (::stat(output.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return;
    if (!same_text(output.extension().string(), ".png"))
        throw UsageError("render writes PNG pictures: the output name must end in .png, not '" +
                         echoed(output.filename().string()) + "'");
}

// The linked module, loaded the first time it is asked for and kept for the run, so that
// each of its bitmaps is read and decoded once.
struct LinkedModule {
    const Options& options;         // --bitmaps
    std::unique_ptr<Module> module; // loaded once
    Module& operator()() {
        if (!module) module = linked(options);
        return *module;
    }
};

// The eval report of `request`: run here on the linked module, or by the Windows host on the
// request's words and read back.
EvalReport eval_report(const Options& o, LinkedModule& linked_module, const EvalRequest& request) {
    if (!o.module) return run_eval(linked_module(), request);
    std::vector<std::string> args = {"eval"};
    for (std::string& word : eval_words(request)) args.push_back(std::move(word));
    return report_from_text(through_wine(*o.module, args, o.time_limit_s));
}

// A fresh folder under the system's temporary folder, removed when it goes, and by a signal
// that ends the program.
struct TempFolder {
    fs::path path;
    UndoneOnSignal removed{UndoneOnSignal::folder,
                           temporary_pattern(fs::temp_directory_path(), "orvane-bitmaps")};
    TempFolder() {
        // What runs killed beyond any handler's reach (SIGKILL) left goes first.
        clear_leftovers(fs::temp_directory_path(), "orvane-bitmaps", LeftoverKind::bitmaps);
        if (::mkdtemp(removed.path_buffer()) == nullptr)
            throw HostError("cannot make a temporary folder");
        path = removed.path_buffer();
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

// A panel configuration's window, previewed: the report of every gauge of the module,
// laid out as the configuration says.
struct PanelPreview {
    PanelView view;    // the window and its gauges
    std::string file;  // the configuration read, as its problems name it
    bool clean = true; // no problem concerns what was drawn
};

PanelPreview panel_preview(const Options& o, LinkedModule& linked_module) {
    // The script, read once: every gauge of the module runs it.
    const EvalRequest request = parse_panel_script(o.rest, "--panel-cfg");
    const PanelConfig cfg = read_panel_config(*o.panel_cfg);
    // A file of [VCockpitNN] sections alone is a panel: its first one is shown.
    if (cfg.windows.empty() && cfg.vcockpits.empty()) {
        // The first error of the whole file is most often why: a header the reader could
        // not take, a byte-order mark before it, line ends it does not know.
        const auto why = std::find_if(cfg.problems.begin(), cfg.problems.end(), [](const auto& p) {
            return p.severity == PanelProblem::error;
        });
        throw UsageError(echoed(o.panel_cfg->string()) +
                         " has no [WindowNN] or [VCockpitNN] section" +
                         (why == cfg.problems.end()
                              ? ""
                              : " (line " + std::to_string(why->line) + ": " + why->message + ")"));
    }
    std::optional<SectionRef> section;
    const bool vc = o.window && o.window->kind == PanelSectionId::vcockpit;
    if (o.window) section = vc ? SectionRef::vc(o.window->number) : SectionRef(o.window->number);
    const std::string module_name = o.module ? o.module->stem().string() : "Orvane";
    // Other makers' gauges, from their own files: the panel folder first, then each --gauges.
    std::vector<SearchFolder> folders = {{&disk_files(), cfg.folder}};
    for (const fs::path& dir : o.gauges) folders.push_back({&disk_files(), dir});
    ForeignGauges foreign(std::move(folders));
    // With no Gauges folder given, a module that is not in the panel folder is one of the
    // simulator's own or another maker's elsewhere: a box, without a note.
    const OtherFaces others = [&](std::string_view module,
                                  std::string_view gauge) -> const OtherFace* {
        if (o.gauges.empty() && !foreign.module_file(module)) return nullptr;
        return &foreign.face(module, gauge);
    };
    SectionPreview shown = preview_section(
        cfg, section, [&] { return eval_report(o, linked_module, request); }, module_name, others);
    if (!shown.view)
        throw UsageError(echoed(o.panel_cfg->string()) + " has no [" +
                         (vc ? "VCockpit" : "Window") + (o.window->number < 10 ? "0" : "") +
                         std::to_string(o.window->number) + "] section");
    return {*std::move(shown.view), cfg.file, true};
}

// The preview's problems on `err`: one line a problem, "file:line: warning|error: message",
// then the count of those not listed; errors change the status.
void report_problems(PanelPreview& preview, std::ostream& err) {
    for (const PanelProblem& p : preview.view.problems) {
        err << message_line(problem_line(p)) << "\n";
        if (p.severity == PanelProblem::error) preview.clean = false;
    }
    const PanelProblemCount& unlisted = preview.view.unlisted;
    if (unlisted.total() != 0) err << message_line(unlisted_line(preview.file, unlisted)) << "\n";
    if (unlisted.errors != 0) preview.clean = false;
}

// Refuses a panel configuration's window whose picture would pass max_render_pixels, or
// max_render_side either way, or whose gauges would draw more than max_drawn_pixels.
void check_picture_size(const PanelView& view, const RenderOptions& options) {
    const double w = std::ceil(static_cast<double>(view.window.width) * options.scale);
    const double h = std::ceil(static_cast<double>(view.window.height) * options.scale);
    if (const std::string refusal = picture_size_refusal(w, h); !refusal.empty())
        throw UsageError(refusal + " (a smaller --scale, or size_mm)");
    const double drawn = drawn_pixels(view, options.scale);
    if (drawn > static_cast<double>(max_drawn_pixels))
        throw UsageError("the window and its " + std::to_string(view.gauges.size()) +
                         " gauges would draw " + std::to_string(std::llround(drawn)) +
                         " pixels, more than the " + std::to_string(max_drawn_pixels) +
                         " a render may draw (a smaller --scale, or fewer or smaller gauges)");
}

int render(const Options& o, std::ostream& out, std::ostream& err) {
    if (!o.output) throw UsageError("render needs -o FILE.png");
    check_png_name(*o.output);
    LinkedModule linked_module{o, nullptr};
    std::optional<PanelPreview> preview;
    std::optional<EvalReport> report;
    if (o.panel_cfg)
        preview = panel_preview(o, linked_module);
    else
        report = eval_report(o, linked_module, parse_eval_args(o.rest, nullptr));
    // The click areas to outline are the module's records, the same in either build: they
    // are read from the linked module.
    std::vector<PIXBOX> boxes;
    if (o.mark_areas) {
        if (preview || report->panel)
            throw UsageError("--mark-areas outlines the areas of one gauge, not of a panel");
        boxes = undrawn_knobs(linked_module(), report->gauges.front().gauge);
    }
    // The bitmaps drawn: the linked module's, already read for the report, or the Windows
    // module's resources, dumped to a folder and each read from there once.
    if (preview) {
        check_picture_size(preview->view, o.render);
        report_problems(*preview, err);
    }
    std::optional<TempFolder> dumped;
    std::map<UINT32, std::optional<Bitmap>> dumped_bitmaps;
    BitmapLoader dump_loader;
    if (o.module) {
        dumped.emplace();
        through_wine(*o.module, {"bitmaps"}, o.time_limit_s, &dumped->path);
        dump_loader = folder_bitmaps(dumped->path);
    }
    Renderer renderer([&](UINT32 id) -> const Bitmap* {
        if (!o.module) return linked_module().bitmap(id);
        auto found = dumped_bitmaps.find(id);
        if (found == dumped_bitmaps.end())
            found = dumped_bitmaps.emplace(id, dump_loader(id)).first;
        return found->second ? &*found->second : nullptr;
    });
    cairo_surface_t* surface = nullptr;
    if (preview)
        surface = render_panel_view(renderer, preview->view, o.render);
    else if (report->panel)
        surface = renderer.render_panel(report->gauges, o.render);
    else
        surface = renderer.render_gauge(report->gauges.front(), o.render);
    if (o.mark_areas) mark_areas(surface, boxes, o.render.scale);
    try {
        write_png(surface, *o.output);
    } catch (...) {
        cairo_surface_destroy(surface);
        throw;
    }
    cairo_surface_destroy(surface);
    if (!is_standard_output(*o.output)) out << o.output->string() << "\n";
    return preview && !preview->clean ? 1 : 0;
}

// The arguments with leading --module and --bitmaps options moved behind the command
// name, so that `orvane-panel --module F eval ...` reads as `eval --module F ...`.
std::vector<std::string> command_first(const std::vector<std::string>& args) {
    std::size_t i = 0;
    while (i + 1 < args.size() &&
           (args[i] == "--module" || args[i] == "--bitmaps" || args[i] == "--time-limit"))
        i += 2;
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
    static const std::set<std::string> valued = {
        "--set",    "--click", "--lights",    "--cycles", "--module", "--bitmaps",   "-o",
        "--output", "--scale", "--panel-cfg", "--window", "--format", "--time-limit"};
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (is_help(args[i])) return true;
        if (valued.contains(args[i])) ++i;
    }
    return false;
}

// A command of the table on the real module, by the Windows host; its output to print.
std::string windows_command(const Options& o, std::string_view name) {
    std::vector<std::string> args = {std::string(name)};
    args.insert(args.end(), o.rest.begin(), o.rest.end());
    if (name != "eval") return through_wine(*o.module, args, o.time_limit_s);
    // The report is read back, so that a broken one is named rather than printed.
    parse_eval_args(o.rest, nullptr);
    return report_text(report_from_text(through_wine(*o.module, args, o.time_limit_s)));
}

int command(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    const std::vector<std::string> args = command_first(given);
    const std::string& name = args[0];
    if (is_help(name) || name == "help") {
        out << usage_text();
        return 0;
    }
    const Command* c = find_command(name);
    if (c == nullptr || !c->native)
        throw UsageError("unknown command '" + echoed(name) + "' (" +
                         command_names(Program::native) + ")");
    if (c->name != "--version" && wants_help(args)) {
        out << command_help(name);
        return 0;
    }
    if (const auto status = run_edit_command(args, out, err)) return *status;
    if (name == "records") {
        out << records_command({args.begin() + 1, args.end()});
        return 0;
    }
    if (name == "render") return render(parse_options(args, true), out, err);
    const Options o = parse_options(args, false);
    if (name == "eval" && o.panel_cfg) {
        LinkedModule linked_module{o, nullptr};
        PanelPreview preview = panel_preview(o, linked_module);
        report_problems(preview, err);
        write_panel_view(out, preview.view);
        return preview.clean ? 0 : 1;
    }
    if (o.module && c->windows && c->reads_module) {
        out << windows_command(o, name);
        return 0;
    }
    out << c->run(o.rest, [&o, c] { return linked(o, c->needs_bitmaps); });
    return 0;
}

} // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "orvane-panel: no command (" << command_names(Program::native)
            << "; --help for more)\n";
        return 2;
    }
    try {
        const int status = command(args, out, err);
        if (module_fault_seen.empty()) return status;
        out.flush();
        err << "orvane-panel: " << message_line(module_fault_seen) << "\n";
        return std::max(status, 1);
    } catch (const ReportError& e) {
        err << "orvane-panel: unreadable report from the Windows host: " << failure_line(e) << "\n";
        return 2;
    } catch (const std::exception& e) {
        // The host's own errors, and every other failure: memory, files, the library.
        err << "orvane-panel: " << failure_line(e) << "\n";
        return 2;
    }
}

} // namespace orvane::host
