// Orvane panel host: the draw order of gauge lines, one line written as given, and the keys
// of [Views], [Default View] and [Color], byte-exact.
#include "host/panel/line_edits.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_lines.h"

namespace orvane::host {

using namespace panel_lines;

namespace {

// The gauge lines of a window by number: each number's lines (more than one when it is
// given twice).
std::map<int, std::vector<std::size_t>> gauges_by_number(const WindowSpan& w) {
    std::map<int, std::vector<std::size_t>> out;
    for (std::size_t i = 0; i < w.shapes.size(); ++i)
        if (w.shapes[i].gauge) out[w.shapes[i].number].push_back(w.header + i);
    return out;
}

// A gauge key given a new number, its spelling and number of digits kept.
void renumber_key(std::string& line, const LineShape& s, int number) {
    const std::size_t digits = s.key.end - s.key.begin - 5;
    line.replace(s.key.begin + 5, digits, with_digits(number, digits));
}

// Moves line `from` to stand at index `to` (as numbered once it is taken out), every line
// keeping its line end, and the file ending as it did.
void move_line(PanelText& text, std::size_t from, std::size_t to) {
    const bool open_end = text.lines.back().end.empty();
    if (open_end) text.lines.back().end = file_line_end(text);
    PanelLine moved = std::move(text.lines[from]);
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(from));
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
    if (open_end) text.lines.back().end.clear();
}

// A section's name as its header writes it ("[ Default View ]" is "Default View").
std::string header_name(std::string_view line) {
    const Span t = trimmed(line, {0, comment_start(line)});
    return std::string(part(line, trimmed(line, {t.begin + 1, t.end - 1})));
}

// The first header of the section named `name` (any case), or nothing.
std::optional<std::size_t> find_section_header(const PanelText& text, std::string_view name) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        // Only a line that starts with '[' may be a header: the others are passed at once.
        const std::string_view line = text.lines[i].text;
        const std::size_t first = line.find_first_not_of(" \t\r\v");
        if (first == std::string_view::npos || line[first] != '[') continue;
        const LineShape s = shape_of(line);
        if (s.header && same_text(header_name(line), name)) return i;
    }
    return std::nullopt;
}

// The section's name as key_sections spells it; UsageError for another.
std::string_view key_section(std::string_view section) {
    const std::string_view name = trimmed_text(section);
    for (const std::string_view s : key_sections)
        if (same_text(s, name)) return s;
    throw UsageError("'" + echoed(section) +
                     "' is not a section section-key edits (Views, Default View, Color)");
}

} // namespace

DrawOrder draw_order(std::string_view word) {
    const std::string w = lower_text(trimmed_text(word));
    if (w == "forward") return DrawOrder::forward;
    if (w == "back") return DrawOrder::back;
    if (w == "front") return DrawOrder::front;
    if (w == "bottom") return DrawOrder::bottom;
    throw UsageError("order a gauge forward, back, front or bottom, not '" + echoed(word) + "'");
}

EditResult order_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                       DrawOrder order) {
    const WindowSpan w = find_window(text, window);
    const std::size_t index = find_gauge(text, w, key);
    const auto numbers = gauges_by_number(w);
    const int n = w.shapes[index - w.header].number;
    // The simulator reads a window's gauges up to the first missing number: the gauge moves
    // among the numbers next to its own with no gap between.
    int target = n;
    const bool up = order == DrawOrder::forward || order == DrawOrder::front;
    const bool all_the_way = order == DrawOrder::front || order == DrawOrder::bottom;
    for (int next = up ? n + 1 : n - 1; next >= 0 && numbers.contains(next); next += up ? 1 : -1) {
        target = next;
        if (!all_the_way) break;
    }
    const std::string name(part(text.lines[index].text, w.shapes[index - w.header].key));
    if (target == n)
        throw UsageError(section_name(w.id) + ": " + echoed(name) + " is drawn " +
                         (up ? "over every other gauge already (no gauge after it)"
                             : "under every other gauge already (no gauge before it)"));
    const int low = std::min(n, target), high = std::max(n, target);
    for (int k = low; k <= high; ++k) {
        const auto& lines = numbers.at(k);
        if (lines.size() < 2) continue;
        std::string list;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            list += i == 0 ? "" : i + 1 == lines.size() ? " and " : ", ";
            list += std::to_string(line_number(lines[i]));
        }
        throw UsageError(section_name(w.id) + " gives gauge number " + std::to_string(k) +
                         " on lines " + list +
                         "; renumbering would put the gauges onto each other, so edit these "
                         "lines by hand");
    }
    // The gauges between close up by one; the gauge takes the target's number.
    for (int k = low; k <= high; ++k) {
        const std::size_t at = numbers.at(k).front();
        const int becomes = k == n ? target : up ? k - 1 : k + 1;
        renumber_key(text.lines[at].text, w.shapes[at - w.header], becomes);
    }
    // The line goes after the line of the number it takes (before it, going back), so a
    // file written in number order stays so.
    const std::size_t beside = numbers.at(target).front();
    if (up)
        move_line(text, index, beside > index ? beside : beside + 1);
    else
        move_line(text, index, beside < index ? beside : beside - 1);
    const WindowSpan after = find_window_at(text, w.header);
    EditResult r;
    for (std::size_t i = 0; i < after.shapes.size(); ++i) {
        const LineShape& s = after.shapes[i];
        if (!s.gauge || s.number < low || s.number > high) continue;
        r.changed.push_back(line_number(after.header + i));
        if (s.number == target) {
            r.key = std::string(part(text.lines[after.header + i].text, s.key));
            r.line = line_number(after.header + i);
        }
    }
    return r;
}

EditResult set_line(PanelText& text, int line, std::string_view utf8) {
    if (line < 1 || static_cast<std::size_t>(line) > text.lines.size())
        throw UsageError("the file has lines 1 to " + std::to_string(text.lines.size()) +
                         ", not line " + std::to_string(line));
    if (!valid_utf8(utf8)) throw UsageError("the line's text is not UTF-8 text");
    if (utf8.find_first_of("\r\n") != std::string_view::npos)
        throw UsageError("the line's text holds a line end, which would split it in two; "
                         "write each line apart");
    if (utf8.find('\0') != std::string_view::npos)
        throw UsageError("the line's text holds a NUL byte, which the simulator cannot read");
    const FileEncoding file = encoding_of(text);
    std::string bytes;
    if (file.writes_utf8) {
        bytes = std::string(utf8);
    } else {
        const auto cp = to_cp1252(utf8);
        if (!cp)
            throw UsageError("the line's text holds a character this file's Windows-1252 (ANSI) "
                             "text cannot hold; save the file as UTF-8 to write it");
        bytes = *cp;
    }
    check_read_back(file, {{std::string(utf8), bytes}});
    const PanelText before = text;
    const auto i = static_cast<std::size_t>(line - 1);
    text.lines[i].text = bytes;
    try {
        check_encoding_kept(before, text);
    } catch (const UsageError&) {
        text = before;
        throw;
    }
    return {"line " + std::to_string(line), line, {line}};
}

EditResult set_section_key(PanelText& text, std::string_view section, std::string_view key,
                           std::optional<std::string_view> value) {
    const std::string_view name = key_section(section);
    const std::string_view k = trimmed_text(key);
    const bool fits = !k.empty() && std::all_of(k.begin(), k.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7F && c != '=' && c != '[' && c != ']' && c != ';' && c != '/';
    });
    if (!fits)
        throw UsageError("'" + echoed(key) + "' is not a key of [" + std::string(name) +
                         "]: letters, digits and marks without spaces, '=', '[', ']', ';' or '/'");
    if (value && trimmed_text(*value).empty()) value.reset();
    const std::optional<std::string> bytes =
        value ? std::optional(value_bytes(text, *value, "the value")) : std::nullopt;
    std::string header = "[";
    header.append(name).append("]");
    const auto at = find_section_header(text, name);
    if (!at) {
        if (!bytes) return {header, 0, {}}; // nothing to drop
        const std::string end = file_line_end(text);
        std::vector<std::string> added;
        const bool empty = text.lines.size() == 1 && text.lines[0].text.empty() &&
                           text.lines[0].end.empty() && text.bom.empty();
        if (empty) text.lines.clear();
        if (!text.lines.empty() &&
            !trimmed_text(text.lines.back().text).empty()) // a blank line before it
            added.push_back("");
        added.push_back(header);
        added.push_back(std::string(k) + "=" + *bytes);
        // A file that ends without a line end still does.
        const bool open_end = !text.lines.empty() && text.lines.back().end.empty();
        if (open_end) text.lines.back().end = end;
        const std::size_t first = text.lines.size();
        for (const std::string& l : added) text.lines.push_back({l, end});
        if (open_end) text.lines.back().end.clear();
        const int header_line = line_number(first + added.size() - 2);
        return {header, header_line, {header_line, header_line + 1}};
    }
    const WindowSpan s = find_window_at(text, *at);
    std::vector<std::size_t> found;
    std::optional<std::size_t> last_key;
    std::size_t last_said = s.header;
    for (std::size_t i = 1; i < s.shapes.size(); ++i) {
        const LineShape& shape = s.shapes[i];
        if (says_something(text.lines[s.header + i].text)) last_said = s.header + i;
        if (!shape.keyed) continue;
        last_key = s.header + i;
        if (same_text(part(text.lines[s.header + i].text, shape.key), k))
            found.push_back(s.header + i);
    }
    EditResult r{header, line_number(s.header), {}};
    if (!bytes) {
        for (auto i = found.rbegin(); i != found.rend(); ++i) erase_line(text, *i);
        if (!found.empty()) r.line = line_number(found.front());
        return r;
    }
    if (!found.empty()) {
        // The last line of the key is the one read; it gets the value.
        const std::size_t i = found.back();
        PanelLine& line = text.lines[i];
        const LineShape& shape = s.shapes[i - s.header];
        const Span v = trimmed(line.text, {shape.eq + 1, shape.value_end});
        line.text.replace(v.begin, v.end - v.begin, *bytes);
        r.line = line_number(i);
        r.changed = {r.line};
        return r;
    }
    // Written as the section's key lines are: their indent and what stands around '='.
    std::string indent, assign = "=";
    if (last_key) {
        const std::string_view model = text.lines[*last_key].text;
        const LineShape& shape = s.shapes[*last_key - s.header];
        const Span v = trimmed(model, {shape.eq + 1, shape.value_end});
        indent = std::string(model.substr(0, shape.key.begin));
        assign = std::string(model.substr(
            shape.key.end, (v.begin < v.end ? v.begin : shape.eq + 1) - shape.key.end));
    }
    const std::size_t index = insert_line(text, last_key.value_or(last_said),
                                          indent + std::string(k) + assign + *bytes, "");
    r.line = line_number(index);
    r.changed = {r.line};
    return r;
}

std::vector<SectionKey> section_keys(const PanelText& text, std::string_view section) {
    std::vector<SectionKey> out;
    const auto at = find_section_header(text, section);
    if (!at) return out;
    const WindowSpan s = find_window_at(text, *at);
    const bool utf8 = encoding_of(text).reads_utf8;
    const auto read = [&](std::string_view bytes) {
        return utf8 ? std::string(bytes) : from_cp1252(bytes);
    };
    for (std::size_t i = 1; i < s.shapes.size(); ++i) {
        const LineShape& shape = s.shapes[i];
        if (!shape.keyed) continue;
        const std::string_view line = text.lines[s.header + i].text;
        out.push_back({line_number(s.header + i), read(part(line, shape.key)),
                       read(part(line, trimmed(line, {shape.eq + 1, shape.value_end})))});
    }
    return out;
}

EditResult order_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return order_gauge(text, edit.window, edit.key, edit.order);
}

EditResult set_line_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return set_line(text, edit.line, edit.value.value_or(""));
}

EditResult section_key_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return set_section_key(text, edit.section, edit.setting,
                           edit.value ? std::optional<std::string_view>(*edit.value)
                                      : std::nullopt);
}

} // namespace orvane::host
