// Orvane panel host: gauge lines of panel.cfg moved, resized, added and removed, byte-exact.
#include "host/panel/panel_config_edit.h"

#include <algorithm>
#include <array>

#include "host/core/text.h"
#include "host/panel/panel_config.h"

namespace orvane::host {

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v'; }

// A part of a line: [begin, end).
struct Span {
    std::size_t begin = 0; // first byte
    std::size_t end = 0;   // one past the last byte
};

Span trimmed(std::string_view s, Span in) {
    while (in.begin < in.end && is_space(s[in.begin])) ++in.begin;
    while (in.end > in.begin && is_space(s[in.end - 1])) --in.end;
    return in;
}

std::string_view part(std::string_view s, Span in) { return s.substr(in.begin, in.end - in.begin); }

// Where the line's comment starts ("//" or ';'), or its length.
std::size_t comment_start(std::string_view line) {
    return std::min({line.find("//"), line.find(';'), line.size()});
}

// A whole decimal integer with an optional sign, as the reader takes one, or nothing.
std::optional<int> whole_number(std::string_view s) {
    int value = 0;
    if (!parse_whole(part(s, trimmed(s, {0, s.size()})), value)) return std::nullopt;
    return value;
}

// "windowNN" (any case) to NN, or nothing.
std::optional<int> window_number(std::string_view name) {
    const std::string n = lower_text(name);
    if (!n.starts_with("window") || n.size() == 6 || n.size() > 8) return std::nullopt;
    return whole_number(std::string_view(n).substr(6));
}

std::string two_digits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// What one line is, as the reader sees it.
struct LineShape {
    bool header = false;       // a [section] line
    std::optional<int> window; // header: its window number, if a [WindowNN]
    bool gauge = false;        // a gaugeNN= line
    int number = 0;            // gauge: NN
    Span key;                  // gauge: the key as written
    std::size_t eq = 0;        // gauge: where its '=' is
    std::size_t value_end = 0; // gauge: where its value ends (the comment or the line's end)
};

// "gauge03" (any case, 1 to max_key_digits digits) to 3, or nothing, as the reader reads
// a gauge key.
std::optional<int> key_number(std::string_view key) {
    const std::string k = lower_text(key);
    if (!k.starts_with("gauge")) return std::nullopt;
    const std::string_view digits = std::string_view(k).substr(5);
    if (digits.empty() || digits.size() > max_key_digits ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return whole_number(digits);
}

LineShape shape_of(std::string_view line) {
    LineShape s;
    const std::size_t end = comment_start(line);
    const Span t = trimmed(line, {0, end});
    if (t.begin == t.end) return s;
    if (line[t.begin] == '[') {
        if (line[t.end - 1] != ']') return s; // the reader skips it: still the section before
        s.header = true;
        s.window = window_number(part(line, trimmed(line, {t.begin + 1, t.end - 1})));
        return s;
    }
    const std::size_t eq = line.find('=', t.begin);
    if (eq >= t.end) return s;
    const Span key = trimmed(line, {t.begin, eq});
    const std::string name = lower_text(part(line, key));
    const auto n = key_number(name);
    if (!n) return s;
    s.gauge = true;
    s.number = *n;
    s.key = key;
    s.eq = eq;
    s.value_end = end;
    return s;
}

// A window section: its header line and the lines up to the next section.
struct WindowSpan {
    int number = 0;                // NN of [WindowNN]
    std::size_t header = 0;        // index of its header line
    std::size_t end = 0;           // one past its last line
    std::vector<LineShape> shapes; // the shape of every line from header to end
};

std::string window_name(int n) { return "[Window" + two_digits(n) + "]"; }

// The window section whose header is line `header`.
WindowSpan find_window_at(const PanelText& text, std::size_t header) {
    const std::size_t count = text.lines.size();
    const LineShape s = shape_of(text.lines[header].text);
    WindowSpan w{s.window.value_or(0), header, count, {s}};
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

WindowSpan find_window(const PanelText& text, std::optional<int> window) {
    for (std::size_t i = 0; i < text.lines.size(); ++i) {
        const LineShape s = shape_of(text.lines[i].text);
        if (s.header && s.window && (!window || *s.window == *window))
            return find_window_at(text, i);
    }
    if (window) throw UsageError("the file has no " + window_name(*window) + " section");
    throw UsageError("the file has no [WindowNN] section");
}

// The index of the line of `key` in the window: the first line with that key, as the
// reader takes it; else the first with its number ("gauge3" finds "gauge03").
std::size_t find_gauge(const PanelText& text, const WindowSpan& w, std::string_view key) {
    const auto n = key_number(key);
    if (!n) throw UsageError("'" + echoed(key) + "' is not a gauge key such as gauge03");
    const std::string wanted = lower_text(key);
    std::optional<std::size_t> by_number;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (!s.gauge) continue;
        if (lower_text(part(text.lines[w.header + i].text, s.key)) == wanted) return w.header + i;
        if (s.number == *n && !by_number) by_number = w.header + i;
    }
    if (by_number) return *by_number;
    throw UsageError(window_name(w.number) + " has no " + echoed(key));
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
    if (whole_number(f.token) != value) f.token = std::to_string(value);
}

// Where each field's text starts and ends on the line.
std::vector<Span> field_columns(const GaugeLine& g) {
    std::vector<Span> out;
    std::size_t at = g.head.size();
    for (std::size_t i = 0; i < g.fields.size(); ++i) {
        if (i > 0) ++at; // the comma
        at += g.fields[i].lead.size();
        out.push_back({at, at + g.fields[i].token.size()});
        at += g.fields[i].token.size() + g.fields[i].trail.size();
    }
    return out;
}

// The columns where the window's gauge lines right-align their numbers, as seen from line
// `own`: for each field, the column where it ends on that line when another gauge line
// ends the same field there with a number of another length; else nothing.
std::vector<std::optional<std::size_t>> aligned_ends(const PanelText& text, const WindowSpan& w,
                                                     std::size_t own) {
    std::vector<std::vector<Span>> lines;
    std::vector<Span> mine;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        const std::string& line = text.lines[w.header + i].text;
        if (!s.gauge || line.find('!', s.eq + 1) >= s.value_end) continue;
        std::vector<Span> columns = field_columns(split_gauge_line(line, s, ""));
        if (w.header + i == own)
            mine = std::move(columns);
        else
            lines.push_back(std::move(columns));
    }
    std::vector<std::optional<std::size_t>> out(mine.size());
    for (std::size_t f = 1; f < mine.size(); ++f) {
        for (const std::vector<Span>& other : lines) {
            if (f < other.size() && other[f].end == mine[f].end && other[f].begin != mine[f].begin)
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

// The code points of UTF-8 text, or nothing when it is not UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        if (n == 0 || i + n > s.size() || (n == 2 && c < 0xC2)) return std::nullopt;
        char32_t u = n == 1 ? c : c & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b >> 6) != 2) return std::nullopt;
            u = (u << 6) | (b & 0x3F);
        }
        out += u;
        i += n;
    }
    return out;
}

// Whether new text goes into the file as UTF-8: a byte-order mark, or text that is UTF-8
// and not plain ASCII. Otherwise the file is ANSI text, as the simulator reads it.
bool writes_utf8(const PanelText& text) {
    if (!text.bom.empty()) return true;
    bool high = false;
    for (const PanelLine& l : text.lines) {
        if (!decode_utf8(l.text)) return false;
        high = high || std::any_of(l.text.begin(), l.text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    }
    return high;
}

// UTF-8 `name` as Windows-1252 bytes.
std::string as_cp1252(std::string_view name) {
    std::string out;
    const std::u32string points = decode_utf8(name).value_or(U"");
    for (const char32_t u : points) {
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += static_cast<char>(u);
            continue;
        }
        const auto at = std::find(windows_1252_high.begin(), windows_1252_high.end(), u);
        if (u == 0 || at == windows_1252_high.end())
            throw UsageError("'" + echoed(name) +
                             "' has a character this file's Windows-1252 text cannot hold");
        out += static_cast<char>(0x80 + (at - windows_1252_high.begin()));
    }
    return out;
}

// A module or gauge name as it can stand on a gauge line, trimmed.
std::string checked_name(std::string_view name, const char* what, bool bang_allowed) {
    const Span t = trimmed(name, {0, name.size()});
    name = part(name, t);
    if (name.empty()) throw UsageError(std::string("the ") + what + " name is empty");
    if (!decode_utf8(name)) throw UsageError(std::string("the ") + what + " name is not UTF-8");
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
        if (!s.header || !s.window) continue;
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

EditResult place_gauge(PanelText& text, std::optional<int> window, std::string_view key,
                       const GaugePlacement& at) {
    const WindowSpan w = find_window(text, window);
    const std::size_t index = find_gauge(text, w, key);
    const LineShape& s = w.shapes[index - w.header];
    PanelLine& line = text.lines[index];
    const std::vector<std::optional<std::size_t>> ends = aligned_ends(text, w, index);
    GaugeLine g = split_gauge_line(line.text, s, key);
    place_fields(g, at, key);
    align(g, ends);
    line.text = joined(g, "");
    return {std::string(part(line.text, s.key)), line_number(index), {line_number(index)}};
}

EditResult add_gauge(PanelText& text, std::optional<int> window, std::string_view module,
                     std::string_view gauge, const GaugePlacement& at) {
    if (!at.x || !at.y) throw UsageError("a new gauge needs both x and y");
    check_placement(at);
    if (at.h.kind == SizeEdit::Kind::set && at.w.kind != SizeEdit::Kind::set)
        throw UsageError("a height needs a width before it");
    const bool utf8 = writes_utf8(text);
    const std::string module_name = checked_name(module, "module", false);
    const std::string gauge_name = checked_name(gauge, "gauge", true);
    const std::string module_bytes = utf8 ? module_name : as_cp1252(module_name);
    const std::string gauge_bytes = utf8 ? gauge_name : as_cp1252(gauge_name);

    const WindowSpan w = find_window(text, window);
    // After the window's last gauge line, else after its last line that says anything.
    std::size_t after = w.header;
    std::optional<std::size_t> model;
    std::vector<int> used;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (s.gauge) {
            model = i;
            after = w.header + i;
            used.push_back(s.number);
        } else if (!model && says_something(text.lines[w.header + i].text)) {
            after = w.header + i;
        }
    }
    int number = 0;
    while (std::find(used.begin(), used.end(), number) != used.end()) ++number;

    const LineStyle style = model_style(text, w, model);
    std::vector<int> numbers = {*at.x, *at.y};
    if (at.w.kind == SizeEdit::Kind::set) numbers.push_back(at.w.value);
    if (at.h.kind == SizeEdit::Kind::set) numbers.push_back(at.h.value);
    PanelLine added{new_gauge_line(style, number, module_bytes, gauge_bytes, numbers), ""};
    PanelLine& before = text.lines[after];
    if (before.end.empty()) {
        before.end = style.end.empty() ? file_line_end(text) : style.end; // was the last line
    } else {
        added.end = style.end.empty() ? before.end : style.end;
    }
    text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(after) + 1, added);
    const LineShape s = shape_of(text.lines[after + 1].text);
    return {std::string(part(text.lines[after + 1].text, s.key)),
            line_number(after + 1),
            {line_number(after + 1)}};
}

EditResult remove_gauge(PanelText& text, std::optional<int> window, std::string_view key) {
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
        throw UsageError(window_name(w.number) + " gives gauge number " +
                         std::to_string(gone.number) + " on lines " + lines +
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
    text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(index));
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

EditResult apply_edit(PanelText& text, const PanelEdit& edit) {
    switch (edit.kind) {
    case PanelEdit::Kind::place:
        return place_gauge(text, edit.window, edit.key, edit.at);
    case PanelEdit::Kind::add:
        return add_gauge(text, edit.window, edit.module, edit.gauge, edit.at);
    case PanelEdit::Kind::remove:
        return remove_gauge(text, edit.window, edit.key);
    }
    throw UsageError("no such edit");
}

} // namespace orvane::host
