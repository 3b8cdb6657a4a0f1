// Orvane panel host: the variable store, its names and the key-event table.
#include "host/core/variables.h"

#include "host/core/text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane::host {

namespace {

constexpr std::array<TokenName, token_name_count> names = {{
    {VAR_CLOCK_HOUR, "clock_hour", "hours"},
    {VAR_CLOCK_MINUTE, "clock_minute", "minutes"},
    {VAR_CLOCK_SECOND, "clock_second", "seconds"},
    {VAR_PANEL_LIGHTS, "panel_lights", "non-zero means on"},
    {VAR_VOR1_CDI, "vor1_course_deviation", "-127 to 127"},
    {VAR_VOR1_GSI, "vor1_glideslope_deviation", "-119 to 119"},
    {VAR_VOR1_TOFROM, "vor1_tofrom", "integer: 1 TO, 2 FROM, else off"},
    {VAR_VOR1_GS_FLAG, "vor1_gs_flag", "icon index"},
    {VAR_VOR1_OBS, "vor1_obs", "degrees"},
    {VAR_AIRSPEED, "airspeed", "knots"},
    {VAR_VERTICAL_SPEED, "vertical_speed", "1/256 m/s"},
    {VAR_TURN_BALL, "turn_ball", "host units"},
    {VAR_TURN_RATE, "turn_rate", "host units"},
    {VAR_ALTITUDE, "altitude", "feet"},
    {VAR_KOHLSMAN, "pressure_setting", "inches of mercury"},
    {VAR_PITCH, "pitch", "degrees"},
    {VAR_BANK, "bank", "degrees"},
    {VAR_MAGNETIC_HEADING, "magnetic_heading", "degrees"},
    {VAR_GYRO_HEADING, "gyro_heading", "degrees"},
    {VAR_FUEL_FLOW, "fuel_flow", "gallons per hour"},
    {VAR_CHT, "cht", "degrees Fahrenheit"},
    {VAR_OIL_TEMPERATURE, "oil_temperature", "16384 means 140 degrees Celsius"},
    {VAR_OIL_PRESSURE, "oil_pressure", "16384 means 55 on the dial"},
    {VAR_LEFT_TANK_LEVEL, "left_tank_level", "fraction of capacity times 8388608"},
    {VAR_LEFT_TANK_CAPACITY, "left_tank_capacity", "gallons"},
    {VAR_RIGHT_TANK_LEVEL, "right_tank_level", "fraction of capacity times 8388608"},
    {VAR_RIGHT_TANK_CAPACITY, "right_tank_capacity", "gallons"},
    {VAR_SUCTION, "suction", "inches of mercury"},
    {VAR_ENGINE_RPM, "engine_rpm", "revolutions per minute"},
    {VAR_ENGINE_TIME, "engine_time", "seconds"},
    {VAR_AMMETER, "ammeter", "amperes"},
}};
static_assert(names.size() == token_name_count);

constexpr std::array<KeyEventRule, key_event_rule_count> rules = {{
    {KEY_KOHLSMAN_INC, VAR_KOHLSMAN, +0.01, 28.0, 31.0, false, 0.01},
    {KEY_KOHLSMAN_DEC, VAR_KOHLSMAN, -0.01, 28.0, 31.0, false, 0.01},
    {KEY_GYRO_DRIFT_INC, VAR_GYRO_HEADING, +1.0, 0.0, 360.0, true, 0.0},
    {KEY_GYRO_DRIFT_DEC, VAR_GYRO_HEADING, -1.0, 0.0, 360.0, true, 0.0},
    {KEY_VOR1_OBI_INC, VAR_VOR1_OBS, +1.0, 0.0, 360.0, true, 0.0},
    {KEY_VOR1_OBI_DEC, VAR_VOR1_OBS, -1.0, 0.0, 360.0, true, 0.0},
}};
static_assert(rules.size() == key_event_rule_count);

constexpr double standard_pressure_inhg = 29.92;

std::string normalised(std::string_view name) {
    std::string out = lower_text(name);
    for (char& c : out) c = c == '-' ? '_' : c;
    return out;
}

double stepped(const KeyEventRule& rule, double value) {
    double next = value + rule.step;
    if (rule.quantum > 0.0) next = std::round(next / rule.quantum) * rule.quantum;
    if (rule.wraps) {
        const double span = rule.high - rule.low;
        next = rule.low + std::fmod(next - rule.low, span);
        if (next < rule.low) next += span;
        if (next >= rule.high) next = rule.low;
        return next;
    }
    return std::clamp(next, rule.low, rule.high);
}

} // namespace

std::span<const TokenName, token_name_count> token_names() { return names; }

std::span<const KeyEventRule, key_event_rule_count> key_event_rules() { return rules; }

std::optional<TokenName> find_token(UINT32 token) {
    const auto found = std::ranges::find(names, token, &TokenName::token);
    if (found == names.end()) return std::nullopt;
    return *found;
}

std::optional<TokenName> find_token(std::string_view name) {
    const std::string wanted = normalised(name);
    const auto found = std::ranges::find(names, wanted, &TokenName::name);
    if (found == names.end()) return std::nullopt;
    return *found;
}

VariableStore::VariableStore() { values_[VAR_KOHLSMAN] = standard_pressure_inhg; }

double VariableStore::get(UINT32 token) const {
    const auto found = values_.find(token);
    return found == values_.end() ? 0.0 : found->second;
}

void VariableStore::refresh(MODULE_VAR* var) const {
    var->var_old = var->var_value;
    if (var->id != VAR_NONE) read_tokens_.insert(var->id);
    const double value = var->id == VAR_NONE ? 0.0 : get(var->id);
    if (is_integer_token(var->id)) {
        var->var_value.n = 0.0;
        var->var_value.d = value >= 0.0 && value <= 4294967295.0 ? static_cast<UINT32>(value) : 0u;
    } else {
        var->var_value.n = value;
    }
}

bool VariableStore::apply_key_event(UINT32 event) {
    const auto rule = std::ranges::find(rules, event, &KeyEventRule::event);
    if (rule == rules.end()) return false;
    values_[rule->token] = stepped(*rule, get(rule->token));
    return true;
}

double var_number(const MODULE_VAR& var) {
    return is_integer_token(var.id) ? static_cast<double>(var.var_value.d) : var.var_value.n;
}

} // namespace orvane::host
