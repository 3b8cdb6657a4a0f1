// Orvane panel host: panel.cfg's spaces, comments, numbers and encodings.
#include "host/panel/panel_text.h"

#include <algorithm>

namespace orvane::host {

namespace {

// Holds the text rules of a panel configuration: trimming, cutting comments, and moving between
// UTF-8 and Windows-1252. Trimming and cutting return views into the caller's bytes, while the
// conversions build new strings. The strict UTF-8 check decides between the encodings, and the
// conversion to Windows-1252 relies on it before decoding by hand.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 character `lead` opens, or 0 for a byte no character opens with.
std::size_t utf8_length(unsigned char lead) {
    // 0x80 to 0xBF only continue a character, 0xC0 and 0xC1 could only open overlong forms, and
    // 0xF5 upward would pass U+10FFFF.
    return lead < 0x80   ? 1
           : lead < 0xC2 ? 0
           : lead < 0xE0 ? 2
           : lead < 0xF0 ? 3
           : lead < 0xF5 ? 4
                         : 0;
}

} // namespace

bool panel_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; }

std::string_view trimmed_text(std::string_view s) {
    while (!s.empty() && panel_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && panel_space(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t comment_start(std::string_view line) {
    // A marker that is absent gives npos, the largest size, so the minimum falls to the other
    // marker or the line's length. In "a;b//c" the result is 1.
    return std::min({line.find("//"), line.find(';'), line.size()});
}

std::string_view without_comment(std::string_view line) {
    return line.substr(0, comment_start(line));
}

bool valid_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8_length_at(s, i); // host/core/text.h: the one rule
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool reads_as_utf8(std::string_view file) {
    if (file.starts_with(utf8_bom)) file.remove_prefix(utf8_bom.size());
    return valid_utf8(file);
}

std::string from_cp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Only 0x80 to 0x9F need the table; elsewhere the byte equals the code point, so 0xE9
        // becomes U+00E9, written as C3 A9. A zero entry marks a byte without a character.
        const char32_t u = (c >= 0x80 && c < 0xA0) ? windows_1252_high[c - 0x80] : c;
        append_utf8(out, u == 0 ? U'\uFFFD' : u);
    }
    return out;
}

std::string as_utf8(std::string_view text) {
    return valid_utf8(text) ? std::string(text) : from_cp1252(text);
}

std::optional<std::string> to_cp1252(std::string_view text) {
    // The loop below depends on this check: it makes each length at least 1 and keeps the
    // continuation bytes within the text.
    if (!valid_utf8(text)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8_length(lead);
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 that gives 3, then 3 * 64 + 41 = 233, which is U+00E9.
        char32_t u = n == 1 ? lead : lead & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n; ++k)
            u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        const auto at = std::find(windows_1252_high.begin(), windows_1252_high.end(), u);
        if (at == windows_1252_high.end()) return std::nullopt;
        // The position in the table gives the byte back: index 5 becomes 0x85.
        out += static_cast<char>(0x80 + (at - windows_1252_high.begin()));
    }
    return out;
}

} // namespace orvane::host
