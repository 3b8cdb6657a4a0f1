// Orvane panel host: the simulator's variables as the host keeps them, their readable
// names, and the key events that change them.
//
// USAGE
//   VariableStore vars;                    // every token 0, pressure setting 29.92
//   vars.set(VAR_AIRSPEED, 100.0);
//   vars.refresh(&module_var);             // what lookup_var does
//   vars.apply_key_event(KEY_KOHLSMAN_INC) // true if the event is one the host knows
//   find_token("airspeed"), token_names()  // the one table of names
#ifndef ORVANE_HOST_VARIABLES_H
#define ORVANE_HOST_VARIABLES_H

#include <array>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string_view>

#include "frame/host_interface.h"

namespace orvane::host {

// One host variable the instruments read.
struct TokenName {
    UINT32 token;          // VAR_TOKEN
    std::string_view name; // readable name, lower case with underscores
    std::string_view unit; // what the host delivers
};

// One for each row of frame/variables.def.
inline constexpr std::size_t token_name_count = 0
#define ORVANE_VARIABLE(token, ID, name, unit, preview) +1
#include "frame/variables.def"
    ;

// ORDER: frame/variables.def (ascending token), without VAR_NONE.
std::span<const TokenName, token_name_count> token_names();

// The entry of a token or a readable name (case-insensitive, '-' for '_'); nullopt if none.
std::optional<TokenName> find_token(UINT32 token);
std::optional<TokenName> find_token(std::string_view name);

// How one key event changes one variable, and what that is in a pilot's words.
struct KeyEventRule {
    UINT32 event;          // KEY_EVENT_ID
    UINT32 token;          // variable changed
    double step;           // added per event
    double low;            // range start
    double high;           // range end
    bool wraps;            // true: wrap into [low, high); false: hold to [low, high]
    double quantum;        // result kept to whole multiples of this (0: not rounded)
    std::string_view name; // the event's name: its KEY_EVENT_ID without KEY_
    std::string_view does; // what it does in the cockpit
};

inline constexpr std::size_t key_event_rule_count = 6;

std::span<const KeyEventRule, key_event_rule_count> key_event_rules();

// The rule of a key event; nullopt for one the host does not know.
std::optional<KeyEventRule> find_key_event(UINT32 event);

// The token 43 delivers an unsigned 32-bit integer; all others FLOAT64.
inline bool is_integer_token(UINT32 token) { return token == VAR_VOR1_TOFROM; }

class VariableStore {
  public:
    VariableStore();
    void set(UINT32 token, double value) { values_[token] = value; }
    double get(UINT32 token) const;
    void refresh(MODULE_VAR* var) const;
    bool apply_key_event(UINT32 event);
    const std::map<UINT32, double>& values() const { return values_; }
    // Every non-zero token refreshed so far, whether for an element or by lookup_var.
    const std::set<UINT32>& read_tokens() const { return read_tokens_; }

  private:
    std::map<UINT32, double> values_;      // token to value; missing tokens read 0
    mutable std::set<UINT32> read_tokens_; // what refresh was asked for
};

// A variable's value as the host delivered it, read as a number.
double var_number(const MODULE_VAR& var);

} // namespace orvane::host

#endif // ORVANE_HOST_VARIABLES_H
