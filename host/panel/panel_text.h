// Orvane panel host: the rules of panel.cfg's text, written once for its reader and its
// writer: spaces, comments, whole numbers, the byte-order mark, and the two encodings a file
// may be in.
//
// USAGE
//   trimmed_text("  gauge00 = x \r")          // "gauge00 = x"
//   without_comment("x=1 // note")            // "x=1 "
//   whole_number<int>(" +12 ")                 // 12; nothing for "12a" or past an int
//   reads_as_utf8(bytes)                      // how the reader decodes the whole file
//   as_utf8("Caf\xE9")                        // "Café": strict UTF-8 kept, else Windows-1252
//   to_cp1252("Café")                         // "Caf\xE9"; nothing for a character it lacks
// A file is UTF-8 when its bytes after a leading byte-order mark are strict UTF-8 (no
// overlong forms, surrogates or code points past U+10FFFF); otherwise every byte is a
// Windows-1252 (ANSI) character, as the simulator reads the file.
#ifndef ORVANE_HOST_PANEL_TEXT_H
#define ORVANE_HOST_PANEL_TEXT_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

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

} // namespace orvane::host

#endif // ORVANE_HOST_PANEL_TEXT_H
