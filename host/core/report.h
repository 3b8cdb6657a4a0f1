// Orvane panel host: what an eval run found, as typed values: each gauge's placements, key
// events, clicks, variables and element-list service calls. The renderer, the panel view
// and the JSON form (host/cli/json_form.h) all read it.
//
// USAGE
//   EvalReport r = run_eval(module, request);        // host/core/eval.h
//   for (const GaugeReport& g : r.gauges) draw(g.elements);
//   r.panel: every gauge of the table was run ({"gauges": [...]} when printed)
// Values are kept as the module returned them; the printed form decides their digits.
#ifndef ORVANE_HOST_REPORT_H
#define ORVANE_HOST_REPORT_H

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dial/placement.h"
#include "frame/host_interface.h"

namespace orvane::host {

using dial::ElementValues;
using dial::Placement;
using dial::Point;

// The calls of one element-list service on one element with one value, counted: the host
// keeps one entry per distinct call, so that a report grows with the gauges and not with
// the cycles run.
struct ServiceCall {
    std::string service;         // "query", "install", ...; "more" for the calls past
                                 // max_service_entries (bitmap and value 0)
    std::string gauge;           // name of the gauge that owns the element ("" if none)
    UINT32 bitmap = 0;           // the element's bitmap id
    UINT32 value = 0;            // the extra value of install and generate, else 0
    std::size_t calls = 1;       // how many times it was made
    std::size_t first_cycle = 0; // the first cycle it came in (0: opening, script steps)
    std::size_t last_cycle = 0;  // the last
};

// Distinct calls a gauge's report keeps apart; its further distinct calls are counted
// together in one closing entry whose service is "more".
inline constexpr std::size_t max_service_entries = 64;

// The calls of one service-table slot that the host does not serve (it answers 0), by the
// slot's offset in the table of a 32-bit module.
struct UnservedCall {
    UINT32 offset = 0;     // bytes from the table's start, 0x94 for +0x94
    std::size_t calls = 0; // how many times it was called
};

// One key event the module sent.
struct KeyEventCall {
    UINT32 event = 0;     // event id
    UINT32 value = 0;     // the event's value
    bool applied = false; // the key-event table knows it
};

// What one click found and did.
struct ClickResult {
    PIXPOINT point{};                   // face pixels
    bool hit_child = false;             // a child took the click
    std::size_t child_record = 0;       // its place in the mouse list
    bool routine_called = false;        // its routine ran
    UINT32 help_id = 0;                 // help id of the area under the point
    std::optional<std::string> tooltip; // tooltip text of that area, as shown before the click
    std::string tooltip_error;          // why a tooltip format was refused
};

// One simulator variable after the run.
struct VariableValue {
    UINT32 token = 0;  // its token
    std::string name;  // its name in the token table
    double value = 0.; // its value
};

// One gauge, opened, scripted and cycled.
struct GaugeReport {
    std::string gauge{};                    // the gauge's name
    UINT32 index = 0;                       // its slot in the gauge table
    UINT32 width_mm = 0;                    // its size_x_mm
    PIXPOINT size{};                        // its face, pixels
    unsigned cycles = 0;                    // panel cycles run
    std::vector<Placement> elements{};      // as the last cycle placed them, drawing order
    std::vector<KeyEventCall> key_events{}; // sent while this gauge ran
    std::vector<ClickResult> clicks{};      // one per --click, in order
    std::vector<VariableValue> variables{}; // every variable afterwards, token order
    std::vector<ServiceCall> services{};    // element-list calls while this gauge ran
    std::vector<UnservedCall> unserved{};   // unserved slots called meanwhile, by offset
};

// One eval run: one gauge, or the whole table.
struct EvalReport {
    bool panel = false;              // every gauge of the table, in slot order
    std::vector<GaugeReport> gauges; // one entry unless `panel`
};

// Names of element kinds as reports print them, and back (nullopt for another text).
std::string kind_name(UINT32 kind);
std::optional<UINT32> kind_from_name(std::string_view name);

// "0x1000"
std::string hex_id(UINT32 id);

// A service-table offset as the record layout writes it: "0xA4", "0x00"; and back (nullopt for
// another text).
std::string service_offset_name(UINT32 offset);
std::optional<UINT32> service_offset_from_name(std::string_view name);

} // namespace orvane::host

#endif // ORVANE_HOST_REPORT_H
