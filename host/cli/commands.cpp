// Orvane panel host: the commands, their help texts, and the module commands both programs run.
#include "host/cli/commands.h"

#include <cstddef>

#include "host/cli/describe.h"
#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/drawing/picture_bounds.h"
#include "host/panel/panel_config.h"

#ifndef ORVANE_VERSION_TEXT
// A build that defines ORVANE_VERSION_TEXT keeps its own value, and this one stands in otherwise.
// The value has to be a string literal, because run_version joins it to its neighbours by placing
// them side by side, which a number or a variable would not allow.
#define ORVANE_VERSION_TEXT "unversioned"
#endif

namespace orvane::host {

namespace {

// What a run killed beyond its handlers' reach (SIGKILL) leaves, and who clears it.
constexpr const char* leftovers_help =
    "Temporary files and folders carry the process id of the run that made them: a run\n"
    "killed by SIGKILL may leave .orvane-PID-XXXXXX beside an output it was writing, or a\n"
    "folder in the temporary folder; the next run that writes there removes those of this\n"
    "user whose process is gone.\n";

// usage_text starts with this head and appends the overview of each table row straight after it,
// so it has to end in a newline.
constexpr const char* usage_head =
    "usage: orvane-panel COMMAND [options]     (orvane-panel COMMAND --help: one command)\n";

// Shared by eval_help and render_command_help, which both take a panel configuration. The count of
// listed problems is read from max_listed_problems, so the text follows the constant when it
// changes. Adjacent literals are joined by the compiler first; the + signs are needed only around
// the computed number.
std::string panel_cfg_help() {
    return "panel configuration (instead of GAUGE|--panel):\n"
           "  --panel-cfg PATH    a simulator panel.cfg (an [fltsim] alias is followed): its\n"
           "                      window drawn with every gauge at its place and size; each line\n"
           "                      the simulator reads differently is named on standard error,\n"
           "                      'file:line: note|warning|error: message'; an error makes the\n"
           "                      exit status 1 (a note: a gauge reaching past its window's\n"
           "                      edge, drawn clipped; a warning: one wholly outside it); past\n"
           "                      the first " +
           std::to_string(max_listed_problems) +
           " they are counted on one last line\n"
           "  --window N|vcNN     which [WindowNN] (N, 01 or window01; default the first) or\n"
           "                      [VCockpitNN] (vc01, vc1 or vcockpit01; default the first in a\n"
           "                      file of virtual cockpits alone)\n"
           "  --gauges DIR        the simulator's Gauges folder, searched after the panel's own\n"
           "                      folder for other makers' gauges (NAME.gau, .dll, .cab or a\n"
           "                      folder NAME); given more than once, searched in that order.\n"
           "                      Their faces are drawn from their own bitmaps, without running\n"
           "                      any of their code, and a line with x,y only takes their own\n"
           "                      size; a gauge whose files cannot be read stays a labelled\n"
           "                      box, with a note that says why\n";
}

// Used by eval_help, render_command_help and the general usage_text, so a change of wording here
// shows in all three. The upper limits for cycles and steps come from max_cycles and
// max_script_steps, while the default of 1 cycle is plain text and has to be kept in step by hand.
std::string script_help() {
    return "script (applied in the order given, then the cycles run):\n"
           "  --set TOKEN=VALUE   set a variable, by token number or name\n"
           "  --lights on|off     the panel lights (variable 10)\n"
           "  --click X,Y         a left click at face pixel X,Y (one gauge only)\n"
           "  --cycles N          panel cycles to run, 1 to " +
           std::to_string(max_cycles) +
           " (default 1)\n"
           "  at most " +
           std::to_string(max_script_steps) +
           " --set, --lights and --click steps; the report counts each element's\n"
           "  service calls with the cycles they came in, so it does not grow with --cycles\n";
}

// Covers the picture options alone; render_command_help below is the whole help of the render
// command and puts this block after the script options. The limits are taken from their constants,
// but the "98 million" is written out, so a change of max_render_scale_whole or of the size of the
// whole panel needs that figure worked out again.
std::string render_help() {
    return "picture:\n"
           "  -o, --output FILE   the PNG to write; its name must end in .png. - is standard\n"
           "                      output; a device or FIFO is written into, a link followed\n"
           "                      (not one of another user in a world-writable sticky folder);\n"
           "                      a read-only file, or one whose owner cannot be kept, is refused\n"
           "  --scale S           pixels per face pixel, " +
           scale_range_text() +
           " (default 1)\n"
           "  --night             night light: unlit elements at a quarter of their colour\n"
           "  --mark-areas        outline the click areas on which the face draws no knob (one\n"
           "                      gauge; the areas read from the linked module's records)\n"
           "  a picture has at most " +
           std::to_string(max_render_pixels) + " pixels and " + std::to_string(max_render_side) +
           " a side (the whole panel at\n"
           "  --scale " +
           std::to_string(max_render_scale_whole) +
           " has 98 million); a panel configuration's window draws at most\n"
           "  " +
           std::to_string(max_drawn_pixels) +
           " pixels: its own and each gauge's box at the scale, added up, a gauge\n"
           "  counting at least " +
           std::to_string(min_gauge_pixels) + "\n";
}

// Appended to the help of list, describe, eval and render, and to the end of usage_text. It closes
// with leftovers_help, so a text that ends with this block must not add that paragraph a second
// time. The edits do not use this block and get the same paragraph through edit_file_help.
std::string module_help() {
    return "module:\n"
           "  --module PATH       use this Orvane.gau, run by orvane-panel-win.exe under wine\n"
           "  --time-limit S      seconds orvane-panel-win.exe may run before it is stopped,\n"
           "                      1 to " +
           std::to_string(max_time_limit_s) + " (default " + std::to_string(default_time_limit_s) +
           ")\n"
           "  --bitmaps DIR       bitmaps of the linked module (default " +
           std::string(default_bitmaps_dir) +
           ")\n"
           "  orvane-panel-win.exe is the one beside orvane-panel, else under\n"
           "  $ORVANE_WIN32_DIR/host, else in the build's Windows folder; never one beside the\n"
           "  module. In a Wine prefix with no Wine server running, orvane-panel starts the\n"
           "  server and Wine's services first, and stops them if it is ended meanwhile.\n"
           "  render --module dumps the module's bitmaps into orvane-bitmaps-PID-XXXXXX in the\n"
           "  temporary folder (PID: the run's process id).\n" +
           leftovers_help;
}

// Its own usage lines come first and the shared module block last, the pattern that describe, eval
// and render follow too.
std::string list_help() {
    return "usage: orvane-panel list [--module PATH]\n"
           "  the module's gauges by slot: index, name, width in mm, elements\n" +
           module_help();
}

std::string describe_help() {
    return "usage: orvane-panel describe [GAUGE] [--format json|md] [--module PATH]\n"
           "  the gauge reference read from the module: elements and bitmaps, the values\n"
           "  each gauge reads, its click areas and what each click sends, help ids\n" +
           module_help();
}

// Leaves out module_help, since records reads the file without running it and the time limit, wine
// and bitmap options of that block do not apply. Here --module is a required argument, where list
// and eval show it as optional.
std::string records_help() {
    return "usage: orvane-panel records --module FILE [--json]\n"
           "  reads a gauge module file's records without loading or running it: the PE\n"
           "  image (sections, relocations, bitmap resources), the Linkage record and its\n"
           "  gauge table, each gauge's header, element tree and mouse list, each field\n"
           "  with its offset (@+N), and the offsets of the host services its code calls\n"
           "  through ImportTable. Any maker's 32-bit gauge module; --json: one JSON\n"
           "  document of the same\n";
}

std::string vars_help() {
    return "usage: orvane-panel vars\n"
           "  the variables --set accepts: token, name and unit\n";
}

// The blocks follow the order of the usage line: what to open, the script, then the module
// options. The panel configuration block comes first because it replaces GAUGE|--panel.
std::string eval_help() {
    return std::string("usage: orvane-panel eval GAUGE|--panel [script] [--module PATH]\n"
                       "  opens the gauge (or every gauge), runs the script and the panel "
                       "cycles, and prints\n"
                       "  the report as JSON, one element, variable or call a line\n") +
           panel_cfg_help() + script_help() + module_help();
}

// The same blocks as eval_help with render_help put in before the module options, as render runs
// the same script and cycles and then draws.
std::string render_command_help() {
    return std::string(
               "usage: orvane-panel render GAUGE|--panel [script] -o FILE.png [--scale S] "
               "[--night] [--mark-areas]\n"
               "  runs the script and the cycles as eval does, then draws the gauge (or the "
               "panel)\n"
               "  as the last cycle placed it\n") +
           panel_cfg_help() + script_help() + render_help() + module_help();
}

// The edits' help: the file's options, then what a killed run leaves.
const std::string edit_file_help =
    std::string(
        "  --panel-cfg PATH    the panel.cfg to change; it is rewritten in place, through a\n"
        "                      temporary file beside it, with its owner and permissions\n"
        "  --window N|vcNN     which [WindowNN] (N, 01 or window01) or [VCockpitNN] (vc01);\n"
        "                      default the first window, else the first virtual cockpit\n"
        "  -o, --output OUT    write the result to OUT instead, and leave PATH as it was (- for\n"
        "                      standard output, the lines written then on standard error)\n"
        "  --backup            before the file is replaced, keep its bytes as PATH.orig beside\n"
        "                      it; only the first time: an existing PATH.orig is never\n"
        "                      overwritten, so it stays the file as it was before any edit\n"
        "Only the lines the edit concerns change; every other byte (comments, blank lines,\n"
        "line ends, encoding, other modules' lines) stays as it was. Each line written is\n"
        "printed as PATH:LINE: text; a line written that still holds something that cannot be\n"
        "read is named, and makes the exit status 1.\n") +
    leftovers_help;

// An edit's help: its row's words, then those every edit shares.
template <std::size_t N> std::string edit_help() {
    // N is the number of a row in host/panel/edits.def and indexes edit_rows. As a template
    // argument it makes each edit's help a plain function without parameters, the same form as
    // list_help, so the table can store it in the same field. edit_file_help is a std::string
    // built at start-up, so this may run only after static initialisation, not from another
    // global's constructor.
    return std::string(edit_rows[N].help) + edit_file_help;
}

// adopt is not a row of edits.def, so edit_help cannot build its text and it is written out here.
// It ends with the same edit_file_help as the edits, so the shared file options are described in
// one place.
std::string adopt_help() {
    return std::string(
               "usage: orvane-panel adopt --panel-cfg PATH [--window N|vcNN] [--json]\n"
               "       orvane-panel adopt --panel-cfg PATH [--window N|vcNN] [-o OUT] "
               "[--keep-shape] all|gaugeNN...\n"
               "  Adopt Orvane: without gauge keys, lists each gauge line of the window\n"
               "  whose name suggests an Orvane gauge (\"...!Airspeed\", \"RPM Indicator\"),\n"
               "  and each Orvane line naming a gauge Orvane has not (misspelt), with the\n"
               "  swap and the line's box, one a line (--json: as the page reads them);\n"
               "  with keys (or all), makes those swaps as `replace` does, as one edit.\n"
               "  No gauge is offered to a switch, light, radio, radar or tape, nor VOR1\n"
               "  to a second receiver's indicator, nor a face to a box more than twice\n"
               "  as wide or as tall as the face.\n"
               "  --keep-shape   each swap made whose box is not the face's shape takes\n"
               "                 the largest box of that shape centred in the old one\n") +
           edit_file_help;
}

// command_help gives nothing for names that start with a dash, so this text is reached through the
// table row's help field and not by that function.
std::string version_help() { return "usage: orvane-panel --version\n  the release's version\n"; }

// Belongs to the one row that is marked for the Windows program and not for the native one, which
// is why command_help returns an empty text for it.
std::string bitmaps_help() {
    return "usage: orvane-panel-win.exe --module PATH bitmaps FOLDER\n"
           "  the module's bitmap resources as NNNN.bmp files in FOLDER\n";
}

// args holds what follows the command name, not the name itself: for "vars x" it is just "x". Only
// the first extra argument is reported, passed through echoed before it goes into the message.
void no_arguments(std::string_view name, const std::vector<std::string>& args) {
    if (!args.empty())
        throw UsageError(std::string(name) + " takes no arguments, not '" + echoed(args.front()) +
                         "'");
}

std::string run_list(const std::vector<std::string>& args, const ModuleLoader& load) {
    // --json counts only when it is the sole argument. With anything beside it the call goes on to
    // no_arguments and ends in a UsageError.
    if (args.size() == 1 && args[0] == "--json") return gauge_list_json(*load());
    // Checked before load is called, so a mistyped command line fails without the cost of loading
    // the module.
    no_arguments("list", args);
    return list_text(*load());
}

std::string run_describe(const std::vector<std::string>& args, const ModuleLoader& load) {
    // load runs before describe_text is entered, so here the module is loaded first and the
    // arguments are looked at afterwards, the reverse of run_list and run_eval_command.
    return describe_text(*load(), args);
}

// The loader is left unnamed because the variables are listed without a module, in line with the
// row's false for reads_module. The parameter stays so that the routine has the signature the
// table's run field expects.
std::string run_vars(const std::vector<std::string>& args, const ModuleLoader&) {
    no_arguments("vars", args);
    return vars_text();
}

std::string run_eval_command(const std::vector<std::string>& args, const ModuleLoader& load) {
    // Parsing comes first, so that arguments it rejects are reported before the module is loaded.
    const EvalRequest request = parse_eval_args(args, nullptr);
    // Held in a local so that the module stays alive while run_eval works on it and until the
    // report text has been made.
    auto module = load();
    return report_text(run_eval(*module, request));
}

std::string run_version(const std::vector<std::string>& args, const ModuleLoader&) {
    no_arguments("--version", args);
    // Three literals become one at compile time. With the fallback value the output is
    // "orvane-panel unversioned" and a newline.
    return "orvane-panel " ORVANE_VERSION_TEXT "\n";
}

// ORDER: as orvane-panel --help lists them.
constexpr Command table[] = {
    {"list", "  list [--json]                the module's gauges: index, name, width, elements\n",
     list_help, true, true, true, false, run_list},
    {"describe",
     "  describe [GAUGE] [--format json|md]\n"
     "                               the gauge reference: elements, bitmaps, values\n"
     "                               read, clicks and what they send, help ids\n",
     describe_help, true, true, true, true, run_describe},
    {"records",
     "  records --module FILE [--json] a module file's records, read without loading it\n",
     records_help, true, false, false, false, nullptr},
    {"vars", "  vars                         the variables --set accepts, by token and name\n",
     vars_help, true, true, false, false, run_vars},
    {"eval", "  eval GAUGE|--panel [script]  run panel cycles and print the placements as JSON\n",
     eval_help, true, true, true, true, run_eval_command},
    {"render",
     "  render GAUGE|--panel [script] -o FILE.png [--scale S] [--night]\n"
     "  eval|render --panel-cfg PATH [--window N|vcNN] [script]\n"
     "                               a panel configuration's window (default its\n"
     "                               first), every gauge at its place and size;\n"
     "                               exit 1 when a problem changes what is drawn\n",
     render_command_help, true, false, true, true, nullptr},
// The edits, one row each of host/panel/edits.def.
#define ORVANE_EDIT(number, ID, word_, routine, args, least, words, overview_, help_, example,     \
                    page)                                                                          \
    {.name = word_,                                                                                \
     .overview = overview_,                                                                        \
     .help = edit_help<number>,                                                                    \
     .native = true,                                                                               \
     .windows = false,                                                                             \
     .reads_module = false,                                                                        \
     .needs_bitmaps = false,                                                                       \
     .edit = &edit_rows[number]},
#include "host/panel/edits.def"
    {"adopt",
     "  adopt --panel-cfg PATH [--window N] [--json | [--keep-shape] all|gaugeNN...]\n"
     "                               Adopt Orvane: list (or make) the swaps of other\n"
     "                               makers' gauges for Orvane's\n",
     adopt_help, true, false, false, false, nullptr},
    {"--version", "  --version                    the release's version\n", version_help, true,
     false, false, false, run_version},
    {"bitmaps", "", bitmaps_help, false, true, true, false, nullptr},
};

// Every row runs: by its routine in both programs, as an edit, or by the program's own code
// for it (render, records, adopt and bitmaps, each found by its name).
consteval bool every_row_runs() {
    // Runs in the compiler over the whole table, the rows generated from edits.def included, and
    // stops at the first row that fails.
    for (const Command& c : table) {
        // The rows whose run and edit are both null on purpose. Adding a name here only satisfies
        // the check: the program concerned must also handle that name itself, which the compiler
        // cannot verify.
        const bool own =
            c.name == "render" || c.name == "records" || c.name == "adopt" || c.name == "bitmaps";
        // Each bool counts as 0 or 1, and exactly one of the three has to hold. vars gives 1 + 0 +
        // 0, an edit 0 + 1 + 0 and render 0 + 0 + 1. A new row with a null routine and no name
        // above gives 0, and a render row that was also given a routine would give 2; both stop
        // the build.
        if ((c.run != nullptr) + (c.edit != nullptr) + own != 1) return false;
    }
    return true;
}
static_assert(every_row_runs(), "a command without a routine, or with two");

} // namespace

// The span points into the constant table, so it stays valid for the whole run and shows the rows
// in help order.
std::span<const Command> commands() { return table; }

// Finds a row by its exact name, whichever program it belongs to: "bitmaps" and "--version" are
// found as well, so a caller has to look at native or windows before running what it gets. The
// pointer is into the constant table and must not be freed; an unknown name gives nullptr.
const Command* find_command(std::string_view name) {
    for (const Command& c : table) {
        // The first match wins, so names have to be unique: a second row of the same name would
        // never be reached, and every_row_runs does not look for that.
        if (c.name == name) return &c;
    }
    return nullptr;
}

// Builds a comma-separated list in table order. For the Windows program it comes to "list,
// describe, vars, eval, bitmaps".
std::string command_names(Program program) {
    std::string out;
    for (const Command& c : table) {
        const bool runs = program == Program::native ? c.native : c.windows;
        // Names with a leading dash, such as --version, are options in form and are kept out of
        // the list of commands.
        if (!runs || c.name.starts_with("-")) continue;
        // The separator goes in front of each name but the first, so nothing has to be trimmed
        // from the end.
        out += (out.empty() ? "" : ", ") + std::string(c.name);
    }
    return out;
}

std::string usage_text() {
    std::string out = usage_head;
    // No newline is added between rows, so each overview must bring its own. The empty overview of
    // bitmaps keeps that row out of the text without a test for it.
    for (const Command& c : table) out += c.overview;
    return out + script_help() + module_help();
}

// An empty result means there is no help to show: the name is unknown, does not run in the native
// program, or starts with a dash. The caller has to test for that, as nothing is thrown.
std::string command_help(std::string_view name) {
    const Command* c = find_command(name);
    // The null test has to stand first, since the two tests after it read through the pointer.
    if (c == nullptr || !c->native || c->name.starts_with("-")) return {};
    return c->help();
}

} // namespace orvane::host
