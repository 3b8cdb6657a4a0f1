// Orvane soak: the PANELS table and the flight state it serves.
#include "soak_host.h"

namespace {

// One variable of the flight state.
struct SOAK_VAR {
    UINT32 token;  // host variable token
    FLOAT64 value; // what lookup_var writes
};

// ORDER: any; every token an instrument reads.
SOAK_VAR state[] = {
    {VAR_CLOCK_HOUR, 0.0},
    {VAR_CLOCK_MINUTE, 0.0},
    {VAR_CLOCK_SECOND, 0.0},
    {VAR_PANEL_LIGHTS, 0.0},
    {VAR_VOR1_CDI, 0.0},
    {VAR_VOR1_GSI, 0.0},
    {VAR_VOR1_GS_FLAG, 0.0},
    {VAR_VOR1_OBS, 0.0},
    {VAR_AIRSPEED, 0.0},
    {VAR_VERTICAL_SPEED, 0.0},
    {VAR_TURN_BALL, 0.0},
    {VAR_TURN_RATE, 0.0},
    {VAR_ALTITUDE, 0.0},
    {VAR_KOHLSMAN, 29.92},
    {VAR_PITCH, 0.0},
    {VAR_BANK, 0.0},
    {VAR_MAGNETIC_HEADING, 0.0},
    {VAR_GYRO_HEADING, 0.0},
    {VAR_FUEL_FLOW, 0.0},
    {VAR_CHT, 0.0},
    {VAR_OIL_TEMPERATURE, 0.0},
    {VAR_OIL_PRESSURE, 0.0},
    {VAR_LEFT_TANK_LEVEL, 0.0},
    {VAR_LEFT_TANK_CAPACITY, 26.0},
    {VAR_RIGHT_TANK_LEVEL, 0.0},
    {VAR_RIGHT_TANK_CAPACITY, 26.0},
    {VAR_SUCTION, 0.0},
    {VAR_ENGINE_RPM, 0.0},
    {VAR_ENGINE_TIME, 0.0},
    {VAR_AMMETER, 0.0},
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

} // namespace

// ORDER: PANELS fields.
PANELS soak_panels = {
    0x0200,
    soak_lookup_var,
    soak_key_event,
    soak_element_list,
    soak_element_list_value,
    soak_element_list,
    soak_element_list,
    soak_element_list_value,
    soak_element_list,
    soak_element_list,
    soak_element_list,
};

void soak_state_set(UINT32 token, FLOAT64 value) {
    if (SOAK_VAR* var = find(token)) var->value = value;
}

FLOAT64 soak_state_get(UINT32 token) {
    const SOAK_VAR* var = find(token);
    return var != nullptr ? var->value : 0.0;
}

void soak_tofrom_set(UINT32 pattern) { tofrom = pattern; }

const SOAK_COUNTS& soak_counts() { return counts; }
