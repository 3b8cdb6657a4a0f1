// Orvane panel host: the variable store, its names and the key-event table.
#include "host/core/variables.h"

#include "host/core/text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvane::host {

namespace {

// Each row of frame/variables.def becomes one entry here, and the header counts the same rows, so
// array size and table grow together. Name lookup lower-cases the wanted name but not these
// entries, so a capital or '-' in a row's name would make it unfindable.
constexpr std::array<TokenName, token_name_count> names = {{
#define ORVANE_VARIABLE(token, ID, name, unit, preview) {VAR_##ID, name, unit},
#include "frame/variables.def"
}};
static_assert(names.size() == token_name_count);

constexpr std::array<KeyEventRule, key_event_rule_count> rules = {{
    {KEY_KOHLSMAN_INC, VAR_KOHLSMAN, +0.01, 28.0, 31.0, false, 0.01, "KOHLSMAN_INC",
     "the altimeter's pressure setting 0.01 inHg higher, to 31.00 inHg at most"},
    {KEY_KOHLSMAN_DEC, VAR_KOHLSMAN, -0.01, 28.0, 31.0, false, 0.01, "KOHLSMAN_DEC",
     "the altimeter's pressure setting 0.01 inHg lower, to 28.00 inHg at least"},
    {KEY_GYRO_DRIFT_INC, VAR_GYRO_HEADING, +1.0, 0.0, 360.0, true, 0.0, "GYRO_DRIFT_INC",
     "the heading indicator's heading 1 degree higher (359 goes on to 0)"},
    {KEY_GYRO_DRIFT_DEC, VAR_GYRO_HEADING, -1.0, 0.0, 360.0, true, 0.0, "GYRO_DRIFT_DEC",
     "the heading indicator's heading 1 degree lower (0 goes back to 359)"},
    {KEY_VOR1_OBI_INC, VAR_VOR1_OBS, +1.0, 0.0, 360.0, true, 0.0, "VOR1_OBI_INC",
     "VOR1's selected course 1 degree higher (359 goes on to 0)"},
    {KEY_VOR1_OBI_DEC, VAR_VOR1_OBS, -1.0, 0.0, 360.0, true, 0.0, "VOR1_OBI_DEC",
     "VOR1's selected course 1 degree lower (0 goes back to 359)"},
}};
static_assert(rules.size() == key_event_rule_count);

constexpr double standard_pressure_inhg = 29.92;

// Brings a caller's spelling to the table's form: "Gyro-Heading" becomes "gyro_heading".
std::string normalised(std::string_view name) {
    std::string out = lower_text(name);
    for (char& c : out) c = c == '-' ? '_' : c;
    return out;
}

double stepped(const KeyEventRule& rule, double value) {
    double next = value + rule.step;
    // Rounding to whole quanta stops binary error from building up over many clicks: 29.92 + 0.01
    // becomes 2993 quanta, then 29.93.
    if (rule.quantum > 0.0) next = std::round(next / rule.quantum) * rule.quantum;
    if (rule.wraps) {
        const double span = rule.high - rule.low;
        // 359 + 1 gives fmod(360, 360) = 0. For 0 - 1, fmod keeps the minus sign and returns -1,
        // which the next line lifts to 359.
        next = rule.low + std::fmod(next - rule.low, span);
        if (next < rule.low) next += span;
        // A tiny negative remainder plus the span can round to exactly 360, which lies outside
        // [low, high).
        if (next >= rule.high) next = rule.low;
        return next;
    }
    return std::clamp(next, rule.low, rule.high);
}

} // namespace

std::span<const TokenName, token_name_count> token_names() { return names; }

std::span<const KeyEventRule, key_event_rule_count> key_event_rules() { return rules; }

std::optional<KeyEventRule> find_key_event(UINT32 event) {
    const auto rule = std::ranges::find(rules, event, &KeyEventRule::event);
    if (rule == rules.end()) return std::nullopt;
    return *rule;
}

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

// Looks up with find, so reading a token that was never set adds no entry to values().
double VariableStore::get(UINT32 token) const {
    const auto found = values_.find(token);
    return found == values_.end() ? 0.0 : found->second;
}

void VariableStore::refresh(MODULE_VAR* var) const {
    // The previous value must be saved before the new one overwrites it.
    var->var_old = var->var_value;
    if (var->id != VAR_NONE) read_tokens_.insert(var->id);
    const double value = var->id == VAR_NONE ? 0.0 : get(var->id);
    if (is_integer_token(var->id)) {
        // n is cleared before d is written, so the integer survives even where the two members
        // share storage.
        var->var_value.n = 0.0;
        // Converting a double outside the UINT32 range is undefined, so such values become 0. NaN
        // fails both comparisons and also gives 0; 2.7 is cut to 2.
        var->var_value.d = value >= 0.0 && value <= 4294967295.0 ? static_cast<UINT32>(value) : 0u;
    } else {
        var->var_value.n = value;
    }
}

// An unknown event leaves the store untouched. A token not yet set steps from 0, so a first
// VOR1_OBI_DEC stores 359.
bool VariableStore::apply_key_event(UINT32 event) {
    const auto rule = std::ranges::find(rules, event, &KeyEventRule::event);
    if (rule == rules.end()) return false;
    values_[rule->token] = stepped(*rule, get(rule->token));
    return true;
}

// Must pick the same member that refresh wrote for this token.
double var_number(const MODULE_VAR& var) {
    return is_integer_token(var.id) ? static_cast<double>(var.var_value.d) : var.var_value.n;
}

} // namespace orvane::host
