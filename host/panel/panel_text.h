// Orvane panel host: the rules of panel.cfg's text, written once for its reader and its
// writer: spaces, comments, whole numbers, the byte-order mark, and the two encodings a file
// may be in; the file as lines of bytes, the sections an edit names, and text written into a
// file in its own encoding.
//
// USAGE
//   trimmed_text("  gauge00 = x \r")          // "gauge00 = x"
//   without_comment("x=1 // note")            // "x=1 "
//   whole_number<int>(" +12 ")                 // 12; nothing for "12a" or past an int
//   reads_as_utf8(bytes)                      // how the reader decodes the whole file
//   as_utf8("Caf\xE9")                        // "Café": strict UTF-8 kept, else Windows-1252
//   to_cp1252("Café")                         // "Caf\xE9"; nothing for a character it lacks
//   PanelText text = split_panel_text(bytes);  // throws UsageError on a binary file
//   join_panel_text(text) == bytes             // always: nothing is normalised
//   section_ref("vc01") == SectionRef::vc(1);  section_name(2) == "[Window02]"
//   value_bytes(text, "Café", "the title")     // as the file's encoding writes it
// A file is UTF-8 when its bytes after a leading byte-order mark are strict UTF-8 (no
// overlong forms, surrogates or code points past U+10FFFF); otherwise every byte is a
// Windows-1252 (ANSI) character, as the simulator reads the file.
#ifndef ORVANE_HOST_PANEL_TEXT_H
#define ORVANE_HOST_PANEL_TEXT_H

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/text.h"

namespace orvane::host {

inline constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

// The spaces around a key, a value or a field: ' ', tab, '\r' and '\v'.
bool panel_space(char c);
std::string_view trimmed_text(std::string_view s);

// Where a line's comment starts ("//" or ';'), or its length; the line up to it.
std::size_t comment_start(std::string_view line);
std::string_view without_comment(std::string_view line);

// A whole decimal number between spaces, with an optional sign, as INTEGER holds it; nothing
// for anything else.
template <typename INTEGER> std::optional<INTEGER> whole_number(std::string_view s) {
    INTEGER value{};
    if (!parse_whole(trimmed_text(s), value)) return std::nullopt;
    return value;
}

// What is wrong with a file that holds a zero byte, in one line: "UTF-16 (Unicode) file: save
// it as ANSI or UTF-8" (Notepad's "Unicode", with or without its byte-order mark), or "NUL
// byte at line N"; empty when it holds none.
std::string zero_byte_problem(std::string_view bytes);

// Whether `text` is strict UTF-8.
bool valid_utf8(std::string_view text);

// Whether the reader takes a whole file's bytes as UTF-8 (above).
bool reads_as_utf8(std::string_view file);

// Windows-1252 bytes as UTF-8 (a byte the code page lacks as U+FFFD).
std::string from_cp1252(std::string_view text);

// `text` as UTF-8: kept if it is strict UTF-8 already, else read as Windows-1252.
std::string as_utf8(std::string_view text);

// Strict UTF-8 `text` as Windows-1252 bytes; nothing when it is not strict UTF-8 or has a
// character the code page cannot hold.
std::optional<std::string> to_cp1252(std::string_view text);

// Where the first CR stands that the reader takes for a line end inside a line, as an old
// Mac wrote them (a CR with more than spaces after it), or npos. The simulator reads CRLF
// and LF alone, so what follows it is read as part of the same line.
std::size_t lone_cr(std::string_view line);

// One line of the file, split at '\n'.
struct PanelLine {
    std::string text; // the line's bytes, without its line end
    std::string end;  // "\r\n", "\n", or "" for a last line without one
};

// A panel.cfg as bytes, in lines.
struct PanelText {
    std::string bom;              // "\xEF\xBB\xBF" when the file starts with one, else ""
    std::vector<PanelLine> lines; // every line in file order
};

PanelText split_panel_text(std::string_view bytes);
std::string join_panel_text(const PanelText& text);

// Refuses a set of edits (`after` is `before` edited) that would not keep a lone CR, and
// all that follows it on its line, as it was: an edit may rewrite a line before its CR, or
// move the line, but what the simulator reads as part of the line stays.
void check_lone_crs_kept(const PanelText& before, const PanelText& after);

// Both checks above on a set of edits (`after` is `before` edited): how every line the
// edits did not write reads, and the lone CRs. A refusal throws UsageError.
void check_edits_kept(const PanelText& before, const PanelText& after);

// The line an edit wrote or removed, and the lines it rewrote.
struct EditResult {
    std::string key;          // the gauge's key after the edit ("gauge03"); remove: the key removed
    int line = 0;             // its line number, from 1 (remove: the line it stood on)
    std::vector<int> changed; // every line written, numbered as in the edited text, in order
};

// Which section an edit works in: a [WindowNN] (a plain number converts) or a [VCockpitNN].
struct SectionRef {
    bool vcockpit = false; // a [VCockpitNN] section; else a [WindowNN]
    int number = 0;        // NN

    SectionRef(int window) : number(window) {} // NOLINT: implicit, a window number
    static SectionRef vc(int n) {
        SectionRef r(n);
        r.vcockpit = true;
        return r;
    }
    bool operator==(const SectionRef&) const = default;
};

// "[Window01]" or "[VCockpit01]".
std::string section_name(const SectionRef& section);

// A section as typed: "1", "01" or "window01" a [WindowNN]; "vc01", "vc1" or "vcockpit01" a
// [VCockpitNN]; NN from 0 to 99. Throws UsageError.
inline SectionRef section_ref(std::string_view text) {
    std::string t = lower_text(text);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    const std::size_t first = t.find_first_not_of(" \t");
    t.erase(0, first == std::string::npos ? t.size() : first);
    for (const auto& [prefix, vc] : {std::pair{"vcockpit", true}, std::pair{"vc", true},
                                     std::pair{"window", false}, std::pair{"", false}}) {
        const std::string_view digits =
            std::string_view(t).substr(std::min(t.size(), std::string_view(prefix).size()));
        int n = 0;
        if (!t.starts_with(prefix) || digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos ||
            !parse_whole(digits, n))
            continue;
        return vc ? SectionRef::vc(n) : SectionRef(n);
    }
    throw UsageError("'" + echoed(text) +
                     "' is no window: a number 0 to 99 (01, window01) or a virtual cockpit "
                     "vc01 to vc99");
}

// How new text goes into a file: the reader takes the file as UTF-8, and new text is written
// as UTF-8 when the file has a byte-order mark or text that is not plain ASCII. Otherwise the
// file is ANSI text, as the simulator reads it (a byte-order mark before bytes that are not
// UTF-8 included). Both are read in one look at the file.
struct FileEncoding {
    bool reads_utf8 = false;  // the reader takes the file as UTF-8
    bool writes_utf8 = false; // new text goes into it as UTF-8
};
FileEncoding encoding_of(const PanelText& text);

// Refuses a set of edits that would change how the reader decodes a line they did not
// write: the reader takes the whole file as UTF-8 or as Windows-1252, so an edit that adds
// or removes the file's only bytes that are not UTF-8 turns every other line that is not
// plain ASCII into other text ("Airspeed \xC3\xA9dition" read as "Airspeed Ã©dition", then
// as "Airspeed édition"). `after` is `before` edited; the line named is the first one kept
// that would read otherwise.
void check_encoding_kept(const PanelText& before, const PanelText& after);

// UTF-8 `name` as Windows-1252 bytes; UsageError for a character the code page lacks.
std::string as_cp1252(std::string_view name);

// Refuses names whose bytes the reader would read back as other text once they stand on a
// line of the file: Windows-1252 bytes that are UTF-8 too, in a file of plain ASCII, would
// turn the whole file into UTF-8 text. Each pair: a name in UTF-8, and its bytes.
void check_read_back(const FileEncoding& file,
                     const std::vector<std::pair<std::string, std::string>>& names);

// Text for a value of the file, trimmed: UTF-8 and free of what would end the value early (a
// comment's ';' or "//", a control character), written in the file's encoding. `what` names
// it in the UsageError.
std::string value_bytes(const PanelText& text, std::string_view value, std::string_view what);

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_TEXT_H
