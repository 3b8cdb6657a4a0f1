// Orvane panel host: the PANELS services, the panel cycle and clicks, on one loaded module.
//
// USAGE
//   VariableStore vars; vars.set(VAR_AIRSPEED, 100);
//   PanelHost host(*module, vars);          // the one active host of the process
//   GAUGEHDR* g = host.find_gauge("Airspeed");
//   host.open(g);                            // query, install, initialize, generate
//   std::vector<Placement> frame = host.run_cycle(g);
//   ClickResult c = host.click(g, {120, 230});
// The module's service calls reach the active host through static trampolines: only one
// PanelHost may exist at a time.
#ifndef ORVANE_HOST_PANEL_HOST_H
#define ORVANE_HOST_PANEL_HOST_H

#include <optional>
#include <string>
#include <vector>

#include "host/module.h"
#include "host/placement.h"
#include "host/variables.h"

namespace orvane::host {

// One call of an element-list service, as logged.
struct ServiceCall {
    std::string service; // "query", "install", ...
    std::string gauge;   // name of the gauge that owns the element ("" if none)
    UINT32 bitmap = 0;   // the element's bitmap id
    UINT32 value = 0;    // the extra value of install and generate, else 0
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

// One element of a gauge's tree in drawing order.
struct TreeEntry {
    ELEMENT_HEADER* element; // the record
    UINT32 depth;            // 0 for the top element
};

// The element tree in drawing order: each element, then its next list depth first.
std::vector<TreeEntry> element_tree(const GAUGEHDR& gauge);

class PanelHost {
  public:
    PanelHost(Module& module, VariableStore& vars);
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;
    ~PanelHost();

    GAUGEHDR* find_gauge(std::string_view name) const;
    std::size_t gauge_index(const GAUGEHDR* gauge) const;
    PIXPOINT gauge_size(const GAUGEHDR* gauge);
    void open(GAUGEHDR* gauge);
    std::vector<Placement> run_cycle(GAUGEHDR* gauge);
    ClickResult click(GAUGEHDR* gauge, PIXPOINT point);
    std::optional<std::string> tooltip_text(GAUGEHDR* gauge, const MOUSERECT& record,
                                            std::string* error);

    VariableStore& vars() { return vars_; }
    Module& module() { return module_; }
    const std::vector<KeyEventCall>& key_events() const { return key_events_; }
    const std::vector<ServiceCall>& service_calls() const { return service_calls_; }
    std::size_t lookups() const { return lookups_; }
    const Bitmap& bitmap(UINT32 id);

  private:
    static void FSAPI lookup_var_service(MODULE_VAR* var);
    static UINT32 FSAPI trigger_key_event_service(UINT32 event, UINT32 value);
    template <int service> static UINT32 FSAPI list_service(ELEMENT_HEADER* element);
    template <int service>
    static UINT32 FSAPI list_service_value(ELEMENT_HEADER* element, UINT32 value);
    void log_service(int service, const ELEMENT_HEADER* element, UINT32 value);

    static PanelHost* active_;               // the host the trampolines reach
    Module& module_;                         // the loaded module
    VariableStore& vars_;                    // the simulator's variables
    PANELS panels_{};                        // the service table given to the module
    std::vector<KeyEventCall> key_events_;   // every key event, in order
    std::vector<ServiceCall> service_calls_; // every element-list call, in order
    std::size_t lookups_ = 0;                // lookup_var calls by the module
};

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_HOST_H
