// Orvane panel host: panel.cfg's lines as the writer finds them, written once for its window
// edits (host/panel/window_edits.h) and its gauge edits (host/panel/gauge_edits.h): what each
// line is, the sections and gauge lines found as the reader finds them, and lines inserted
// and erased with their line ends kept.
//
// USAGE
//   const LineShape s = shape_of(text.lines[i].text);   // a header, a key line, a gauge line
//   const WindowSpan w = find_window(text, window);     // UsageError: no such section
//   const std::size_t at = find_gauge(text, w, "gauge03");
//   insert_line(text, at, "gauge04=Orvane!Clock, 10, 20", "");  erase_line(text, at);
// The writer's own; a caller edits through host/panel/panel_config_edit.h.
#ifndef ORVANE_HOST_PANEL_LINES_H
#define ORVANE_HOST_PANEL_LINES_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/panel/panel_text.h"

namespace orvane::host::panel_lines {

// A part of a line: [begin, end).
struct Span {
    std::size_t begin = 0; // first byte
    std::size_t end = 0;   // one past the last byte
};

Span trimmed(std::string_view s, Span in);

inline std::string_view part(std::string_view s, Span in) {
    return s.substr(in.begin, in.end - in.begin);
}

// "<prefix>NN" (any case, digits only, as the reader takes them) to NN, or nothing.
std::optional<int> numbered(std::string_view name, std::string_view prefix);

// The section a "[name]" header opens, when it is a window or a virtual cockpit.
std::optional<SectionRef> section_of(std::string_view name);

std::string two_digits(int n);

// What one line is, as the reader sees it.
struct LineShape {
    bool header = false;               // a [section] line
    std::optional<SectionRef> section; // header: the [WindowNN] or [VCockpitNN] it opens
    bool titles = false;               // header: [Window Titles]
    bool keyed = false;                // a key=value line
    bool gauge = false;                // a gaugeNN= line
    int number = 0;                    // gauge: NN
    Span key;                          // keyed: the key as written
    std::size_t eq = 0;                // keyed: where its '=' is
    std::size_t value_end = 0;         // keyed: where its value ends (a comment or the end)
};

// "gauge03" (any case, 1 to max_key_digits digits) to 3, or nothing, as the reader reads
// a gauge key.
std::optional<int> key_number(std::string_view key);

LineShape shape_of(std::string_view line);

// A window section: its header line and the lines up to the next section.
struct WindowSpan {
    SectionRef id = 0;             // its kind and NN
    std::size_t header = 0;        // index of its header line
    std::size_t end = 0;           // one past its last line
    std::vector<LineShape> shapes; // the shape of every line from header to end
};

// The window section whose header is line `header`.
WindowSpan find_window_at(const PanelText& text, std::size_t header);

// The section's first header, as the reader takes it; without `window`, the first
// [WindowNN], else the first [VCockpitNN].
WindowSpan find_window(const PanelText& text, std::optional<SectionRef> window);

// The index of the line of `key` in the window: the first line with that key, as the
// reader takes it; else the first with its number ("gauge3" finds "gauge03").
std::size_t find_gauge(const PanelText& text, const WindowSpan& w, std::string_view key);

// The line end most of the file's lines have; CRLF, the simulator's own, in a file of one line.
std::string file_line_end(const PanelText& text);

// Whether a line holds anything besides spaces and a comment.
bool says_something(std::string_view line);

inline int line_number(std::size_t index) { return static_cast<int>(index) + 1; }

// `n` in at least `digits` digits.
std::string with_digits(int n, std::size_t digits);

// Inserts `line` after line `after` with the line end `end` (else the one of the line
// before); a line before that was the file's last, without a line end, gets one, so the
// file still ends as it did. Returns the new line's index.
std::size_t insert_line(PanelText& text, std::size_t after, std::string line,
                        const std::string& end);

// Erases line `index`; the lines around it keep their line ends as they were.
void erase_line(PanelText& text, std::size_t index);

// How much of its bounds the file takes, as the reader counts: the sections it opens (a name
// given again counts once) and the gauge and other key lines of its windows, those past the
// bounds included.
struct ReadCount {
    std::size_t sections = 0; // of max_panel_sections
    std::size_t entries = 0;  // of max_panel_entries
};
ReadCount read_count(const PanelText& text);

// Whether the reader reads the whole file, with room left under both bounds for `more`
// lines: edits of such a file write nothing it skips.
bool read_whole(const PanelText& text, std::size_t more);

// Refuses lines (numbered from 1) the reader would skip, since they stand past the sections
// it reads or past the key lines of windows it keeps; the message names the line and bound.
void check_lines_read(const PanelText& text, const std::vector<int>& lines);

} // namespace orvane::host::panel_lines

#endif // ORVANE_HOST_PANEL_LINES_H
