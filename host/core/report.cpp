// Orvane panel host: the names reports give element kinds and bitmap ids.
#include "host/core/report.h"

#include <array>
#include <cstdio>

namespace orvane::host {

namespace {

// ORDER: ELEMENT_KIND.
constexpr std::array<const char*, 7> kind_names = {
    "static image", "needle", "string", "slider", "icon", "moving image", "sprite"};
// Checks only the length of the table: names swapped within it would still compile, and both
// lookups below would then go wrong.
static_assert(kind_names.size() == ELEMENT_TYPE_SPRITE + 1);

} // namespace

// A kind past the table still prints, 9 as "kind 9", but kind_from_name does not read that form
// back.
std::string kind_name(UINT32 kind) {
    return kind < kind_names.size() ? kind_names[kind] : "kind " + std::to_string(kind);
}

std::optional<UINT32> kind_from_name(std::string_view name) {
    for (UINT32 k = 0; k < kind_names.size(); ++k) {
        if (name == kind_names[k]) return k;
    }
    return std::nullopt;
}

std::string hex_id(UINT32 id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(id));
    return text;
}

std::string service_offset_name(UINT32 offset) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(offset));
    return text;
}

// Accepts one to eight digits after "0x", so the value cannot overflow 32 bits. Letters must be
// capitals, as service_offset_name writes them: "0xA4" gives 10 * 16 + 4 = 164, while "0xa4" gives
// nullopt.
std::optional<UINT32> service_offset_from_name(std::string_view name) {
    if (name.size() < 3 || name.size() > 10 || name.substr(0, 2) != "0x") return std::nullopt;
    UINT32 value = 0;
    for (const char c : name.substr(2)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<UINT32>(digit);
    }
    return value;
}

} // namespace orvane::host
