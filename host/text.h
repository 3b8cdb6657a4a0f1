// Orvane panel host: the host's one case-insensitive compare and one whole-number reader.
//
// USAGE
//   same_text("Airspeed", "AIRSPEED")      // true: ASCII letters compare without case
//   lower_text("Window01")                 // "window01"
//   int n; if (parse_whole("+12", n)) ...  // true, n == 12
// A whole number fills all of its text; one leading '+' is allowed, as people write it
// ("+100"), but not before another sign ("+-5"); a value outside the type is refused.
#ifndef ORVANE_HOST_TEXT_H
#define ORVANE_HOST_TEXT_H

#include <charconv>
#include <string>
#include <string_view>

namespace orvane::host {

bool same_text(std::string_view a, std::string_view b);
std::string lower_text(std::string_view text);

// The digits of a number as from_chars reads them: `text` without its one leading '+'.
std::string_view unsigned_part(std::string_view text);

template <typename INTEGER> bool parse_whole(std::string_view text, INTEGER& out) {
    text = unsigned_part(text);
    INTEGER value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
}

} // namespace orvane::host

#endif // ORVANE_HOST_TEXT_H
