// Orvane panel host: lines echoed and failures printed, text compares and whole numbers.
#include "host/core/text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>

namespace orvane::host {

namespace {

// std::tolower is defined only for unsigned char values and EOF, so a char that may be negative is
// cast first.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

} // namespace

std::string shown_text(std::string_view text) {
    // Bytes that are not UTF-8 as \xE9, then each control character as its bytes in the
    // same form: a terminal shown \x1B acts on nothing.
    const std::string utf8 = shown_utf8(text);
    std::string out;
    out.reserve(utf8.size());
    constexpr std::string_view hex = "0123456789ABCDEF";
    const auto escape = [&](unsigned char c) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // At the last byte there is no successor; 0 stands in and fails the range test below.
        const auto next = static_cast<unsigned char>(i + 1 < utf8.size() ? utf8[i + 1] : 0);
        if (c < 0x20 || c == 0x7F) {
            escape(c);
        } else if (c == 0xC2 && next >= 0x80 && next < 0xA0) { // U+0080 to U+009F
            // Both bytes are escaped and the second is skipped: U+0085, stored as C2 85, becomes
            // \xC2\x85. Escaping the first alone would leave a stray continuation byte in the
            // output.
            escape(c);
            escape(next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

namespace {

// The limit counts bytes before escaping, so the returned text can be longer than it: one control
// byte grows to four characters. If a two-byte character sits at bytes 119 and 120 and the limit
// is 120, the cut moves back to 119 and drops it whole.
std::string cut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return shown_text(text);
    // Not in the middle of a UTF-8 character.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    return shown_text(text.substr(0, end)) + "... (" + std::to_string(text.size()) + " characters)";
}

} // namespace

std::string echoed(std::string_view text) { return cut(text, max_echoed_chars); }

std::string message_line(std::string_view text) { return cut(text, max_message_chars); }

std::string failure_line(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) return "out of memory";
    if (const auto* fe = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        // The path and the system's reason; without a path, what was being done
        // ("filesystem error: OPERATION: REASON").
        const std::string reason = fe->code().message();
        if (!fe->path1().empty())
            return "cannot use " + echoed(fe->path1().string()) + ": " + reason;
        std::string_view head = fe->what();
        // 18 is the length of the prefix just tested.
        if (head.starts_with("filesystem error: ")) head.remove_prefix(18);
        return cut(head, max_message_chars);
    }
    const std::string_view what = e.what();
    return what.empty() ? "failed without a message" : cut(what, max_message_chars);
}

// The size test must come first, because std::equal reads as many characters from b as a has.
bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return lower(x) == lower(y); });
}

std::string lower_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lower(c);
    return out;
}

// std::from_chars takes a leading '-' but no '+', so "+12" becomes "12". "+-5" stays whole and is
// refused there; stripped, it would read as -5. A lone "+" also stays.
std::string_view unsigned_part(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

// The first byte alone sets the length. 0x80 to 0xC1 and 0xF5 upwards give 0: they are
// continuation bytes, leads of overlong forms, or leads past U+10FFFF. The index must be below
// s.size().
std::size_t utf8_length_at(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80   ? 1
                          : c < 0xC2 ? 0
                          : c < 0xE0 ? 2
                          : c < 0xF0 ? 3
                          : c < 0xF5 ? 4
                                     : 0;
    // A character cut off by the end of the text counts as invalid, which also keeps the loop
    // below in bounds.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        // A continuation byte has 10 as its top two bits, which is 2 after the shift.
        if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return 0;
    }
    const auto c1 = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
    if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || // overlong, surrogate
        (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))   // overlong, past U+10FFFF
        return 0;
    return n;
}

std::string shown_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8_length_at(text, i);
        if (n != 0) {
            out += text.substr(i, n);
            i += n;
            continue;
        }
        constexpr std::string_view hex = "0123456789ABCDEF";
        // Only one byte is consumed, so the scan resumes right behind it: E2 82 41 gives \xE2,
        // \x82 and then a plain A.
        const auto c = static_cast<unsigned char>(text[i++]);
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string number_text(double value) {
    // Six decimals, then the zeros after the last digit that counts: "0.01", "8".
    std::array<char, 64> buffer{};
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.6f", value);
    // snprintf returns the length the full text needs, without the null, so 64 or more means it
    // was cut. Very large values, such as 1e300, take this way out.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return std::to_string(value);
    std::string text(buffer.data(), static_cast<std::size_t>(n));
    while (text.ends_with('0')) text.pop_back();
    // The decimal point stops the zero stripping, so whole digits survive: "100.000000" becomes
    // "100." and then "100".
    if (text.ends_with('.')) text.pop_back();
    return text;
}

} // namespace orvane::host
