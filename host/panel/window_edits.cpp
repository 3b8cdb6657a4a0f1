// Orvane panel host: the windows of panel.cfg set, titled, added and removed, byte-exact.
#include "host/panel/window_edits.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_lines.h"

namespace orvane::host {

using namespace panel_lines;

namespace {

// The highest zorder a window edit writes: windows are stacked by it, higher on top.
constexpr int max_window_zorder = 9999;

// Whole numbers separated by commas, each checked, written as "640,480".
std::string numbers_value(std::string_view key, std::string_view value, std::size_t least,
                          std::size_t most, int low, int high) {
    // A value is refused whole: one field out of range stops the edit before anything is written,
    // and a bad field is reported ahead of a wrong count.
    std::vector<int> numbers;
    for (std::size_t start = 0;;) {
        // The end of the value stands in for a missing comma, so the last field goes through the
        // same steps as the others and the loop ends after it.
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const auto n = whole_number<int>(value.substr(start, comma - start));
        if (!n || *n < low || *n > high)
            throw UsageError(std::string(key) + " takes " +
                             (most == 1 ? "a whole number" : "whole numbers") + " " +
                             std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                             echoed(value) + "'");
        numbers.push_back(*n);
        if (comma == value.size()) break;
        start = comma + 1;
    }
    // The count is judged once the value is split: size_mm takes 640 or 640,480, but 640,480,10
    // gives three numbers against a most of 2 and is refused.
    if (numbers.size() < least || numbers.size() > most)
        throw UsageError(std::string(key) + " takes " +
                         (least == most ? std::to_string(least)
                                        : std::to_string(least) + " or " + std::to_string(most)) +
                         " number" + (most == 1 ? "" : "s") + ", not '" + echoed(value) + "'");
    // Built again from the parsed numbers, not copied from the input, so only digits and commas
    // reach the file.
    std::string out;
    for (const int n : numbers) {
        if (!out.empty()) out += ',';
        out += std::to_string(n);
    }
    return out;
}

// Decimal numbers separated by commas ("0.25,0.5"), `count` of them, each from `low` (above
// it, unless `low_too`) to `high`, written with the digits given; `what` says what it takes.
std::string fractions_value(std::string_view key, std::string_view value, std::size_t count,
                            double low, bool low_too, double high, std::string_view what) {
    // Throws on every call, so the code after a refuse() can rely on the condition that was
    // tested.
    const auto refuse = [&] {
        throw UsageError(std::string(key) + " takes " + std::string(what) + ", not '" +
                         echoed(value) + "'");
    };
    std::string out;
    std::size_t n = 0;
    for (std::size_t start = 0;;) {
        const std::size_t comma = std::min(value.find(',', start), value.size());
        const std::string_view field = trimmed_text(value.substr(start, comma - start));
        // Digits with at most one point, and a digit besides it.
        const std::size_t point = field.find('.');
        // Lets through "5", ".5" and "5." but not ".", "1.2.3", "-1" or "1e3". With the
        // 12-character limit below, std::stod gets only short plain numbers, so it finds a number
        // to read and cannot overflow.
        const bool decimal = !field.empty() && field != "." &&
                             field.find_first_not_of("0123456789.") == std::string_view::npos &&
                             (point == std::string_view::npos ||
                              field.find('.', point + 1) == std::string_view::npos);
        if (!decimal || field.size() > 12) refuse();
        const double v = std::stod(std::string(field));
        // The lower bound itself is the only difference between window_size and window_pos: 0 is
        // refused for a size and accepted for a position.
        if (v < low || (!low_too && v == low) || v > high) refuse();
        if (!out.empty()) out += ',';
        // The text is kept, not the double, so 0.50 stays 0.50 and no rounding gets into the file.
        out += field;
        ++n;
        if (comma == value.size()) break;
        start = comma + 1;
    }
    if (n != count) refuse();
    return out;
}

// A window setting's value as it is written, checked as the reader checks it.
std::string setting_bytes(const PanelText& text, std::string_view key, std::string_view value) {
    // Expects the lower-case key from setting_name. "title" does not come here: set_window_key and
    // add_window both deal with it first.
    if (key == "size_mm") return numbers_value(key, value, 1, 2, 1, max_panel_units);
    if (key == "pixel_size") return numbers_value(key, value, 2, 2, 1, max_panel_units);
    if (key == "position") return numbers_value(key, value, 1, 1, 0, 8);
    if (key == "visible" || key == "nomenu") return numbers_value(key, value, 1, 1, 0, 1);
    if (key == "zorder") return numbers_value(key, value, 1, 1, 0, max_window_zorder);
    if (key == "background_color") return numbers_value(key, value, 3, 3, 0, 255);
    if (key == "window_size")
        return fractions_value(key, value, 2, 0, false, 1,
                               "W,H, fractions of the screen above 0 to 1 (0.5,0.25)");
    if (key == "window_pos")
        return fractions_value(key, value, 2, 0, true, 1,
                               "X,Y, fractions of the screen 0 to 1 (0.5,0.75)");
    if (key == "window_size_ratio")
        return fractions_value(key, value, 1, 0, false, 100, "a decimal number above 0 to 100");
    // The keys not matched above take free text, which value_bytes turns into the bytes for the
    // file; the only rule added here is that something must be left to write.
    std::string bytes = value_bytes(text, value, key);
    if (bytes.empty()) throw UsageError(std::string(key) + " needs a value");
    return bytes;
}

// Joins the names with commas for the refusal in setting_name, so the message follows
// window_settings when that list changes.
std::string known_settings() {
    std::string out;
    for (const std::string_view k : window_settings)
        out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// The setting's name in lower case, refused unless it is one of window_settings.
std::string setting_name(std::string_view setting) {
    // Spaces around the name and its case do not matter: " Size_MM " gives size_mm. The same
    // lower-case form is compared with the section's keys and written when a new key line is made.
    const std::string key = lower_text(part(setting, trimmed(setting, {0, setting.size()})));
    if (std::find(std::begin(window_settings), std::end(window_settings), key) ==
        std::end(window_settings))
        throw UsageError("'" + echoed(setting) + "' is not a window setting (" + known_settings() +
                         ")");
    return key;
}

// How a section writes its key lines: the indent and what stands between key and value.
struct KeyStyle {
    std::string indent;       // before the key
    std::string assign = "="; // from the key's end to the value
};

// Takes the style from the first key line that is not a gauge line, or in the titles section from
// the first WindowNN line. A line "  size_mm = 640,480" gives an indent of two spaces and " = "
// between key and value; with no such line the defaults stand. Index 0 is the header, so the
// search starts at 1.
KeyStyle key_style(const PanelText& text, const WindowSpan& w, bool titles) {
    for (std::size_t i = 1; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        const std::string_view line = text.lines[w.header + i].text;
        if (!s.keyed || s.gauge || (titles && !numbered(part(line, s.key), "window"))) continue;
        const Span v = trimmed(line, {s.eq + 1, s.value_end});
        // With an empty value there is no first character to measure up to, so the style ends
        // right after the equals sign and takes no trailing spaces along.
        const std::size_t value = v.begin < v.end ? v.begin : s.eq + 1;
        return {std::string(line.substr(0, s.key.begin)),
                std::string(line.substr(s.key.end, value - s.key.end))};
    }
    return {};
}

// The first [Window Titles] section, as the reader takes it.
std::optional<WindowSpan> find_titles(const PanelText& text) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const LineShape s = shape_of(text.lines[i].text);
        if (s.header && s.titles) return find_window_at(text, i);
    }
    return std::nullopt;
}

// A title line's number ("Window03" to 3), or nothing for another line.
std::optional<int> title_number(const PanelText& text, const WindowSpan& titles, std::size_t i) {
    // Here `i` counts from the titles header, as the shapes do; the line in the file is header +
    // i.
    const LineShape& s = titles.shapes[i];
    if (!s.keyed) return std::nullopt;
    return numbered(part(text.lines[titles.header + i].text, s.key), "window");
}

// The [WindowNN] number of a header line, and where its digits stand on the line.
struct HeaderNumber {
    int number = 0;         // NN
    std::size_t digits = 0; // where its digits start
    std::size_t count = 0;  // how many there are
};

// Gives nothing for [VCockpitNN] headers and for lines that are no section header, so callers
// count and renumber plain windows only. For "[Window07]" it gives number 7, digits at 7 and count
// 2, which lets remove_window replace the digits and leave the rest of the line as it was.
std::optional<HeaderNumber> window_header_number(std::string_view line) {
    const LineShape s = shape_of(line);
    if (!s.header || !s.section || s.section->vcockpit) return std::nullopt;
    const std::size_t close = line.find(']', line.find('['));
    // Walks back from the bracket, first over spaces and then over digits, so spaces before the
    // bracket are not counted as part of the number.
    std::size_t end = close;
    while (end > 0 && panel_space(line[end - 1])) --end;
    std::size_t start = end;
    while (start > 0 && line[start - 1] >= '0' && line[start - 1] <= '9') --start;
    return HeaderNumber{s.section->number, start, end - start};
}

// Writes window `n`'s title (bytes as they go into the file): its line in [Window Titles]
// rewritten, else added in number order, else a [Window Titles] section made before the
// first window section.
EditResult write_title(PanelText& text, int n, const std::string& bytes) {
    const std::string name = "[Window" + two_digits(n) + "]";
    const auto titles = find_titles(text);
    if (!titles) {
        // Titles for some windows alone would leave the others unopened.
        std::size_t first = text.lines.size();
        // One pass does both jobs: it refuses when another [WindowNN] exists and notes the first
        // section header, of either kind, as the place to insert. All of it runs before the first
        // change, and `first` still at lines.size() means no section was found.
        for (std::size_t i = 0; i < text.lines.size(); ++i) {
            const auto h = window_header_number(text.lines[i].text);
            if (h && h->number != n)
                throw UsageError("the file has no [Window Titles] section, and titling " + name +
                                 " alone would leave the other windows unopened");
            const LineShape s = shape_of(text.lines[i].text);
            if (s.header && s.section && first == text.lines.size()) first = i;
        }
        const std::string end = file_line_end(text);
        // The empty third line keeps the new section apart from what follows. It is not reported
        // as changed.
        const std::vector<PanelLine> added = {
            {"[Window Titles]", end}, {"Window" + two_digits(n) + "=" + bytes, end}, {"", end}};
        // Appending after a last line that has no line end would join the new header onto it, so
        // that line gets its end first.
        if (first == text.lines.size() && !text.lines.empty() && text.lines.back().end.empty())
            text.lines.back().end = end;
        text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(first), added.begin(),
                          added.end());
        return {name, line_number(first + 1), {line_number(first), line_number(first + 1)}};
    }
    // `before` ends as the last line with a lower number, `after` as the first with a higher one.
    // They are indexes into the whole file, unlike `i`.
    std::optional<std::size_t> before, after, last;
    for (std::size_t i = 1; i < titles->shapes.size(); ++i) {
        const auto number = title_number(text, *titles, i);
        if (!number) continue;
        const std::size_t index = titles->header + i;
        if (*number == n) {
            PanelLine& line = text.lines[index];
            const LineShape& s = titles->shapes[i];
            const Span v = trimmed(line.text, {s.eq + 1, s.value_end});
            // Only the trimmed value is replaced; the key, the spacing and whatever follows the
            // value on the line stay byte for byte.
            line.text.replace(v.begin, v.end - v.begin, bytes);
            return {name, line_number(index), {line_number(index)}};
        }
        if (*number < n) before = index;
        if (*number > n && !after) after = index;
        last = index;
    }
    const KeyStyle style = key_style(text, *titles, true);
    // A new title copies the spelling and digit count of the last one: after "WINDOW003" the key
    // for 4 is "WINDOW004". The 6 is the length of "window", and the prefix is copied because the
    // line it comes from may move when a line is inserted.
    std::string prefix = "Window";
    std::size_t digits = 2;
    if (last) {
        const std::string_view key =
            part(text.lines[*last].text, titles->shapes[*last - titles->header].key);
        prefix = std::string(key.substr(0, 6));
        digits = key.size() - 6;
    }
    // The new line goes below `at`. With titles 00, 01 and 03, title 02 goes below 01; with only
    // higher numbers it goes just above the first of them, and in an empty section right under the
    // header.
    const std::size_t at = before ? *before : after ? *after - 1 : last ? *last : titles->header;
    const std::size_t index = insert_line(
        text, at, style.indent + prefix + with_digits(n, digits) + style.assign + bytes, "");
    return {name, line_number(index), {line_number(index)}};
}

} // namespace

// A missing or blank value means the key is to be dropped. The name and the value are checked
// before any line is touched, so a refusal here leaves the text as it was.
EditResult set_window_key(PanelText& text, std::optional<SectionRef> window,
                          std::string_view setting, std::optional<std::string_view> value) {
    const std::string key = setting_name(setting);
    if (value && part(*value, trimmed(*value, {0, value->size()})).empty()) value.reset();
    const WindowSpan w = find_window(text, window);
    // A title is not a key of the window's own section but a line in [Window Titles], so it leaves
    // this path for write_title.
    if (key == "title") {
        if (w.id.vcockpit)
            throw UsageError(section_name(w.id) + " has no title; [Window Titles] names windows");
        if (!value)
            throw UsageError("a window's title cannot be empty; remove-window removes a window");
        return write_title(text, w.id.number, value_bytes(text, *value, "the title"));
    }
    const std::optional<std::string> bytes =
        value ? std::optional(setting_bytes(text, key, *value)) : std::nullopt;
    // The last line of the key is the one the reader keeps; a new one goes after the
    // section's key lines that stand before its gauges.
    std::optional<std::size_t> found, last_key;
    // Once a gauge line is seen `last_key` stops moving, while the search for the key goes on to
    // the section's end. With size_mm, file, gauge00 and visible, a new key goes below file, yet
    // an edit of visible still finds its line.
    bool gauges = false;
    for (std::size_t i = 1; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (!s.keyed) continue;
        gauges = gauges || s.gauge;
        if (s.gauge) continue;
        if (lower_text(part(text.lines[w.header + i].text, s.key)) == key) found = w.header + i;
        if (!gauges) last_key = w.header + i;
    }
    EditResult r{section_name(w.id), line_number(w.header), {}};
    if (found && !bytes) {
        erase_line(text, *found);
        // Names the place the line had; `changed` stays empty, as no line is left to show.
        r.line = line_number(*found);
        return r;
    }
    if (found) {
        PanelLine& line = text.lines[*found];
        const LineShape& s = w.shapes[*found - w.header];
        const Span v = trimmed(line.text, {s.eq + 1, s.value_end});
        line.text.replace(v.begin, v.end - v.begin, *bytes);
        r.line = line_number(*found);
        r.changed = {r.line};
        return r;
    }
    if (!bytes) return r; // nothing to drop
    const KeyStyle style = key_style(text, w, false);
    // A section with no key line ahead of its gauges gets the new key directly under its header.
    const std::size_t index = insert_line(text, last_key.value_or(w.header),
                                          style.indent + key + style.assign + *bytes, "");
    r.line = line_number(index);
    r.changed = {r.line};
    return r;
}

// Checks the title and the settings first, then picks the number, then writes header, settings and
// title in that order. The title comes last because it can shift the lines of the new section.
EditResult add_window(PanelText& text, std::string_view title,
                      const std::vector<WindowSetting>& settings) {
    if (part(title, trimmed(title, {0, title.size()})).empty())
        throw UsageError("a new window needs a title");
    const std::string title_bytes = value_bytes(text, title, "the title");
    std::vector<std::string> lines;
    for (const WindowSetting& setting : settings) {
        const std::string key = setting_name(setting.key);
        if (key == "title") throw UsageError("the title is given apart from the settings");
        for (const WindowSetting& other : settings)
            if (&other != &setting && lower_text(other.key) == key && &other < &setting)
                throw UsageError(key + " is given twice");
        // Kept as key=value and split again at the first equals sign when written; the key has
        // none, so one inside the value survives.
        lines.push_back(key + "=" + setting_bytes(text, key, setting.value));
    }
    // After the last window section in the file, numbered after the highest window.
    int number = 0;
    std::optional<std::size_t> last_header;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const auto h = window_header_number(text.lines[i].text);
        if (!h) continue;
        // Gaps are not filled: windows 00, 01 and 05 make the new one 06, and a file without
        // windows starts at 0. `last_header` follows file order and need not be the highest
        // number.
        number = std::max(number, h->number + 1);
        last_header = i;
    }
    if (number > max_window_number)
        throw UsageError("the file has [Window" + std::to_string(number - 1) +
                         "]; the simulator opens no window past [Window" +
                         std::to_string(max_window_number) + "]");
    std::string header = "[Window" + two_digits(number) + "]";
    KeyStyle style;
    std::size_t after = text.lines.empty() ? 0 : text.lines.size() - 1;
    if (last_header) {
        const WindowSpan last = find_window_at(text, *last_header);
        // A reference into the text, good only until a line is inserted; the header and style are
        // copied out of it before that.
        const std::string& model = text.lines[*last_header].text;
        const HeaderNumber h = *window_header_number(model);
        // The header copies the last one's spelling and width, with at least two digits: if the
        // highest window is 9 and the last header reads "[WINDOW09]", the new one is "[WINDOW10]".
        header = "[" + std::string(part(model, trimmed(model, {model.find('[') + 1, h.digits}))) +
                 with_digits(number, std::max<std::size_t>(2, h.count)) + "]";
        style = key_style(text, last, false);
        after = *last_header;
        for (std::size_t i = 0; i < last.shapes.size(); ++i)
            if (says_something(text.lines[last.header + i].text)) after = last.header + i;
    }
    std::size_t at = 0;
    if (text.lines.empty()) {
        text.lines.push_back({header, ""});
    } else {
        // `at` is the line last written, and each insertion goes below it. A blank line is added
        // only when the line above says something; otherwise that line already separates the two.
        at = says_something(text.lines[after].text) ? insert_line(text, after, "", "") : after;
        at = insert_line(text, at, header, "");
    }
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        // Feeding the returned index back in keeps the settings in the order given.
        at = insert_line(
            text, at, style.indent + line.substr(0, eq) + style.assign + line.substr(eq + 1), "");
    }
    // A file that titles no window is read without titles; its new window is too.
    EditResult t;
    // Neither case meets the refusal in write_title: there is a titles section already, or the new
    // window is the only one.
    if (find_titles(text) || !last_header) t = write_title(text, number, title_bytes);
    // Looked up again because a title line written above the section has moved it down. The header
    // and its settings stand together, so their lines can be counted from here.
    const WindowSpan made = find_window(text, SectionRef(number));
    EditResult r{section_name(number), line_number(made.header), {}};
    for (std::size_t i = 0; i <= lines.size(); ++i)
        r.changed.push_back(line_number(made.header + i));
    r.changed.insert(r.changed.end(), t.changed.begin(), t.changed.end());
    // The titles section may stand above or below the new window, so the two groups of lines are
    // put in one order.
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

// Works in three steps that must keep their order: collect and refuse, renumber in place, then
// erase. Up to the erasing no line moves, so every index gathered from the first lookup still
// holds.
EditResult remove_window(PanelText& text, int window) {
    const WindowSpan w = find_window(text, SectionRef(window));
    // Its lines: the header to its last line that says anything, and the blank lines after.
    std::size_t stop = w.header + 1;
    for (std::size_t i = 0; i < w.shapes.size(); ++i)
        if (says_something(text.lines[w.header + i].text)) stop = w.header + i + 1;
    while (stop < w.end && part(text.lines[stop].text,
                                trimmed(text.lines[stop].text, {0, text.lines[stop].text.size()}))
                               .empty())
        ++stop;
    std::vector<std::size_t> erased;
    for (std::size_t i = w.header; i < stop; ++i) erased.push_back(i);
    std::vector<std::size_t> renumbered;
    // The window numbers that have a section: a title without one (Window17=iconpanel) is
    // not a window that closes up, and keeps its number.
    std::set<int> sections;
    // Gathered before any header is renumbered; the title loop further down depends on these being
    // the old numbers.
    for (const PanelLine& line : text.lines)
        if (const auto h = window_header_number(line.text)) sections.insert(h->number);
    // Refused before a line changes: a window closing up onto a title kept for no section.
    const auto titles = find_titles(text);
    std::set<int> kept; // titles without a section, which keep their numbers
    if (titles) {
        for (std::size_t i = 1; i < titles->shapes.size(); ++i) {
            const auto n = title_number(text, *titles, i);
            if (n && *n > window && !sections.contains(*n)) kept.insert(*n);
        }
        // Example: window 3 is removed, there is a title Window17 without a section, and
        // [Window18] exists. 18 would close up to 17 and take that title, so the edit is refused.
        for (const int n : sections)
            if (n > window && kept.contains(n - 1))
                throw UsageError("[Window" + two_digits(n) + "] would become [Window" +
                                 two_digits(n - 1) +
                                 "], whose title in [Window Titles] has no "
                                 "section of its own; renumber or remove that title first");
    }
    // The windows after it, and their titles, close up by one.
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        // The removed section's own lines are passed over; they are already in `erased`.
        if (i >= w.header && i < stop) continue;
        const auto h = window_header_number(text.lines[i].text);
        if (!h || h->number <= window) continue;
        // The digits keep their width, so "[Window10]" becomes "[Window09]". With window 2 gone, 3
        // becomes 2 and 4 becomes 3.
        text.lines[i].text.replace(h->digits, h->count, with_digits(h->number - 1, h->count));
        renumbered.push_back(i);
    }
    if (titles) {
        bool gone = false;
        for (std::size_t i = 1; i < titles->shapes.size(); ++i) {
            const auto n = title_number(text, *titles, i);
            if (!n || *n < window) continue;
            const std::size_t index = titles->header + i;
            if (*n == window) {
                if (!gone) erased.push_back(index);
                gone = true;
                continue;
            }
            if (!sections.contains(*n)) continue;
            const Span key = titles->shapes[i].key;
            // Skips the six letters of "window" and rewrites only the digits, so the title keeps
            // its spelling, width and value.
            text.lines[index].text.replace(key.begin + 6, key.end - key.begin - 6,
                                           with_digits(*n - 1, key.end - key.begin - 6));
            renumbered.push_back(index);
        }
    }
    // A title line may lie above the section, so the indexes need sorting. Erasing from the bottom
    // up keeps the smaller ones valid, and the lower_bound below needs the order too.
    std::sort(erased.begin(), erased.end());
    for (auto i = erased.rbegin(); i != erased.rend(); ++i) erase_line(text, *i);
    EditResult r{section_name(window), line_number(w.header), {}};
    for (const std::size_t i : renumbered) {
        // A renumbered line moves up by the number of erased lines above it: with 3, 10 and 11
        // erased, index 14 ends at 11.
        const auto before = std::lower_bound(erased.begin(), erased.end(), i) - erased.begin();
        r.changed.push_back(line_number(i - static_cast<std::size_t>(before)));
    }
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

// An edit without a value passes on as nullopt, which drops the key. The view points into `edit`,
// which has to outlive the call.
EditResult window_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return set_window_key(text, edit.window, edit.setting,
                          edit.value ? std::optional<std::string_view>(*edit.value) : std::nullopt);
}

EditResult add_window_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    // A missing title becomes an empty one, which add_window refuses, so the check stays in one
    // place.
    return add_window(text, edit.value.value_or(""), edit.settings);
}

EditResult remove_window_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    // remove_window takes a bare number and looks for [WindowNN], so without this test a request
    // for [VCockpit01] would remove [Window01].
    if (!edit.window || edit.window->vcockpit) throw UsageError("name the [WindowNN] to remove");
    return remove_window(text, edit.window->number);
}

} // namespace orvane::host
