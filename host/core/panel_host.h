// Orvane panel host: the PANELS services, the panel cycle and clicks, on one loaded module.
//
// USAGE
//   VariableStore vars; vars.set(VAR_AIRSPEED, 100);
//   PanelHost host(*module, vars);          // the one active host of the process
//   GAUGEHDR* g = module->find_gauge("Airspeed");
//   host.open(g);                            // query, install, initialize, generate
//   std::vector<Placement> frame = host.run_cycle(g);
//   ClickResult c = host.click(g, {120, 230});
// The module's service calls reach the active host through static trampolines: only one
// PanelHost may exist at a time.
#ifndef ORVANE_HOST_PANEL_HOST_H
#define ORVANE_HOST_PANEL_HOST_H

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "host/core/module.h"
#include "host/core/report.h"
#include "host/core/variables.h"

namespace orvane::host {

class PanelHost {
  public:
    PanelHost(Module& module, VariableStore& vars);
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;
    ~PanelHost();

    void open(GAUGEHDR* gauge);
    std::vector<Placement> run_cycle(GAUGEHDR* gauge);
    ClickResult click(GAUGEHDR* gauge, PIXPOINT point);
    std::optional<std::string> tooltip_text(GAUGEHDR* gauge, const MOUSERECT& record,
                                            std::string* error);

    VariableStore& vars() { return vars_; }
    Module& module() { return module_; }
    const std::vector<KeyEventCall>& key_events() const { return key_events_; }
    // Every element-list call so far, counted, in the order each was first made.
    const std::vector<ServiceCall>& service_calls() const { return service_calls_; }
    std::size_t lookups() const { return lookups_; }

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
    std::vector<ServiceCall> service_calls_; // every element-list call, counted
    std::map<std::tuple<std::string, std::string, UINT32, UINT32>, std::size_t>
        service_index_;              // (service, gauge, bitmap, value) -> entry
    std::size_t cycle_ = 0;          // cycles run since the gauge was opened
    std::size_t opened_entries_ = 0; // service_calls_ entries when it was opened
    std::size_t lookups_ = 0;        // lookup_var calls by the module
};

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_HOST_H
