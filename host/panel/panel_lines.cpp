// Orvane panel host: panel.cfg's lines as the writer finds them.
#include "host/panel/panel_lines.h"

#include <algorithm>
#include <unordered_set>

#include "host/panel/panel_config.h"

namespace orvane::host::panel_lines {

Span trimmed(std::string_view s, Span in) {
    while (in.begin < in.end && panel_space(s[in.begin])) ++in.begin;
    while (in.end > in.begin && panel_space(s[in.end - 1])) --in.end;
    return in;
}

// "<prefix>NN" (any case, digits only, as the reader takes them) to NN, or nothing.
std::optional<int> numbered(std::string_view name, std::string_view prefix) {
    const std::string n = lower_text(name);
    const std::string_view digits = std::string_view(n).substr(std::min(n.size(), prefix.size()));
    if (!n.starts_with(prefix) || digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return whole_number<int>(digits);
}

// The section a "[name]" header opens, when it is a window or a virtual cockpit.
std::optional<SectionRef> section_of(std::string_view name) {
    if (const auto n = numbered(name, "window")) return SectionRef(*n);
    if (const auto n = numbered(name, "vcockpit")) return SectionRef::vc(*n);
    return std::nullopt;
}

std::string two_digits(int n) {
    std::string out = std::to_string(n);
    if (n < 10) out.insert(0, 1, '0');
    return out;
}

namespace {

// Whether a key starts "gauge" in any case; asked of every line of a window, so without
// the locale's tolower (an ASCII letter or'ed with 0x20 is its small letter, and no other
// byte becomes one of these).
bool starts_gauge(std::string_view key) {
    constexpr std::string_view gauge = "gauge";
    if (key.size() < gauge.size()) return false;
    for (std::size_t i = 0; i < gauge.size(); ++i)
        if ((key[i] | 0x20) != gauge[i]) return false;
    return true;
}

} // namespace

// "gauge03" (any case, 1 to max_key_digits digits) to 3, or nothing, as the reader reads
// a gauge key.
std::optional<int> key_number(std::string_view key) {
    if (!starts_gauge(key)) return std::nullopt;
    const std::string_view digits = key.substr(5);
    if (digits.empty() || digits.size() > max_key_digits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return whole_number<int>(digits);
}

LineShape shape_of(std::string_view line) {
    LineShape s;
    const std::size_t end = comment_start(line);
    const Span t = trimmed(line, {0, end});
    if (t.begin == t.end) return s;
    if (line[t.begin] == '[') {
        if (line[t.end - 1] != ']') return s; // the reader skips it: still the section before
        s.header = true;
        const std::string_view name = part(line, trimmed(line, {t.begin + 1, t.end - 1}));
        s.section = section_of(name);
        s.titles = lower_text(name) == "window titles";
        return s;
    }
    const std::size_t eq = line.find('=', t.begin);
    if (eq >= t.end) return s;
    s.keyed = true;
    s.key = trimmed(line, {t.begin, eq});
    s.eq = eq;
    s.value_end = end;
    const auto n = key_number(part(line, s.key));
    if (!n) return s;
    s.gauge = true;
    s.number = *n;
    return s;
}

// The window section whose header is line `header`.
WindowSpan find_window_at(const PanelText& text, std::size_t header) {
    const std::size_t count = text.lines.size();
    const LineShape s = shape_of(text.lines[header].text);
    WindowSpan w{s.section.value_or(0), header, count, {s}};
    for (std::size_t k = header + 1; k < count; ++k) {
        LineShape next = shape_of(text.lines[k].text);
        if (next.header) {
            w.end = k;
            break;
        }
        w.shapes.push_back(next);
    }
    return w;
}

// The section's first header, as the reader takes it; without `window`, the first
// [WindowNN], else the first [VCockpitNN].
WindowSpan find_window(const PanelText& text, std::optional<SectionRef> window) {
    std::optional<std::size_t> first_vc;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const LineShape s = shape_of(text.lines[i].text);
        if (!s.header || !s.section) continue;
        if (window ? *s.section == *window : !s.section->vcockpit) return find_window_at(text, i);
        if (!first_vc && s.section->vcockpit) first_vc = i;
    }
    if (window) throw UsageError("the file has no " + section_name(*window) + " section");
    if (first_vc) return find_window_at(text, *first_vc);
    throw UsageError("the file has no [WindowNN] or [VCockpitNN] section");
}

// The index of the line of `key` in the window: the first line with that key, as the
// reader takes it; else the first with its number ("gauge3" finds "gauge03").
std::size_t find_gauge(const PanelText& text, const WindowSpan& w, std::string_view key) {
    const auto n = key_number(key);
    if (!n) throw UsageError("'" + echoed(key) + "' is not a gauge key such as gauge03");
    std::optional<std::size_t> by_number;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (!s.gauge) continue;
        if (s.number == *n && same_text(part(text.lines[w.header + i].text, s.key), key))
            return w.header + i;
        if (s.number == *n && !by_number) by_number = w.header + i;
    }
    if (by_number) return *by_number;
    throw UsageError(section_name(w.id) + " has no " + echoed(key));
}

// The line end most of the file's lines have; CRLF, the simulator's own, in a file of one line.
std::string file_line_end(const PanelText& text) {
    std::size_t crlf = 0, lf = 0;
    for (const PanelLine& l : text.lines) {
        if (l.end == "\r\n") ++crlf;
        if (l.end == "\n") ++lf;
    }
    return lf > crlf ? "\n" : "\r\n";
}

// Whether a line holds anything besides spaces and a comment.
bool says_something(std::string_view line) {
    const Span t = trimmed(line, {0, comment_start(line)});
    return t.begin < t.end;
}

// `n` in at least `digits` digits.
std::string with_digits(int n, std::size_t digits) {
    std::string out = std::to_string(n);
    if (out.size() < digits) out.insert(0, digits - out.size(), '0');
    return out;
}

// Inserts `line` after line `after` with the line end `end` (else the one of the line
// before); a line before that was the file's last, without a line end, gets one, so the
// file still ends as it did. Returns the new line's index.
std::size_t insert_line(PanelText& text, std::size_t after, std::string line,
                        const std::string& end) {
    PanelLine added{std::move(line), ""};
    PanelLine& before = text.lines[after];
    if (before.end.empty())
        before.end = end.empty() ? file_line_end(text) : end;
    else
        added.end = end.empty() ? before.end : end;
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                      std::move(added));
    return after + 1;
}

// Erases line `index`; the lines around it keep their line ends as they were.
void erase_line(PanelText& text, std::size_t index) {
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(index));
}

namespace {

// The reader's walk through the sections and key lines, as far as its bounds go: `at` is
// called for every line with the count so far and whether the bounds let it be read.
template <typename AT> ReadCount walk_bounds(const PanelText& text, AT&& at) {
    ReadCount count;
    std::unordered_set<std::string> opened; // section names as the reader keys them
    enum class In { none, window, other, skipped } in = In::none;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const LineShape s = shape_of(text.lines[i].text);
        if (s.header) {
            const std::string_view line = text.lines[i].text;
            const Span t = trimmed(line, {0, comment_start(line)});
            const std::string name =
                lower_text(part(line, trimmed(line, {t.begin + 1, t.end - 1})));
            const std::string key = !s.section ? name
                                    : s.section->vcockpit
                                        ? "vcockpit" + std::to_string(s.section->number)
                                        : "window" + std::to_string(s.section->number);
            if (opened.contains(key)) {
                in = In::skipped; // given again: the first one is read
            } else if (opened.size() >= max_panel_sections) {
                ++count.sections; // one more than the reader reads
                if (!at(i, false, true)) return count;
                in = In::skipped;
                continue;
            } else {
                opened.insert(key);
                ++count.sections;
                in = s.section ? In::window : In::other;
            }
        } else if (in == In::skipped && count.sections > max_panel_sections) {
            if (!at(i, false, true)) return count;
            continue;
        } else if (in == In::window && s.keyed &&
                   !known_window_key(lower_text(part(text.lines[i].text, s.key)))) {
            if (++count.entries > max_panel_entries) {
                if (!at(i, false, false)) return count;
                continue;
            }
        }
        if (!at(i, true, false)) return count;
    }
    return count;
}

} // namespace

ReadCount read_count(const PanelText& text) {
    return walk_bounds(text, [](std::size_t, bool, bool) { return true; });
}

bool read_whole(const PanelText& text, std::size_t more) {
    const ReadCount c = read_count(text);
    return c.sections + more <= max_panel_sections && c.entries + more <= max_panel_entries;
}

void check_lines_read(const PanelText& text, const std::vector<int>& lines) {
    std::vector<int> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.empty()) return;
    auto next = sorted.begin();
    walk_bounds(text, [&](std::size_t i, bool read, bool sections) {
        while (next != sorted.end() && *next < line_number(i)) ++next;
        if (next == sorted.end()) return false;
        if (read || *next != line_number(i)) return true;
        throw UsageError(
            "line " + std::to_string(*next) + " stands past the " +
            (sections ? std::to_string(max_panel_sections) + " sections"
                      : std::to_string(max_panel_entries) + " gauge and other key lines") +
            " the reader reads, so what the edit writes there would not be read; nothing was "
            "written");
    });
}

} // namespace orvane::host::panel_lines
