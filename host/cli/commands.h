// Orvane panel host: the one table of commands. It drives orvane-panel's dispatch and help
// texts and orvane-panel-win.exe's dispatch, and runs the commands both programs share.
//
// USAGE
//   const Command* c = find_command("eval");            // null for an unknown name
//   if (c && c->run) out << c->run(args, load);         // args after the command's name
//   if (c && c->edit) ...                               // an edit of host/panel/edits.def
//   usage_text(), command_help("render"), command_names(Program::windows)
// `load` gives the module the command works on (the linked one, or Orvane.gau itself);
// it is called only by commands that read the module.
#ifndef ORVANE_HOST_COMMANDS_H
#define ORVANE_HOST_COMMANDS_H

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/module.h"
#include "host/panel/edits.h"

#ifndef ORVANE_BITMAPS_DIR_DEFAULT
#define ORVANE_BITMAPS_DIR_DEFAULT "bitmaps"
#endif

namespace orvane::host {

// How long the Windows host may run before it is stopped (--time-limit).
inline constexpr unsigned default_time_limit_s = 300;
inline constexpr unsigned max_time_limit_s = 86400;

// The generated bitmaps the linked module is drawn from, unless --bitmaps says otherwise.
inline constexpr const char* default_bitmaps_dir = ORVANE_BITMAPS_DIR_DEFAULT;

// The module a command works on, loaded when it is needed.
using ModuleLoader = std::function<std::unique_ptr<Module>()>;

// Which program runs a command.
enum class Program { native, windows };

struct Command {
    std::string_view name;     // as typed
    std::string_view overview; // its lines in orvane-panel --help; empty: not listed
    std::string (*help)();     // what `orvane-panel NAME --help` prints
    bool native;               // orvane-panel runs it
    bool windows;              // orvane-panel-win.exe runs it, on the real module
    bool reads_module;         // it works on the module (through Wine with --module)
    bool needs_bitmaps;        // the linked module's bitmaps folder must exist for it
    // The text the command prints, the same in both programs; null for an edit and where
    // each program does its own work (render, adopt, bitmaps). Throws UsageError on bad
    // arguments.
    std::string (*run)(const std::vector<std::string>& args, const ModuleLoader& load) = nullptr;
    // An edit of a panel.cfg, as its row of host/panel/edits.def says: orvane-panel makes
    // it (host/cli/cli_edit.h).
    const EditRow* edit = nullptr;
};

std::span<const Command> commands();
const Command* find_command(std::string_view name);

// "list, describe, vars, eval, render": the names `program` runs, in table order.
std::string command_names(Program program);

// orvane-panel --help, and one command's --help (empty for a name it does not run).
std::string usage_text();
std::string command_help(std::string_view name);

} // namespace orvane::host

#endif // ORVANE_HOST_COMMANDS_H
