// Orvane panel host: gauge lines of panel.cfg moved, resized, added and removed, byte-exact.
#include "host/panel/panel_config_edit.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/panel/panel_config.h"
#include "host/panel/panel_text.h"

namespace orvane::host {

namespace {

// A part of a line: [begin, end).
struct Span {
    std::size_t begin = 0; // first byte
    std::size_t end = 0;   // one past the last byte
};

Span trimmed(std::string_view s, Span in) {
    while (in.begin < in.end && panel_space(s[in.begin])) ++in.begin;
    while (in.end > in.begin && panel_space(s[in.end - 1])) --in.end;
    return in;
}

std::string_view part(std::string_view s, Span in) { return s.substr(in.begin, in.end - in.begin); }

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

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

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

// A window section: its header line and the lines up to the next section.
struct WindowSpan {
    SectionRef id = 0;             // its kind and NN
    std::size_t header = 0;        // index of its header line
    std::size_t end = 0;           // one past its last line
    std::vector<LineShape> shapes; // the shape of every line from header to end
};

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

// ---- fields of a gauge line's value ----

// One comma-separated field after the '!': its spaces before, its text, its spaces after.
struct Field {
    std::string lead;  // spaces before the text
    std::string token; // the text
    std::string trail; // spaces after it, before the next comma
};

// A gauge line taken apart: everything before the gauge name, the fields, and the rest.
struct GaugeLine {
    std::string head;          // up to and with the '!'
    std::vector<Field> fields; // the gauge name, then x, y, width, height, anything further
    std::string rest;          // the comment and whatever follows the value
};

GaugeLine split_gauge_line(std::string_view line, const LineShape& s, std::string_view key) {
    const std::size_t bang = line.find('!', s.eq + 1);
    if (bang >= s.value_end)
        throw UsageError(std::string(key) + " has no 'Module!Gauge' name to keep; edit it by hand");
    GaugeLine g{std::string(line.substr(0, bang + 1)), {}, std::string(line.substr(s.value_end))};
    for (std::size_t start = bang + 1;;) {
        const std::size_t comma = std::min(line.find(',', start), s.value_end);
        const Span t = trimmed(line, {start, comma});
        g.fields.push_back({std::string(line.substr(start, t.begin - start)),
                            std::string(part(line, t)),
                            std::string(line.substr(t.end, comma - t.end))});
        if (comma == s.value_end) break;
        start = comma + 1;
    }
    return g;
}

std::string joined(const GaugeLine& g, const std::string& tail) {
    std::string out = g.head;
    for (std::size_t i = 0; i < g.fields.size(); ++i) {
        if (i > 0) out += ',';
        out += g.fields[i].lead + g.fields[i].token + g.fields[i].trail;
    }
    return out + tail + g.rest;
}

// A field's number replaced; the same number keeps its own spelling ("+7", "007").
void set_number(Field& f, int value) {
    if (whole_number<int>(f.token) != value) f.token = std::to_string(value);
}

// The columns where the window's gauge lines right-align their numbers, as seen from line
// `own`: for each field, the column where it ends on that line when another gauge line
// ends the same field there with a number of another length; else nothing.
std::vector<std::optional<std::size_t>> aligned_ends(const PanelText& text, const WindowSpan& w,
                                                     std::size_t own) {
    // Where each field's text starts and ends on gauge line i, read without copying the
    // line: the window may hold a hundred thousand lines.
    const auto columns = [&](std::size_t i, std::vector<Span>& out) {
        out.clear();
        const LineShape& s = w.shapes[i];
        const std::string_view line = text.lines[w.header + i].text;
        if (!s.gauge) return false;
        const std::size_t bang = line.find('!', s.eq + 1);
        if (bang >= s.value_end) return false;
        for (std::size_t start = bang + 1;;) {
            const std::size_t comma = std::min(line.find(',', start), s.value_end);
            out.push_back(trimmed(line, {start, comma}));
            if (comma == s.value_end) return true;
            start = comma + 1;
        }
    };
    std::vector<Span> mine, other;
    if (own < w.header || !columns(own - w.header, mine)) return {};
    std::vector<std::optional<std::size_t>> out(mine.size());
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        if (w.header + i == own || !columns(i, other)) continue;
        for (std::size_t f = 1; f < mine.size() && f < other.size(); ++f) {
            if (other[f].end == mine[f].end && other[f].begin != mine[f].begin)
                out[f] = mine[f].end;
        }
    }
    return out;
}

// Pads the numbers of a line to the given columns, where their spaces before are only
// spaces; at least one space stays.
void align(GaugeLine& g, const std::vector<std::optional<std::size_t>>& ends) {
    std::size_t at = g.head.size();
    for (std::size_t i = 0; i < g.fields.size(); ++i) {
        Field& f = g.fields[i];
        if (i > 0) ++at;
        const bool spaces =
            std::all_of(f.lead.begin(), f.lead.end(), [](char c) { return c == ' '; });
        if (i > 0 && i < ends.size() && ends[i] && spaces && !f.lead.empty()) {
            const std::size_t width = f.token.size() + 1;
            f.lead.assign(*ends[i] >= at + width ? *ends[i] - at - f.token.size() : 1, ' ');
        }
        at += f.lead.size() + f.token.size() + f.trail.size();
    }
}

// A number the reader takes: within max_panel_units either way.
void check_units(const char* name, int value) {
    if (value > max_panel_units || value < -max_panel_units)
        throw UsageError(std::string("the ") + name + " " + std::to_string(value) +
                         " is out of range (at most " + std::to_string(max_panel_units) +
                         " either way)");
}

void check_size(const char* name, const SizeEdit& e) {
    if (e.kind == SizeEdit::Kind::set && e.value <= 0)
        throw UsageError(std::string("the ") + name + " must be above 0, not " +
                         std::to_string(e.value));
    if (e.kind == SizeEdit::Kind::set) check_units(name, e.value);
}

// The numbers of a placement, each one the reader would take.
void check_placement(const GaugePlacement& at) {
    if (at.x) check_units("x", *at.x);
    if (at.y) check_units("y", *at.y);
    check_size("width", at.w);
    check_size("height", at.h);
}

// The fields the placement leaves: x, y, and width and height where given or kept.
void place_fields(GaugeLine& g, const GaugePlacement& at, std::string_view key) {
    check_placement(at);
    const std::size_t had = g.fields.size() - 1; // numbers on the line, extras included
    const std::array<std::optional<int>, 2> xy = {at.x, at.y};
    if (had < 2 && !(at.x && at.y))
        throw UsageError(std::string(key) + " has no position yet: give both x and y");
    const auto keeps = [&](const SizeEdit& e, std::size_t index) {
        return e.kind == SizeEdit::Kind::set || (e.kind == SizeEdit::Kind::keep && had >= index);
    };
    const bool has_w = keeps(at.w, 3);
    const bool has_h = keeps(at.h, 4);
    if (has_h && !has_w) throw UsageError(std::string(key) + ": a height needs a width before it");
    const std::size_t numbers = has_h ? 4 : has_w ? 3 : 2;
    if (had > 4 && numbers < 4)
        throw UsageError(std::string(key) +
                         " has more fields after its height; edit its size by hand");

    // The spacing new fields copy: the last number's spaces before it, and the spaces
    // the line leaves before a comma.
    const std::string lead = had >= 1 ? g.fields[had].lead : " ";
    const std::string trail = g.fields.size() >= 2 ? g.fields[g.fields.size() - 2].trail : "";
    const std::size_t count = had > 4 ? had : numbers; // fields after the name, extras kept
    std::string tail = g.fields.back().trail;
    g.fields.back().trail.clear();
    while (g.fields.size() - 1 > count) g.fields.pop_back();
    g.fields.back().trail.clear();
    while (g.fields.size() - 1 < count) {
        g.fields.back().trail = trail;
        g.fields.push_back({lead, "", ""});
    }
    for (std::size_t i = 0; i < 2; ++i)
        if (xy[i]) set_number(g.fields[i + 1], *xy[i]);
    if (at.w.kind == SizeEdit::Kind::set) set_number(g.fields[3], at.w.value);
    if (at.h.kind == SizeEdit::Kind::set) set_number(g.fields[4], at.h.value);
    g.fields.back().trail = std::move(tail);
}

// ---- encodings ----

// Whether the reader takes the file as UTF-8 (host/panel/panel_text.h).
bool reads_utf8(const PanelText& text) {
    return std::all_of(text.lines.begin(), text.lines.end(),
                       [](const PanelLine& l) { return valid_utf8(l.text); });
}

// Whether new text goes into the file as UTF-8: the reader takes it as UTF-8, and it has a
// byte-order mark or text that is not plain ASCII. Otherwise the file is ANSI text, as the
// simulator reads it (a byte-order mark before bytes that are not UTF-8 included).
// Both are read in one look at the file.
struct FileEncoding {
    bool reads_utf8 = false;  // the reader takes the file as UTF-8
    bool writes_utf8 = false; // new text goes into it as UTF-8
};

FileEncoding encoding_of(const PanelText& text) {
    FileEncoding e;
    e.reads_utf8 = reads_utf8(text);
    e.writes_utf8 =
        e.reads_utf8 && (!text.bom.empty() ||
                         std::any_of(text.lines.begin(), text.lines.end(), [](const PanelLine& l) {
                             return std::any_of(l.text.begin(), l.text.end(), [](char c) {
                                 return static_cast<unsigned char>(c) >= 0x80;
                             });
                         }));
    return e;
}

// UTF-8 `name` as Windows-1252 bytes.
std::string as_cp1252(std::string_view name) {
    std::optional<std::string> bytes = to_cp1252(name);
    if (!bytes)
        throw UsageError("'" + echoed(name) +
                         "' has a character this file's Windows-1252 text cannot hold");
    return *std::move(bytes);
}

// Refuses names whose bytes the reader would read back as other text once they stand on a
// line of the file: Windows-1252 bytes that are UTF-8 too, in a file of plain ASCII, would
// turn the whole file into UTF-8 text.
void check_read_back(const FileEncoding& file,
                     const std::vector<std::pair<std::string, std::string>>& names) {
    bool utf8 = file.reads_utf8;
    for (const auto& [name, bytes] : names) utf8 = utf8 && valid_utf8(bytes);
    for (const auto& [name, bytes] : names) {
        const std::string back = utf8 ? bytes : from_cp1252(bytes);
        if (back != name)
            throw UsageError("'" + echoed(name) +
                             "' in this file's Windows-1252 text would read back as '" +
                             echoed(back) + "'");
    }
}

// A module or gauge name as it can stand on a gauge line, trimmed.
std::string checked_name(std::string_view name, const char* what, bool bang_allowed) {
    const Span t = trimmed(name, {0, name.size()});
    name = part(name, t);
    if (name.empty()) throw UsageError(std::string("the ") + what + " name is empty");
    if (!valid_utf8(name)) throw UsageError(std::string("the ") + what + " name is not UTF-8");
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (control || name.find_first_of(bang_allowed ? ",;" : ",;!") != std::string_view::npos ||
        name.find("//") != std::string_view::npos)
        throw UsageError(std::string("the ") + what + " name '" + echoed(name) +
                         "' cannot stand on a gauge line (no ',', ';', '//'" +
                         (bang_allowed ? "" : ", '!'") + " or control characters)");
    return std::string(name);
}

// ---- the style of the file's own gauge lines ----

// How a new gauge line is written: taken from a gauge line of the file.
struct LineStyle {
    std::string indent;                           // before the key
    std::string prefix = "gauge";                 // "gauge" as the file spells it
    std::size_t digits = 2;                       // digits of NN
    std::string assign = "=";                     // from the key's end to the module name
    std::vector<Field> fields;                    // the model line's fields, for spacing
    std::vector<std::optional<std::size_t>> ends; // the columns its numbers align to
    std::string end;                              // its line end, if it has one
};

LineStyle style_of(const PanelText& text, const WindowSpan& w, std::size_t index) {
    const PanelLine& line = text.lines[index];
    const LineShape& s = w.shapes[index - w.header];
    LineStyle st;
    const std::string_view t = line.text;
    st.indent = std::string(t.substr(0, s.key.begin));
    st.prefix = std::string(t.substr(s.key.begin, 5));
    st.digits = std::max<std::size_t>(2, s.key.end - s.key.begin - 5);
    const Span value = trimmed(t, {s.eq + 1, s.value_end});
    st.assign = std::string(t.substr(s.key.end, value.begin - s.key.end));
    st.fields = split_gauge_line(t, s, "").fields;
    st.ends = aligned_ends(text, w, index);
    st.end = line.end;
    return st;
}

// Field i of a new line, spaced as the model's field i (or its last number).
Field model_field(const LineStyle& st, std::size_t i, std::string token, bool last) {
    const std::size_t from = std::min(i, st.fields.size() - 1);
    Field f{from == 0 ? " " : st.fields[from].lead, std::move(token),
            last ? "" : st.fields[std::min(i, st.fields.size() - 2)].trail};
    const bool aligned = i < st.ends.size() && st.ends[i];
    if (!aligned && f.lead.size() > 1 &&
        std::all_of(f.lead.begin(), f.lead.end(), [](char c) { return c == ' '; }))
        f.lead = " "; // padding to a column the new line does not share
    return f;
}

std::string new_gauge_line(const LineStyle& st, int number, const std::string& module,
                           const std::string& gauge, const std::vector<int>& numbers) {
    std::string n = std::to_string(number);
    if (n.size() < st.digits) n.insert(0, st.digits - n.size(), '0');
    GaugeLine g{st.indent + st.prefix + n + st.assign + module + "!", {}, ""};
    if (st.fields.size() < 2) { // no model line: the usual spelling
        g.fields.push_back({"", gauge, ""});
        for (const int v : numbers) g.fields.push_back({" ", std::to_string(v), ""});
        return joined(g, "");
    }
    g.fields.push_back({"", gauge, st.fields[0].trail});
    for (std::size_t i = 0; i < numbers.size(); ++i)
        g.fields.push_back(
            model_field(st, i + 1, std::to_string(numbers[i]), i + 1 == numbers.size()));
    align(g, st.ends);
    return joined(g, "");
}

// The style of the window's last gauge line, else of the file's last one in any window.
LineStyle model_style(const PanelText& text, const WindowSpan& w,
                      std::optional<std::size_t> model) {
    const auto usable = [&](const WindowSpan& in, std::size_t i) {
        const LineShape& s = in.shapes[i];
        return s.gauge && text.lines[in.header + i].text.find('!', s.eq + 1) < s.value_end;
    };
    if (model && usable(w, *model)) return style_of(text, w, w.header + *model);
    std::optional<LineStyle> found;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const LineShape s = shape_of(text.lines[i].text);
        if (!s.header || !s.section) continue;
        const WindowSpan other = find_window_at(text, i);
        for (std::size_t k = 0; k < other.shapes.size(); ++k)
            if (usable(other, k)) found = style_of(text, other, other.header + k);
    }
    return found.value_or(LineStyle{});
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

int line_number(std::size_t index) { return static_cast<int>(index) + 1; }

// `n` in at least `digits` digits.
std::string with_digits(int n, std::size_t digits) {
    std::string out = std::to_string(n);
    if (out.size() < digits) out.insert(0, digits - out.size(), '0');
    return out;
}

// Where a new gauge line of the window goes and which number it takes.
struct GaugeSlot {
    std::size_t after = 0;            // the line it follows: the last gauge line, else the
                                      // last that says anything, else the header
    std::optional<std::size_t> model; // the last gauge line, as an index into the shapes
    int number = 0;                   // the lowest gaugeNN the window does not use
};

GaugeSlot gauge_slot(const PanelText& text, const WindowSpan& w) {
    GaugeSlot slot{w.header, std::nullopt, 0};
    std::vector<int> used;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (s.gauge) {
            slot.model = i;
            slot.after = w.header + i;
            used.push_back(s.number);
        } else if (!slot.model && i > 0 && says_something(text.lines[w.header + i].text)) {
            slot.after = w.header + i;
        }
    }
    while (std::find(used.begin(), used.end(), slot.number) != used.end()) ++slot.number;
    return slot;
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

// Text for a value of the file: UTF-8 and free of what would end the value early (a comment's
// ';' or "//", a control character), written in the file's encoding.
std::string value_bytes(const PanelText& text, std::string_view value, std::string_view what) {
    const Span t = trimmed(value, {0, value.size()});
    value = part(value, t);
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

// Whole numbers separated by commas, each checked, written as "640,480".
std::string numbers_value(std::string_view key, std::string_view value, std::size_t least,
                          std::size_t most, int low, int high) {
    std::vector<int> numbers;
    for (std::size_t start = 0;;) {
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
    if (numbers.size() < least || numbers.size() > most)
        throw UsageError(std::string(key) + " takes " +
                         (least == most ? std::to_string(least)
                                        : std::to_string(least) + " or " + std::to_string(most)) +
                         " number" + (most == 1 ? "" : "s") + ", not '" + echoed(value) + "'");
    std::string out;
    for (const int n : numbers) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

// A window setting's value as it is written, checked as the reader checks it.
std::string setting_bytes(const PanelText& text, std::string_view key, std::string_view value) {
    if (key == "size_mm") return numbers_value(key, value, 1, 2, 1, max_panel_units);
    if (key == "pixel_size") return numbers_value(key, value, 2, 2, 1, max_panel_units);
    if (key == "position") return numbers_value(key, value, 1, 1, 0, 8);
    if (key == "visible") return numbers_value(key, value, 1, 1, 0, 1);
    std::string bytes = value_bytes(text, value, key);
    if (bytes.empty()) throw UsageError(std::string(key) + " needs a value");
    return bytes;
}

std::string known_settings() {
    std::string out;
    for (const std::string_view k : window_settings)
        out += (out.empty() ? "" : ", ") + std::string(k);
    return out;
}

// The setting's name in lower case, refused unless it is one of window_settings.
std::string setting_name(std::string_view setting) {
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

KeyStyle key_style(const PanelText& text, const WindowSpan& w, bool titles) {
    for (std::size_t i = 1; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        const std::string_view line = text.lines[w.header + i].text;
        if (!s.keyed || s.gauge || (titles && !numbered(part(line, s.key), "window"))) continue;
        const Span v = trimmed(line, {s.eq + 1, s.value_end});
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

std::optional<HeaderNumber> window_header_number(std::string_view line) {
    const LineShape s = shape_of(line);
    if (!s.header || !s.section || s.section->vcockpit) return std::nullopt;
    const std::size_t close = line.find(']', line.find('['));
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
        for (std::size_t i = 0; i < text.lines.size(); ++i) {
            const auto h = window_header_number(text.lines[i].text);
            if (h && h->number != n)
                throw UsageError("the file has no [Window Titles] section, and titling " + name +
                                 " alone would leave the other windows unopened");
            const LineShape s = shape_of(text.lines[i].text);
            if (s.header && s.section && first == text.lines.size()) first = i;
        }
        const std::string end = file_line_end(text);
        const std::vector<PanelLine> added = {
            {"[Window Titles]", end}, {"Window" + two_digits(n) + "=" + bytes, end}, {"", end}};
        if (first == text.lines.size() && !text.lines.empty() && text.lines.back().end.empty())
            text.lines.back().end = end;
        text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(first), added.begin(),
                          added.end());
        return {name, line_number(first + 1), {line_number(first), line_number(first + 1)}};
    }
    std::optional<std::size_t> before, after, last;
    for (std::size_t i = 1; i < titles->shapes.size(); ++i) {
        const auto number = title_number(text, *titles, i);
        if (!number) continue;
        const std::size_t index = titles->header + i;
        if (*number == n) {
            PanelLine& line = text.lines[index];
            const LineShape& s = titles->shapes[i];
            const Span v = trimmed(line.text, {s.eq + 1, s.value_end});
            line.text.replace(v.begin, v.end - v.begin, bytes);
            return {name, line_number(index), {line_number(index)}};
        }
        if (*number < n) before = index;
        if (*number > n && !after) after = index;
        last = index;
    }
    const KeyStyle style = key_style(text, *titles, true);
    std::string prefix = "Window";
    std::size_t digits = 2;
    if (last) {
        const std::string_view key =
            part(text.lines[*last].text, titles->shapes[*last - titles->header].key);
        prefix = std::string(key.substr(0, 6));
        digits = key.size() - 6;
    }
    const std::size_t at = before ? *before : after ? *after - 1 : last ? *last : titles->header;
    const std::size_t index = insert_line(
        text, at, style.indent + prefix + with_digits(n, digits) + style.assign + bytes, "");
    return {name, line_number(index), {line_number(index)}};
}

// The x and y of a gauge line, and its box; a number that cannot be read is refused.
struct GaugeAt {
    std::size_t index = 0; // its line
    std::string key;       // as written
    GaugeBox box;          // where it stands and its size
};

GaugeAt gauge_at(const PanelText& text, const WindowSpan& w, std::string_view key,
                 const FaceSizes& faces) {
    const std::size_t index = find_gauge(text, w, key);
    const LineShape& s = w.shapes[index - w.header];
    const std::string& line = text.lines[index].text;
    const GaugeLine g = split_gauge_line(line, s, key);
    static constexpr std::array<const char*, 4> names = {"x", "y", "width", "height"};
    std::array<std::optional<int>, 4> n{};
    for (std::size_t i = 0; i < 4 && i + 1 < g.fields.size(); ++i) {
        n[i] = whole_number<int>(g.fields[i + 1].token);
        if (!n[i] || (i >= 2 && *n[i] <= 0))
            throw UsageError(std::string(key) + "'s " + names[i] + " '" +
                             echoed(g.fields[i + 1].token) + "' cannot be read; mend it first");
    }
    if (!n[0] || !n[1]) throw UsageError(std::string(key) + " has no x and y to move");
    const Span module = trimmed(g.head, {s.eq + 1, g.head.size() - 1});
    const std::optional<FaceSize> face =
        faces ? faces(as_utf8(part(g.head, module)), as_utf8(g.fields[0].token)) : std::nullopt;
    return {index, std::string(part(line, s.key)), gauge_box(*n[0], *n[1], n[2], n[3], face)};
}

// The keys of several gauges found, each once.
std::vector<GaugeAt> gauges_at(const PanelText& text, const WindowSpan& w,
                               const std::vector<std::string>& keys, const FaceSizes& faces) {
    if (keys.empty()) throw UsageError("name the gauges (gauge03 ...)");
    std::vector<GaugeAt> out;
    for (const std::string& key : keys) {
        GaugeAt g = gauge_at(text, w, key, faces);
        for (const GaugeAt& other : out)
            if (other.index == g.index)
                throw UsageError(echoed(key) + " is named twice (as " + other.key + ")");
        out.push_back(std::move(g));
    }
    return out;
}

void check_position(std::string_view key, long long x, long long y) {
    if (x < -max_panel_units || x > max_panel_units || y < -max_panel_units || y > max_panel_units)
        throw UsageError(std::string(key) + " would stand at " + std::to_string(x) + "," +
                         std::to_string(y) + ", past " + std::to_string(max_panel_units) +
                         " panel units");
}

long long floor_half(long long n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

// The new x, y of each gauge, as `how` arranges them.
std::vector<std::pair<long long, long long>> arranged(const std::vector<GaugeAt>& gauges,
                                                      const Arrange& how) {
    using K = Arrange::Kind;
    const std::size_t least = how.kind == K::shift ? 1
                              : how.kind == K::distribute_across || how.kind == K::distribute_down
                                  ? 3
                                  : 2;
    if (gauges.size() < least)
        throw UsageError(least == 3 ? "distributing takes three gauges or more"
                                    : "aligning takes two gauges or more");
    long long left = LLONG_MAX, top = LLONG_MAX, right = LLONG_MIN, bottom = LLONG_MIN;
    for (const GaugeAt& g : gauges) {
        left = std::min<long long>(left, g.box.x);
        top = std::min<long long>(top, g.box.y);
        right = std::max<long long>(right, std::int64_t{g.box.x} + g.box.w);
        bottom = std::max<long long>(bottom, std::int64_t{g.box.y} + g.box.h);
    }
    std::vector<std::pair<long long, long long>> out;
    for (const GaugeAt& g : gauges) {
        long long x = g.box.x, y = g.box.y;
        switch (how.kind) {
        case K::shift:
            x += how.dx;
            y += how.dy;
            break;
        case K::align_left:
            x = left;
            break;
        case K::align_right:
            x = right - g.box.w;
            break;
        case K::align_top:
            y = top;
            break;
        case K::align_bottom:
            y = bottom - g.box.h;
            break;
        case K::align_centre:
            x = floor_half(left + right - g.box.w);
            break;
        case K::align_middle:
            y = floor_half(top + bottom - g.box.h);
            break;
        case K::distribute_across:
        case K::distribute_down:
            break;
        }
        out.emplace_back(x, y);
    }
    if (how.kind != K::distribute_across && how.kind != K::distribute_down) return out;
    // Equal gaps between neighbours in order of their left (top) edges; the first and the
    // last keep their places.
    const bool across = how.kind == K::distribute_across;
    std::vector<std::size_t> order(gauges.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto start = [&](std::size_t i) { return across ? gauges[i].box.x : gauges[i].box.y; };
    const auto size = [&](std::size_t i) { return across ? gauges[i].box.w : gauges[i].box.h; };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return start(a) < start(b); });
    const long long first = start(order.front());
    const long long last_end = std::int64_t{start(order.back())} + size(order.back());
    long long sizes = 0;
    for (const std::size_t i : order) sizes += size(i);
    const long long room = last_end - first - sizes;
    const long long gaps = static_cast<long long>(order.size()) - 1;
    long long placed = 0; // the sizes of the gauges before, in order
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        const long long pos = first + placed + room * static_cast<long long>(k) / gaps;
        (across ? out[i].first : out[i].second) = pos;
        placed += size(i);
    }
    return out;
}

} // namespace

PanelText split_panel_text(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos)
        throw UsageError("the file is not panel.cfg text (it holds zero bytes)");
    PanelText text;
    if (bytes.starts_with(utf8_bom)) {
        text.bom = utf8_bom;
        bytes.remove_prefix(utf8_bom.size());
    }
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t nl = bytes.find('\n', start);
        if (nl == std::string_view::npos) {
            text.lines.push_back({std::string(bytes.substr(start)), ""});
            break;
        }
        const bool cr = nl > start && bytes[nl - 1] == '\r';
        text.lines.push_back(
            {std::string(bytes.substr(start, nl - start - (cr ? 1 : 0))), cr ? "\r\n" : "\n"});
        start = nl + 1;
    }
    return text;
}

std::string join_panel_text(const PanelText& text) {
    std::string out = text.bom;
    for (const PanelLine& l : text.lines) out += l.text + l.end;
    return out;
}

namespace {

// place_gauge on line `index` of the window `w`, whose shape of that line it keeps up to date,
// so that several lines are placed with one look at the window.
EditResult place_line(PanelText& text, WindowSpan& w, std::size_t index, std::string_view key,
                      const GaugePlacement& at) {
    LineShape& s = w.shapes[index - w.header];
    PanelLine& line = text.lines[index];
    const std::vector<std::optional<std::size_t>> ends = aligned_ends(text, w, index);
    GaugeLine g = split_gauge_line(line.text, s, key);
    place_fields(g, at, key);
    align(g, ends);
    line.text = joined(g, "");
    s = shape_of(line.text);
    return {std::string(part(line.text, s.key)), line_number(index), {line_number(index)}};
}

} // namespace

EditResult place_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                       const GaugePlacement& at) {
    WindowSpan w = find_window(text, window);
    return place_line(text, w, find_gauge(text, w, key), key, at);
}

EditResult add_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view module,
                     std::string_view gauge, const GaugePlacement& at) {
    if (!at.x || !at.y) throw UsageError("a new gauge needs both x and y");
    check_placement(at);
    if (at.h.kind == SizeEdit::Kind::set && at.w.kind != SizeEdit::Kind::set)
        throw UsageError("a height needs a width before it");
    const FileEncoding file = encoding_of(text);
    const std::string module_name = checked_name(module, "module", false);
    const std::string gauge_name = checked_name(gauge, "gauge", true);
    const std::string module_bytes = file.writes_utf8 ? module_name : as_cp1252(module_name);
    const std::string gauge_bytes = file.writes_utf8 ? gauge_name : as_cp1252(gauge_name);
    check_read_back(file, {{module_name, module_bytes}, {gauge_name, gauge_bytes}});

    const WindowSpan w = find_window(text, window);
    const GaugeSlot slot = gauge_slot(text, w);
    const LineStyle style = model_style(text, w, slot.model);
    std::vector<int> numbers = {*at.x, *at.y};
    if (at.w.kind == SizeEdit::Kind::set) numbers.push_back(at.w.value);
    if (at.h.kind == SizeEdit::Kind::set) numbers.push_back(at.h.value);
    const std::size_t index = insert_line(
        text, slot.after, new_gauge_line(style, slot.number, module_bytes, gauge_bytes, numbers),
        style.end);
    const LineShape s = shape_of(text.lines[index].text);
    return {
        std::string(part(text.lines[index].text, s.key)), line_number(index), {line_number(index)}};
}

EditResult remove_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key) {
    const WindowSpan w = find_window(text, window);
    const std::size_t index = find_gauge(text, w, key);
    const LineShape& gone = w.shapes[index - w.header];
    // Closing up after a number given twice would make the next number twice as well.
    std::vector<int> twice;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        if (w.shapes[i].gauge && w.shapes[i].number == gone.number)
            twice.push_back(line_number(w.header + i));
    }
    if (twice.size() > 1) {
        std::string lines;
        for (std::size_t i = 0; i < twice.size(); ++i)
            lines += (i == 0                  ? ""
                      : i + 1 == twice.size() ? " and "
                                              : ", ") +
                     std::to_string(twice[i]);
        throw UsageError(section_name(w.id) + " gives gauge number " + std::to_string(gone.number) +
                         " on lines " + lines +
                         "; removing one would renumber the gauges after it onto each other, so "
                         "edit these lines by hand");
    }
    EditResult r{std::string(part(text.lines[index].text, gone.key)), line_number(index), {}};
    // The keys after it close up, each keeping its spelling and number of digits.
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (!s.gauge || s.number <= gone.number) continue;
        std::string& line = text.lines[w.header + i].text;
        const std::size_t digits = s.key.end - s.key.begin - 5;
        std::string n = std::to_string(s.number - 1);
        if (n.size() < digits) n.insert(0, digits - n.size(), '0');
        line.replace(s.key.begin + 5, digits, n);
        const std::size_t at = w.header + i;
        r.changed.push_back(line_number(at > index ? at - 1 : at));
    }
    erase_line(text, index);
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

std::string section_name(const SectionRef& section) {
    return std::string(section.vcockpit ? "[VCockpit" : "[Window") + two_digits(section.number) +
           "]";
}

GaugeBox gauge_box(int x, int y, std::optional<int> w, std::optional<int> h,
                   std::optional<FaceSize> face) {
    if (!face) {
        const int width = w.value_or(unknown_box_units);
        return {x, y, width, h.value_or(width)};
    }
    const int fw = std::max(1, face->w);
    const int width = w.value_or(fw);
    const int height = h.value_or(static_cast<int>(
        std::lround(static_cast<double>(width) * face->h / static_cast<double>(fw))));
    return {x, y, width, height};
}

EditResult set_window_key(PanelText& text, std::optional<SectionRef> window,
                          std::string_view setting, std::optional<std::string_view> value) {
    const std::string key = setting_name(setting);
    if (value && part(*value, trimmed(*value, {0, value->size()})).empty()) value.reset();
    const WindowSpan w = find_window(text, window);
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
    const std::size_t index = insert_line(text, last_key.value_or(w.header),
                                          style.indent + key + style.assign + *bytes, "");
    r.line = line_number(index);
    r.changed = {r.line};
    return r;
}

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
        lines.push_back(key + "=" + setting_bytes(text, key, setting.value));
    }
    // After the last window section in the file, numbered after the highest window.
    int number = 0;
    std::optional<std::size_t> last_header;
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const auto h = window_header_number(text.lines[i].text);
        if (!h) continue;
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
        const std::string& model = text.lines[*last_header].text;
        const HeaderNumber h = *window_header_number(model);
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
        at = says_something(text.lines[after].text) ? insert_line(text, after, "", "") : after;
        at = insert_line(text, at, header, "");
    }
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        at = insert_line(
            text, at, style.indent + line.substr(0, eq) + style.assign + line.substr(eq + 1), "");
    }
    // A file that titles no window is read without titles; its new window is too.
    EditResult t;
    if (find_titles(text) || !last_header) t = write_title(text, number, title_bytes);
    const WindowSpan made = find_window(text, SectionRef(number));
    EditResult r{section_name(number), line_number(made.header), {}};
    for (std::size_t i = 0; i <= lines.size(); ++i)
        r.changed.push_back(line_number(made.header + i));
    r.changed.insert(r.changed.end(), t.changed.begin(), t.changed.end());
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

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
    // The windows after it, and their titles, close up by one.
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        if (i >= w.header && i < stop) continue;
        const auto h = window_header_number(text.lines[i].text);
        if (!h || h->number <= window) continue;
        text.lines[i].text.replace(h->digits, h->count, with_digits(h->number - 1, h->count));
        renumbered.push_back(i);
    }
    if (const auto titles = find_titles(text)) {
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
            const Span key = titles->shapes[i].key;
            text.lines[index].text.replace(key.begin + 6, key.end - key.begin - 6,
                                           with_digits(*n - 1, key.end - key.begin - 6));
            renumbered.push_back(index);
        }
    }
    std::sort(erased.begin(), erased.end());
    for (auto i = erased.rbegin(); i != erased.rend(); ++i) erase_line(text, *i);
    EditResult r{section_name(window), line_number(w.header), {}};
    for (const std::size_t i : renumbered) {
        const auto before = std::lower_bound(erased.begin(), erased.end(), i) - erased.begin();
        r.changed.push_back(line_number(i - static_cast<std::size_t>(before)));
    }
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

EditResult move_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                      SectionRef to) {
    const WindowSpan from = find_window(text, window);
    const WindowSpan target = find_window(text, to);
    const std::size_t index = find_gauge(text, from, key);
    if (target.header == from.header)
        throw UsageError(echoed(key) + " is in " + section_name(from.id) + " already");
    const LineShape s = from.shapes[index - from.header];
    const std::string& line = text.lines[index].text;
    const std::string head = line.substr(0, s.key.begin + 5); // its indent and "gauge" as written
    const std::string rest = line.substr(s.key.end);          // its '=', value and comment
    const std::size_t digits = s.key.end - s.key.begin - 5;
    const EditResult removed = remove_gauge(text, window, key);
    const WindowSpan into = find_window(text, to);
    const GaugeSlot slot = gauge_slot(text, into);
    const std::size_t at =
        insert_line(text, slot.after, head + with_digits(slot.number, digits) + rest, "");
    EditResult r{std::string(part(text.lines[at].text, shape_of(text.lines[at].text).key)),
                 line_number(at),
                 {line_number(at)}};
    for (const int n : removed.changed) r.changed.push_back(n >= r.line ? n + 1 : n);
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

EditResult replace_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                         std::string_view module, std::string_view gauge) {
    const FileEncoding file = encoding_of(text);
    const std::string module_name = checked_name(module, "module", false);
    const std::string gauge_name = checked_name(gauge, "gauge", true);
    const std::string module_bytes = file.writes_utf8 ? module_name : as_cp1252(module_name);
    const std::string gauge_bytes = file.writes_utf8 ? gauge_name : as_cp1252(gauge_name);
    check_read_back(file, {{module_name, module_bytes}, {gauge_name, gauge_bytes}});
    const WindowSpan w = find_window(text, window);
    const std::size_t index = find_gauge(text, w, key);
    const LineShape& s = w.shapes[index - w.header];
    PanelLine& line = text.lines[index];
    const std::vector<std::optional<std::size_t>> ends = aligned_ends(text, w, index);
    GaugeLine g = split_gauge_line(line.text, s, key);
    const Span m = trimmed(g.head, {s.eq + 1, g.head.size() - 1});
    if (part(g.head, m) != module_bytes) g.head.replace(m.begin, m.end - m.begin, module_bytes);
    g.fields[0].token = gauge_bytes;
    align(g, ends);
    line.text = joined(g, "");
    return {std::string(part(line.text, s.key)), line_number(index), {line_number(index)}};
}

EditResult set_parameter(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                         std::optional<std::string_view> parameter) {
    const WindowSpan w = find_window(text, window);
    const std::size_t index = find_gauge(text, w, key);
    const LineShape& s = w.shapes[index - w.header];
    PanelLine& line = text.lines[index];
    GaugeLine g = split_gauge_line(line.text, s, key);
    if (g.fields.size() < 5)
        throw UsageError(std::string(key) +
                         " gives no width and height; a parameter stands after them (place " +
                         std::string(key) + " X,Y,W,H first)");
    const std::optional<std::string> bytes =
        parameter ? std::optional(value_bytes(text, *parameter, "the parameter")) : std::nullopt;
    std::string tail = g.fields.back().trail;
    const std::string between = g.fields[3].trail; // the spaces the line leaves before a comma
    const std::string lead = g.fields.size() > 5           ? g.fields[5].lead
                             : g.fields[4].lead.size() > 1 ? " "
                                                           : g.fields[4].lead;
    g.fields.resize(5);
    if (bytes && !bytes->empty()) {
        g.fields[4].trail = between;
        g.fields.push_back({lead, *bytes, ""});
    }
    g.fields.back().trail = std::move(tail);
    line.text = joined(g, "");
    return {std::string(part(line.text, s.key)), line_number(index), {line_number(index)}};
}

EditResult arrange_gauges(PanelText& text, std::optional<SectionRef> window,
                          const std::vector<std::string>& keys, const Arrange& how,
                          const FaceSizes& faces) {
    WindowSpan w = find_window(text, window);
    const std::vector<GaugeAt> gauges = gauges_at(text, w, keys, faces);
    const auto moved = arranged(gauges, how);
    for (std::size_t i = 0; i < gauges.size(); ++i)
        check_position(gauges[i].key, moved[i].first, moved[i].second);
    EditResult r{gauges.front().key, line_number(gauges.front().index), {}};
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        GaugePlacement at;
        at.x = static_cast<int>(moved[i].first);
        at.y = static_cast<int>(moved[i].second);
        if (at.x == gauges[i].box.x && at.y == gauges[i].box.y) continue;
        place_line(text, w, gauges[i].index, gauges[i].key, at);
        r.changed.push_back(line_number(gauges[i].index));
    }
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

EditResult duplicate_gauges(PanelText& text, std::optional<SectionRef> window,
                            const std::vector<std::string>& keys, int dx, int dy) {
    const WindowSpan w = find_window(text, window);
    const std::vector<GaugeAt> gauges = gauges_at(text, w, keys, {});
    for (const GaugeAt& g : gauges)
        check_position(g.key, std::int64_t{g.box.x} + dx, std::int64_t{g.box.y} + dy);
    std::vector<std::string> copies;
    for (const GaugeAt& g : gauges) copies.push_back(text.lines[g.index].text);
    EditResult r;
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        const LineShape s = shape_of(copies[i]);
        const WindowSpan now = find_window(text, window);
        const GaugeSlot slot = gauge_slot(text, now);
        const std::size_t digits = s.key.end - s.key.begin - 5;
        const std::size_t at =
            insert_line(text, slot.after,
                        copies[i].substr(0, s.key.begin + 5) + with_digits(slot.number, digits) +
                            copies[i].substr(s.key.end),
                        "");
        const std::string key(part(text.lines[at].text, shape_of(text.lines[at].text).key));
        GaugePlacement to;
        to.x = gauges[i].box.x + dx;
        to.y = gauges[i].box.y + dy;
        place_gauge(text, window, key, to);
        if (i == 0) r = {key, line_number(at), {}};
        r.changed.push_back(line_number(at));
    }
    return r;
}

EditResult apply_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces) {
    using K = PanelEdit::Kind;
    const auto value = [&]() -> std::optional<std::string_view> {
        if (!edit.value) return std::nullopt;
        return *edit.value;
    };
    switch (edit.kind) {
    case K::place:
        return place_gauge(text, edit.window, edit.key, edit.at);
    case K::add:
        return add_gauge(text, edit.window, edit.module, edit.gauge, edit.at);
    case K::remove:
        return remove_gauge(text, edit.window, edit.key);
    case K::window:
        return set_window_key(text, edit.window, edit.setting, value());
    case K::add_window:
        return add_window(text, edit.value.value_or(""), edit.settings);
    case K::remove_window:
        if (!edit.window || edit.window->vcockpit)
            throw UsageError("name the [WindowNN] to remove");
        return remove_window(text, edit.window->number);
    case K::move:
        if (!edit.to) throw UsageError("name the window the gauge goes to");
        return move_gauge(text, edit.window, edit.key, *edit.to);
    case K::replace:
        return replace_gauge(text, edit.window, edit.key, edit.module, edit.gauge);
    case K::parameter:
        return set_parameter(text, edit.window, edit.key, value());
    case K::arrange:
        return arrange_gauges(text, edit.window, edit.keys, edit.arrange, faces);
    case K::duplicate:
        return duplicate_gauges(text, edit.window, edit.keys, edit.arrange.dx, edit.arrange.dy);
    }
    throw UsageError("no such edit");
}

} // namespace orvane::host
