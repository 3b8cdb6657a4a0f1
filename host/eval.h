// Orvane panel host: the eval script (inputs, clicks, lights, cycles), its run and its
// JSON report; shared by the native program and the Windows program.
//
// USAGE
//   EvalRequest r = parse_eval_args(args, &rest);  // throws UsageError on bad input
//   nlohmann::ordered_json doc = run_eval(module, r);      // one gauge, or {"gauges": [...]}
//   Placement p = placement_from_json(doc["elements"][1]);
// Steps run in the order given (--set, --lights, --click), then --cycles panel cycles
// (default 1); the report shows the elements as the last cycle placed them.
#ifndef ORVANE_HOST_EVAL_H
#define ORVANE_HOST_EVAL_H

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "host/module.h"
#include "host/placement.h"

namespace orvane::host {

// Bad command-line input: one line, exit status 2.
struct UsageError : HostError {
    using HostError::HostError;
};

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

inline constexpr unsigned max_cycles = 1000000;

// Reads eval options from `args`; arguments it does not know go to `rest` when given
// (a caller's own options), else they are a UsageError.
EvalRequest parse_eval_args(std::span<const std::string> args, std::vector<std::string>* rest);

// Parsers of single option values; throw UsageError.
UINT32 parse_token(std::string_view text);
double parse_number(std::string_view text);
PIXPOINT parse_point(std::string_view text);

nlohmann::ordered_json run_eval(Module& module, const EvalRequest& request);

nlohmann::ordered_json placement_json(const Placement& p);
Placement placement_from_json(const nlohmann::ordered_json& j);

// Text of `list` and `vars`.
std::string list_text(Module& module);
std::string vars_text();

// A report as printed: one key a line for the document and for each gauge's report in it
// (one gauge or a panel alike), each element, variable or call on a line of its own.
std::string report_text(const nlohmann::ordered_json& doc);

// Names of element kinds as reports print them.
std::string kind_name(UINT32 kind);

// "0x1000"
std::string hex_id(UINT32 id);

} // namespace orvane::host

#endif // ORVANE_HOST_EVAL_H
