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
// PanelHost may exist at a time. The service table has an answer in every slot: lookup,
// key events and the element-list services as the panel needs them, the named-variable
// services over a small store, and every other slot answering 0 and counted by offset.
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

// The variables a module keeps under names of its own, through the named-variable
// services: a name gives an id, the same one each time, and the id reads and writes a
// FLOAT64 (0 until written). Bounded: at most max_names names of at most max_name_bytes
// bytes each; a name past either bound, or none, gets no id (-1).
class NamedVariables {
  public:
    static constexpr std::size_t max_names = 256;
    static constexpr std::size_t max_name_bytes = 255;

    // The id of `name` (registered on first use), or -1. `name` is read up to its null or
    // one byte past the bound, never further.
    NAMED_VAR_ID id(const char* name);
    // The value under `id`; 0 for an id the store never gave.
    double get(NAMED_VAR_ID id) const;
    // Stores `value` under `id`; false (and nothing stored) for an id the store never gave.
    bool set(NAMED_VAR_ID id, double value);
    std::size_t size() const { return entries_.size(); }
    const std::string& name(NAMED_VAR_ID id) const;

  private:
    struct Entry {
        std::string name;
        double value = 0.0;
    };
    std::vector<Entry> entries_; // id n is entries_[n - 1]
};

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
    // Calls of the slots the host does not serve so far, by offset, ascending.
    std::vector<UnservedCall> unserved_calls() const;
    NamedVariables& named_variables() { return named_; }
    // The service table the module was given.
    const PANELS& service_table() const { return panels_; }

  private:
    static void FSAPI lookup_var_service(MODULE_VAR* var);
    static UINT32 FSAPI trigger_key_event_service(UINT32 event, UINT32 value);
    template <int service> static UINT32 FSAPI list_service(ELEMENT_HEADER* element);
    template <int service>
    static UINT32 FSAPI list_service_value(ELEMENT_HEADER* element, UINT32 value);
    static NAMED_VAR_ID FSAPI named_variable_id_service(const char* name);
    static FLOAT64 FSAPI get_named_variable_service(NAMED_VAR_ID id);
    static void FSAPI set_named_variable_service(NAMED_VAR_ID id, FLOAT64 value);
    void log_service(int service, const ELEMENT_HEADER* element, UINT32 value);
    // Counts a call of a slot the host does not serve.
    struct Unserved {
        static void called(UINT32 offset);
    };

    static PanelHost* active_;               // the host the trampolines reach
    Module& module_;                         // the loaded module
    VariableStore& vars_;                    // the simulator's variables
    PANELS panels_{};                        // the service table given to the module
    std::vector<KeyEventCall> key_events_;   // every key event, in order
    std::vector<ServiceCall> service_calls_; // every element-list call, counted
    std::map<std::tuple<std::string, std::string, UINT32, UINT32>, std::size_t>
        service_index_;                      // (service, gauge, bitmap, value) -> entry
    std::size_t cycle_ = 0;                  // cycles run since the gauge was opened
    std::size_t opened_entries_ = 0;         // service_calls_ entries when it was opened
    std::size_t lookups_ = 0;                // lookup_var calls by the module
    std::map<UINT32, std::size_t> unserved_; // offset -> calls of slots not served
    NamedVariables named_;                   // the module's named variables
};

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_HOST_H
