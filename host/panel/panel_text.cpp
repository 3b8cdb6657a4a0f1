// Orvane panel host: panel.cfg's spaces, comments, numbers and encodings, and its text in lines.
#include "host/panel/panel_text.h"

#include <algorithm>
#include <unordered_set>

namespace orvane::host {

namespace {

// Builds at most three bytes, so c must not pass U+FFFF. from_cp1252, its caller, keeps to that,
// as no Windows-1252 character lies beyond it.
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
    // 0xF5 and up would pass U+10FFFF, so all of these give 0.
    return lead < 0x80   ? 1
           : lead < 0xC2 ? 0
           : lead < 0xE0 ? 2
           : lead < 0xF0 ? 3
           : lead < 0xF5 ? 4
                         : 0;
}

// Whether the reader takes the file as UTF-8 (above).
bool reads_utf8(const PanelText& text) {
    // Lines can be tested one by one, because the bytes of a line end never occur inside a
    // multi-byte UTF-8 character.
    return std::all_of(text.lines.begin(), text.lines.end(),
                       [](const PanelLine& l) { return valid_utf8(l.text); });
}

} // namespace

// With '\r' in the set, a stray CR at a line's end trims away like a blank; lone_cr relies on this
// to tell such a CR from one with text after it.
bool panel_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; }

std::string_view trimmed_text(std::string_view s) {
    while (!s.empty() && panel_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && panel_space(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t comment_start(std::string_view line) {
    // find gives npos, the largest size_t, for an absent mark, so line.size() wins when there is
    // no comment. In "x=1 ; a // b" the ';' at 4 wins over the "//" at 8.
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
        // Only 0x80 to 0x9F go through the table; any other byte is its own code point, so 0xE9
        // becomes U+00E9 and is written as C3 A9.
        const char32_t u = (c >= 0x80 && c < 0xA0) ? windows_1252_high[c - 0x80] : c;
        append_utf8(out, u == 0 ? U'\uFFFD' : u);
    }
    return out;
}

std::string as_utf8(std::string_view text) {
    return valid_utf8(text) ? std::string(text) : from_cp1252(text);
}

std::optional<std::string> to_cp1252(std::string_view text) {
    // With this test first, n below is never 0, which would keep the loop from advancing, and the
    // continuation bytes are there to read.
    if (!valid_utf8(text)) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8_length(lead);
        // The mask keeps the lead byte's payload bits: 0x1F for n = 2, 0x0F for 3, 0x07 for 4. For
        // C3 A9 that is 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t u = n == 1 ? lead : lead & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n; ++k)
            u = (u << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += n;
        // These code points equal their Windows-1252 bytes. U+0080 to U+009F are left to the table
        // search, since the code page uses those bytes for other characters.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        const auto at = std::find(windows_1252_high.begin(), windows_1252_high.end(), u);
        if (at == windows_1252_high.end()) return std::nullopt;
        out += static_cast<char>(0x80 + (at - windows_1252_high.begin()));
    }
    return out;
}

FileEncoding encoding_of(const PanelText& text) {
    FileEncoding e;
    e.reads_utf8 = reads_utf8(text);
    // Plain ASCII without a mark reads the same either way, so there reads_utf8 is true and
    // writes_utf8 false, and new text goes in as Windows-1252. A single C3 A9 already in a UTF-8
    // file turns writes_utf8 on.
    e.writes_utf8 =
        e.reads_utf8 && (!text.bom.empty() ||
                         std::any_of(text.lines.begin(), text.lines.end(), [](const PanelLine& l) {
                             return std::any_of(l.text.begin(), l.text.end(), [](char c) {
                                 return static_cast<unsigned char>(c) >= 0x80;
                             });
                         }));
    return e;
}

namespace {

bool plain_ascii(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void check_encoding_kept(const PanelText& before, const PanelText& after) {
    const bool was = reads_utf8(before), is = reads_utf8(after);
    // While the whole file is decoded as before, identical bytes give identical text, so no kept
    // line can change.
    if (was == is) return;
    // Only a line that is not plain ASCII reads otherwise; the lines the edits wrote are
    // written for the file as it will be read.
    std::unordered_set<std::string_view> kept;
    // Lines are matched by their bytes and not by index, so one that an insertion or removal moved
    // still counts as kept. The views point into before.
    for (const PanelLine& l : before.lines)
        if (!plain_ascii(l.text)) kept.insert(l.text);
    for (std::size_t i = 0; i < after.lines.size(); ++i) {
        const std::string& line = after.lines[i].text;
        if (plain_ascii(line) || !kept.contains(line)) continue;
        const std::string then = was ? line : from_cp1252(line);
        const std::string now = is ? line : from_cp1252(line);
        throw UsageError(
            std::string("the edit would leave the file ") +
            (is ? "with no byte that is not UTF-8, so the reader would take it as UTF-8"
                : "with bytes that are not UTF-8, so the reader would take it as Windows-1252") +
            " and line " + std::to_string(i + 1) + ", '" + echoed(then) + "', would read as '" +
            echoed(now) + "'; nothing was written (save the file in one encoding first)");
    }
}

std::size_t lone_cr(std::string_view line) {
    // The first CR is enough, as the test covers all that follows it: "a\r \rb" gives 1, while
    // "a\r \r" holds only trailing spaces and gives npos.
    const std::size_t cr = line.find('\r');
    if (cr == std::string_view::npos || trimmed_text(line.substr(cr)).empty())
        return std::string_view::npos;
    return cr;
}

void check_lone_crs_kept(const PanelText& before, const PanelText& after) {
    // What follows each lone CR, to its line's end: the edits may rewrite a line before its
    // CR, or move the line, but never lose what stands after it.
    std::unordered_multiset<std::string_view> tails;
    for (const PanelLine& l : after.lines)
        if (const std::size_t cr = lone_cr(l.text); cr != std::string_view::npos)
            tails.insert(std::string_view(l.text).substr(cr));
    for (std::size_t i = 0; i < before.lines.size(); ++i) {
        const std::string& line = before.lines[i].text;
        const std::size_t cr = lone_cr(line);
        if (cr == std::string_view::npos) continue;
        const std::string_view tail = std::string_view(line).substr(cr);
        const auto kept = tails.find(tail);
        if (kept != tails.end()) {
            // Each match is used up, so two lines with the same tail before the edits need two
            // after them; otherwise one surviving copy would answer for both.
            tails.erase(kept);
            continue;
        }
        throw UsageError("line " + std::to_string(i + 1) +
                         " holds a CR alone, an old Mac line end, with '" +
                         echoed(trimmed_text(tail)) +
                         "' after it, which the simulator reads as part of that line; the edit "
                         "would not keep it, so nothing was written (give the file CRLF line "
                         "ends first)");
    }
}

void check_edits_kept(const PanelText& before, const PanelText& after) {
    check_encoding_kept(before, after);
    check_lone_crs_kept(before, after);
}

std::string as_cp1252(std::string_view name) {
    std::optional<std::string> bytes = to_cp1252(name);
    if (!bytes)
        throw UsageError("'" + echoed(name) +
                         "' has a character this file's Windows-1252 text cannot hold");
    return *std::move(bytes);
}

void check_read_back(const FileEncoding& file,
                     const std::vector<std::pair<std::string, std::string>>& names) {
    // One name that is not UTF-8 makes the reader take the whole file as Windows-1252, so this is
    // settled over all the names before the first is compared.
    bool utf8 = file.reads_utf8;
    for (const auto& [name, bytes] : names) utf8 = utf8 && valid_utf8(bytes);
    for (const auto& [name, bytes] : names) {
        // In an ASCII file the name "Ã©" has the bytes C3 A9, which would read back as "é", so it
        // is refused; "é" is the byte E9, which is not UTF-8 and reads back as itself.
        const std::string back = utf8 ? bytes : from_cp1252(bytes);
        if (back != name)
            throw UsageError("'" + echoed(name) +
                             "' in this file's Windows-1252 text would read back as '" +
                             echoed(back) + "'");
    }
}

std::string value_bytes(const PanelText& text, std::string_view value, std::string_view what) {
    // Trimming comes first, so a tab or CR at either end is dropped, while one inside the value is
    // refused below as a control character.
    value = trimmed_text(value);
    if (!valid_utf8(value)) throw UsageError(std::string(what) + " is not UTF-8 text");
    const bool control = std::any_of(value.begin(), value.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control || value.find(';') != std::string_view::npos ||
        value.find("//") != std::string_view::npos)
        throw UsageError(std::string(what) + " '" + echoed(value) +
                         "' cannot stand in panel.cfg (no ';', '//' or control characters)");
    const FileEncoding file = encoding_of(text);
    std::string bytes = file.writes_utf8 ? std::string(value) : as_cp1252(value);
    check_read_back(file, {{std::string(value), bytes}});
    return bytes;
}

std::string zero_byte_problem(std::string_view bytes) {
    const std::size_t nul = bytes.find('\0');
    if (nul == std::string_view::npos) return {};
    // UTF-16: its byte-order mark, or ASCII text with a zero byte beside every character.
    const bool bom = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    // An even count of at most 64 bytes gives as many even offsets as odd ones. ASCII in UTF-16
    // fills one of the two halves with zeros: "1\0=\0" gives probe 4, odd 2 and even 0. Under 4
    // bytes without a mark, the file is reported as holding a NUL instead.
    const std::size_t probe = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 64);
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < probe; ++i) (i % 2 == 0 ? even : odd) += bytes[i] == '\0';
    if (bom || (probe >= 4 && (even == probe / 2 || odd == probe / 2)))
        return "UTF-16 (Unicode) file: save it as ANSI or UTF-8";
    const auto line =
        std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n') + 1;
    return "NUL byte at line " + std::to_string(line) + ": not panel.cfg text";
}

PanelText split_panel_text(std::string_view bytes) {
    // Refused before the split, so no PanelText returned from here holds a zero byte.
    if (const std::string problem = zero_byte_problem(bytes); !problem.empty())
        throw UsageError(problem);
    PanelText text;
    if (bytes.starts_with(utf8_bom)) {
        text.bom = utf8_bom;
        bytes.remove_prefix(utf8_bom.size());
    }
    // Empty input gives no lines, and a file that ends in '\n' gets no empty last line, because
    // start then equals the size.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) {
            text.lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        // nl > start keeps the look back within this line; a file that opens with '\n' has no byte
        // before it. One CR at most joins the line end: "a\r\r\n" gives the text "a\r" and the end
        // "\r\n".
        const bool cr = nl > start && bytes[nl - 1] == '\r';
        text.lines.push_back(
            {std::string(bytes.substr(start, nl - start - (cr ? 1 : 0))), cr ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return text;
}

std::string join_panel_text(const PanelText& text) {
    // The split put each byte into bom, text or end, so joining them in order restores the file,
    // mixed line ends included.
    std::string out = text.bom;
    for (const PanelLine& l : text.lines) out += l.text + l.end;
    return out;
}

std::string section_name(const SectionRef& section) {
    // One digit is padded to two: 7 gives "[Window07]", and 12 stays "12".
    return std::string(section.vcockpit ? "[VCockpit" : "[Window") +
           (section.number < 10 ? "0" : "") + std::to_string(section.number) + "]";
}

} // namespace orvane::host
