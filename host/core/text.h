// Orvane panel host: the host's errors and the lines they print, its one case-insensitive
// compare, one whole-number reader and the one Windows-1252 table.
//
// USAGE
//   same_text("Airspeed", "AIRSPEED")      // true: ASCII letters compare without case
//   lower_text("Window01")                 // "window01"
//   int n; if (parse_whole("+12", n)) ...  // true, n == 12
// A whole number fills all of its text; one leading '+' is allowed, as people write it
// ("+100"), but not before another sign ("+-5"); a value outside the type is refused.
#ifndef ORVANE_HOST_TEXT_H
#define ORVANE_HOST_TEXT_H

#include <array>
#include <charconv>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::host {

// A fault the user can act on: one line, reported with exit status 2.
struct HostError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bad command-line input: one line, exit status 2.
struct UsageError : HostError {
    using HostError::HostError;
};

// The longest piece of outside text (an argument, a line of a file) a message echoes.
inline constexpr std::size_t max_echoed_chars = 120;

// `text` as it may reach a terminal, whole: bytes that are not UTF-8 as \xE9 and control
// characters (C0, DEL and C1) as their bytes in the same form (ESC as \x1B).
std::string shown_text(std::string_view text);

// `text` as a message may echo it: as shown_text, and past max_echoed_chars cut to its head,
// "...", and its length in characters.
std::string echoed(std::string_view text);

// The line an exception becomes on standard error, without the program's name:
// "out of memory" for std::bad_alloc, the message (echoed at a readable length, up to
// max_message_chars) for any other exception.
inline constexpr std::size_t max_message_chars = 600;
std::string failure_line(const std::exception& e);

// A message as one readable line: as shown_text, cut past max_message_chars.
std::string message_line(std::string_view text);

bool same_text(std::string_view a, std::string_view b);
std::string lower_text(std::string_view text);

// The length of the strict UTF-8 character at `s[i]` (no overlong forms, surrogates or code
// points past U+10FFFF), or 0 where the byte there starts none.
std::size_t utf8_length_at(std::string_view s, std::size_t i);

// `text` with each byte that is not part of a UTF-8 character written as \xE9, so that a
// message or a report shows it and stays UTF-8.
std::string shown_utf8(std::string_view text);

// A number as messages and help texts write a bound: "0.01", "8", "100000000".
std::string number_text(double value);

// The digits of a number as from_chars reads them: `text` without its one leading '+'.
std::string_view unsigned_part(std::string_view text);

// The Windows-1252 (ANSI) characters 0x80 to 0x9F, as Unicode; 0 where the code page has
// none. The bytes 0xA0 to 0xFF are U+00A0 to U+00FF.
inline constexpr std::array<char16_t, 32> windows_1252_high = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
static_assert(windows_1252_high[0] == 0x20AC && windows_1252_high[31] == 0x0178);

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
