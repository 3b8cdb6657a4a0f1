// Orvane soak: the PANELS table and the flight state it serves.
#include "soak_host.h"

#include "frame/service_table.h"

namespace {

// A variable's value when the soak starts.
constexpr FLOAT64 soak_start(UINT32 token) {
    switch (token) {
    case VAR_KOHLSMAN:
        return 29.92;
    case VAR_LEFT_TANK_CAPACITY:
    case VAR_RIGHT_TANK_CAPACITY:
        return 26.0;
    default:
        return 0.0;
    }
}

// One variable of the flight state.
struct SOAK_VAR {
    UINT32 token;  // host variable token
    FLOAT64 value; // what lookup_var writes
};

// Every token an instrument reads, 0 to start with, but for a standard pressure setting
// and two 26-gallon tanks. The TO/FROM indication is served from `tofrom` below.
// ORDER: variables.def.
SOAK_VAR state[] = {
#define ORVANE_VARIABLE(token, ID, name, unit, preview) {VAR_##ID, soak_start(VAR_##ID)},
#include "frame/variables.def"
};

UINT32 tofrom = 0;
SOAK_COUNTS counts = {};

SOAK_VAR* find(UINT32 token) {
    for (SOAK_VAR& var : state)
        if (var.token == token) return &var;
    return nullptr;
}

void FSAPI soak_lookup_var(MODULE_VAR* var) {
    ++counts.lookups;
    var->var_old = var->var_value;
    if (var->id == VAR_VOR1_TOFROM) {
        var->var_value.d = tofrom;
        return;
    }
    const SOAK_VAR* served = find(var->id);
    if (served == nullptr) ++counts.unknown_vars;
    var->var_value.n = served != nullptr ? served->value : 0.0;
}

// The knobs' events move the variables they set, as the simulator would.
UINT32 FSAPI soak_key_event(UINT32 event_id, UINT32 /*value*/) {
    ++counts.key_events;
    switch (event_id) {
    case KEY_KOHLSMAN_INC:
        soak_state_set(VAR_KOHLSMAN, soak_state_get(VAR_KOHLSMAN) + 0.01);
        break;
    case KEY_KOHLSMAN_DEC:
        soak_state_set(VAR_KOHLSMAN, soak_state_get(VAR_KOHLSMAN) - 0.01);
        break;
    case KEY_GYRO_DRIFT_INC:
        soak_state_set(VAR_GYRO_HEADING, soak_state_get(VAR_GYRO_HEADING) + 1.0);
        break;
    case KEY_GYRO_DRIFT_DEC:
        soak_state_set(VAR_GYRO_HEADING, soak_state_get(VAR_GYRO_HEADING) - 1.0);
        break;
    case KEY_VOR1_OBI_INC:
        soak_state_set(VAR_VOR1_OBS, soak_state_get(VAR_VOR1_OBS) + 1.0);
        break;
    case KEY_VOR1_OBI_DEC:
        soak_state_set(VAR_VOR1_OBS, soak_state_get(VAR_VOR1_OBS) - 1.0);
        break;
    default:
        break;
    }
    return 1;
}

UINT32 FSAPI soak_element_list(ELEMENT_HEADER* /*element*/) {
    ++counts.element_lists;
    return 1;
}
UINT32 FSAPI soak_element_list_value(ELEMENT_HEADER* /*element*/, UINT32 /*value*/) {
    ++counts.element_lists;
    return 1;
}

// The services the module calls; every other slot answers 0 uncounted.
struct SoakUnserved {
    static void called(UINT32 /*offset*/) {}
};

PANELS soak_table() {
    PANELS table = answering_service_table<SoakUnserved>();
    table.lookup_var = soak_lookup_var;
    table.trigger_key_event = soak_key_event;
    table.element_list_query = soak_element_list;
    table.element_list_install = soak_element_list_value;
    table.element_list_initialize = soak_element_list;
    table.element_list_update = soak_element_list;
    table.element_list_generate = soak_element_list_value;
    table.element_list_draw = soak_element_list;
    table.element_list_plot = soak_element_list;
    table.element_list_kill = soak_element_list;
    return table;
}

} // namespace

PANELS soak_panels = soak_table();

void soak_state_set(UINT32 token, FLOAT64 value) {
    if (SOAK_VAR* var = find(token)) var->value = value;
}

FLOAT64 soak_state_get(UINT32 token) {
    const SOAK_VAR* var = find(token);
    return var != nullptr ? var->value : 0.0;
}

void soak_tofrom_set(UINT32 pattern) { tofrom = pattern; }

const SOAK_COUNTS& soak_counts() { return counts; }
