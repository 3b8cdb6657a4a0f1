// Orvane Windows checks: the recording PANELS table and its variable store.
#include "fake_host.h"

#include <cmath>

#include "frame/service_table.h"

namespace {

enum : unsigned { MAX_CALLS = 64 };

// One variable the host serves.
struct HOST_VAR {
    UINT32 token;  // host variable token
    FLOAT64 value; // what lookup_var writes
};

// Every token the instruments read, each 0 until a check sets it. ORDER: variables.def.
HOST_VAR host_vars[] = {
#define ORVANE_VARIABLE(token, ID, name, unit, preview) {VAR_##ID, 0.0},
#include "frame/variables.def"
};

HOST_CALL calls[MAX_CALLS];
unsigned call_count = 0;
unsigned calls_lost = 0;

HOST_VAR* find_var(UINT32 token) {
    for (HOST_VAR& var : host_vars) {
        if (var.token == token) return &var;
    }
    return nullptr;
}

void record(HOST_CALL call) {
    if (call_count < MAX_CALLS) {
        calls[call_count++] = call;
    } else {
        ++calls_lost;
    }
}

// A token the store does not serve reads as NaN, so a wrong token cannot pass. The
// TO/FROM indication comes as an unsigned 32-bit integer in the value's low word.
void FSAPI fake_lookup_var(MODULE_VAR* var) {
    record({CALL_LOOKUP_VAR, var, var->id, nullptr, 0});
    const HOST_VAR* served = find_var(var->id);
    var->var_old = var->var_value;
    if (served != nullptr && var->id == VAR_VOR1_TOFROM) {
        var->var_value.n = 0.0;
        var->var_value.d = static_cast<UINT32>(served->value);
        return;
    }
    var->var_value.n = served != nullptr ? served->value : std::nan("");
}

UINT32 FSAPI fake_trigger_key_event(UINT32 event_id, UINT32 value) {
    record({CALL_TRIGGER_KEY_EVENT, nullptr, event_id, nullptr, value});
    return 0;
}

// Each element-list service records its call. Results are deliberately non-zero:
// the module must not depend on them.
template <HOST_SERVICE service> UINT32 FSAPI fake_element_service(ELEMENT_HEADER* element) {
    record({service, nullptr, 0, element, 0});
    return 7;
}

template <HOST_SERVICE service>
UINT32 FSAPI fake_element_service_value(ELEMENT_HEADER* element, UINT32 value) {
    record({service, nullptr, 0, element, value});
    return 7;
}

} // namespace

namespace {

// Every slot the checks do not serve records its call with its offset.
struct Unserved {
    static void called(UINT32 offset) { record({CALL_UNSERVED, nullptr, 0, nullptr, offset}); }
};

PANELS fake_table() {
    PANELS table = answering_service_table<Unserved>();
    table.lookup_var = fake_lookup_var;
    table.trigger_key_event = fake_trigger_key_event;
    table.element_list_query = fake_element_service<CALL_ELEMENT_LIST_QUERY>;
    table.element_list_install = fake_element_service_value<CALL_ELEMENT_LIST_INSTALL>;
    table.element_list_initialize = fake_element_service<CALL_ELEMENT_LIST_INITIALIZE>;
    table.element_list_update = fake_element_service<CALL_ELEMENT_LIST_UPDATE>;
    table.element_list_generate = fake_element_service_value<CALL_ELEMENT_LIST_GENERATE>;
    table.element_list_draw = fake_element_service<CALL_ELEMENT_LIST_DRAW>;
    table.element_list_plot = fake_element_service<CALL_ELEMENT_LIST_PLOT>;
    table.element_list_kill = fake_element_service<CALL_ELEMENT_LIST_KILL>;
    return table;
}

} // namespace

PANELS fake_panels = fake_table();

const char* host_service_name(HOST_SERVICE service) {
    static const char* const names[] = {
        "lookup_var",
        "trigger_key_event",
        "element_list_query",
        "element_list_install",
        "element_list_initialize",
        "element_list_update",
        "element_list_generate",
        "element_list_draw",
        "element_list_plot",
        "element_list_kill",
        "unserved",
    };
    static_assert(sizeof names / sizeof names[0] == CALL_UNSERVED + 1);
    return service <= CALL_UNSERVED ? names[service] : "?";
}

void host_set_var(UINT32 token, FLOAT64 value) {
    HOST_VAR* var = find_var(token);
    if (var != nullptr) var->value = value;
}

void host_clear_calls() {
    call_count = 0;
    calls_lost = 0;
}

// Calls beyond the log's room count too, so a runaway module still fails its check.
unsigned host_call_count() { return call_count + calls_lost; }

const HOST_CALL& host_call(unsigned index) { return calls[index < call_count ? index : 0]; }
