// Orvane panel host: the eval script (inputs, clicks, lights, cycles) and its run, shared
// by the native program, the Windows program and the page.
//
// USAGE
//   EvalRequest r = parse_eval_args(args, &rest);  // throws UsageError on bad input
//   parse_eval_args(eval_words(r), nullptr)         // the same request again
//   EvalReport report = run_eval(module, r);       // one gauge, or every gauge with --panel
//   report.gauges[0].elements[1].angle_deg
// Steps run in the order given (--set, --lights, --click), then --cycles panel cycles
// (default 1); the report shows the elements as the last cycle placed them.
#ifndef ORVANE_HOST_EVAL_H
#define ORVANE_HOST_EVAL_H

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/module.h"
#include "host/core/report.h"

namespace orvane::host {

// One step of a script.
struct ScriptStep {
    enum Kind { set, click } kind = set; // what the step does
    UINT32 token = 0;                    // set: the variable
    double value = 0.0;                  // set: its value
    PIXPOINT point{};                    // click: face pixels
};

struct EvalRequest {
    std::string gauge;             // gauge name; empty with `panel`
    bool panel = false;            // every gauge of the table
    std::vector<ScriptStep> steps; // in the order given
    unsigned cycles = 1;           // panel cycles after the steps
};

// Bounds of a script: the work it asks for grows with each.
inline constexpr unsigned max_cycles = 1000000;        // --cycles
inline constexpr std::size_t max_script_steps = 10000; // --set, --lights and --click together

// Reads eval options from `args`; arguments it does not know go to `rest` when given
// (a caller's own options), else they are a UsageError.
EvalRequest parse_eval_args(std::span<const std::string> args, std::vector<std::string>* rest);

// The script alone, for a caller that names the gauges itself (`chooser`, "--panel-cfg"): a
// request to run every gauge. A gauge name, --panel or a click among the words is a
// UsageError naming the chooser.
EvalRequest parse_panel_script(std::span<const std::string> args, std::string_view chooser);

// The words parse_eval_args reads back as `request` (a gauge or --panel, each step as --set
// or --click, --cycles): how a request goes to the Windows host.
std::vector<std::string> eval_words(const EvalRequest& request);

// Parsers of single option values; throw UsageError.
unsigned parse_cycles(std::string_view text);
UINT32 parse_token(std::string_view text);
double parse_number(std::string_view text);
PIXPOINT parse_point(std::string_view text);

// A number filling all of `text` (as --set reads it), or nullopt.
std::optional<double> read_number(std::string_view text);

EvalReport run_eval(Module& module, const EvalRequest& request);

// The page's hover: the area under a point of one gauge after a script, read without
// calling any routine.
struct HoverRequest {
    std::vector<std::string> args; // eval arguments: one gauge and its script
    PIXPOINT point{};              // face pixels
};

struct HoverResult {
    PIXPOINT point{};                   // face pixels
    bool clickable = false;             // a child area lies under the point
    UINT32 help_id = 0;                 // help id of the area under the point
    std::optional<std::string> tooltip; // its tooltip text
    std::string tooltip_error;          // why a tooltip format was refused
};

HoverResult run_hover(Module& module, const HoverRequest& request);

// Text of `list` and `vars`.
std::string list_text(Module& module);
std::string vars_text();

} // namespace orvane::host

#endif // ORVANE_HOST_EVAL_H
