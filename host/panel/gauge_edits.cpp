// Orvane panel host: gauge lines of panel.cfg moved, resized, added, removed and arranged,
// byte-exact.
#include "host/panel/gauge_edits.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/panel/panel_config.h"
#include "host/panel/panel_config_edit.h"
#include "host/panel/panel_lines.h"

namespace orvane::host {

using namespace panel_lines;

namespace {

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

// Where the fields of a gauge line's value start and end, as aligned_ends sees them; false
// for a line that is no gauge line with a name.
bool field_columns(std::string_view line, const LineShape& s, std::vector<Span>& out) {
    out.clear();
    if (!s.gauge) return false;
    const std::size_t bang = line.find('!', s.eq + 1);
    if (bang >= s.value_end) return false;
    for (std::size_t start = bang + 1;;) {
        const std::size_t comma = std::min(line.find(',', start), s.value_end);
        out.push_back(trimmed(line, {start, comma}));
        if (comma == s.value_end) return true;
        start = comma + 1;
    }
}

// The columns where the window's gauge lines right-align their numbers, as seen from line
// `own`: for each field, the column where it ends on that line when another gauge line
// ends the same field there with a number of another length; else nothing.
std::vector<std::optional<std::size_t>> aligned_ends(const PanelText& text, const WindowSpan& w,
                                                     std::size_t own) {
    // Where each field's text starts and ends on gauge line i, read without copying the
    // line: the window may hold a hundred thousand lines.
    const auto columns = [&](std::size_t i, std::vector<Span>& out) {
        return field_columns(text.lines[w.header + i].text, w.shapes[i], out);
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

// aligned_ends for many lines of one window, each asked in one look: for each field and
// the column where it ends, how many gauge lines end it there, by the column where it
// starts. Kept up to date as lines are rewritten.
class AlignIndex {
  public:
    AlignIndex(const PanelText& text, const WindowSpan& w) : text_(text), w_(w) {
        for (std::size_t i = 0; i < w.shapes.size(); ++i) count(w.header + i, 1);
    }

    // As aligned_ends(text, w, own).
    std::vector<std::optional<std::size_t>> ends(std::size_t own) {
        if (own < w_.header || !columns(own, mine_)) return {};
        std::vector<std::optional<std::size_t>> out(mine_.size());
        for (std::size_t f = 1; f < mine_.size(); ++f) {
            const auto at = ends_.find(key(f, mine_[f].end));
            if (at == ends_.end()) continue;
            const auto same = at->second.begins.find(mine_[f].begin);
            const std::size_t others =
                at->second.total - (same == at->second.begins.end() ? 0 : same->second);
            if (others > 0) out[f] = mine_[f].end;
        }
        return out;
    }

    // Line `index` is to be rewritten (before), or was (after).
    void forget(std::size_t index) { count(index, -1); }
    void learn(std::size_t index) { count(index, 1); }

  private:
    struct End {
        std::size_t total = 0;                               // lines ending the field here
        std::unordered_map<std::size_t, std::size_t> begins; // of them, by where it starts
    };

    static std::uint64_t key(std::size_t field, std::size_t end) {
        return (static_cast<std::uint64_t>(field) << 40) ^ static_cast<std::uint64_t>(end);
    }

    bool columns(std::size_t index, std::vector<Span>& out) const {
        return field_columns(text_.lines[index].text, w_.shapes[index - w_.header], out);
    }

    void count(std::size_t index, int by) {
        if (!columns(index, scratch_)) return;
        for (std::size_t f = 1; f < scratch_.size(); ++f) {
            End& e = ends_[key(f, scratch_[f].end)];
            std::size_t& n = e.begins[scratch_[f].begin];
            if (by > 0) {
                ++e.total;
                ++n;
            } else {
                --e.total;
                --n;
            }
        }
    }

    const PanelText& text_;
    const WindowSpan& w_;
    std::unordered_map<std::uint64_t, End> ends_;
    std::vector<Span> mine_, scratch_;
};

// How many lines an edit looks for each by a look through its window; past it, an index of
// the window's lines is made once.
constexpr std::size_t few_lines = 16;

// The gauge lines of one window found by key, as find_gauge finds them, in one look.
class KeyIndex {
  public:
    KeyIndex(const PanelText& text, const WindowSpan& w) : w_(w) {
        for (std::size_t i = 0; i < w.shapes.size(); ++i) {
            const LineShape& s = w.shapes[i];
            if (!s.gauge) continue;
            by_key_.emplace(lower_text(part(text.lines[w.header + i].text, s.key)), w.header + i);
            by_number_.emplace(s.number, w.header + i);
        }
    }

    // As find_gauge(text, w, key).
    std::size_t find(std::string_view key) const {
        const auto n = key_number(key);
        if (!n) throw UsageError("'" + echoed(key) + "' is not a gauge key such as gauge03");
        if (const auto at = by_key_.find(lower_text(key)); at != by_key_.end()) return at->second;
        if (const auto at = by_number_.find(*n); at != by_number_.end()) return at->second;
        throw UsageError(section_name(w_.id) + " has no " + echoed(key));
    }

  private:
    const WindowSpan& w_;
    std::unordered_map<std::string, std::size_t> by_key_; // the first line of each key
    std::unordered_map<int, std::size_t> by_number_;      // the first line of each number
};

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

// Where a new gauge line of the window goes and which number it takes.
struct GaugeSlot {
    std::size_t after = 0;            // the line it follows: the last gauge line, else the
                                      // last that says anything, else the header
    std::optional<std::size_t> model; // the last gauge line, as an index into the shapes
    int number = 0;                   // the lowest gaugeNN the window does not use
};

GaugeSlot gauge_slot(const PanelText& text, const WindowSpan& w) {
    GaugeSlot slot{w.header, std::nullopt, 0};
    // The numbers used, as far as the lowest free one can be: of n gauge lines, one of the
    // numbers 0 to n is free.
    std::vector<bool> used(w.shapes.size() + 1, false);
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (s.gauge) {
            slot.model = i;
            slot.after = w.header + i;
            if (s.number >= 0 && static_cast<std::size_t>(s.number) < used.size())
                used[static_cast<std::size_t>(s.number)] = true;
        } else if (!slot.model && i > 0 && says_something(text.lines[w.header + i].text)) {
            slot.after = w.header + i;
        }
    }
    while (used[static_cast<std::size_t>(slot.number)]) ++slot.number;
    return slot;
}

// The x and y of a gauge line, and its box; a number that cannot be read is refused.
struct GaugeAt {
    std::size_t index = 0; // its line
    std::string key;       // as written
    GaugeBox box;          // where it stands and its size
};

GaugeAt gauge_at_line(const PanelText& text, const WindowSpan& w, std::size_t index,
                      std::string_view key, const FaceSizes& faces) {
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

GaugeAt gauge_at(const PanelText& text, const WindowSpan& w, std::string_view key,
                 const FaceSizes& faces) {
    return gauge_at_line(text, w, find_gauge(text, w, key), key, faces);
}

// The keys of several gauges found, each once, with one look at the window.
std::vector<GaugeAt> gauges_at(const PanelText& text, const WindowSpan& w,
                               const std::vector<std::string>& keys, const FaceSizes& faces) {
    if (keys.empty()) throw UsageError("name the gauges (gauge03 ...)");
    // A few keys are each found by a look through the window; more, through an index of it.
    const std::optional<KeyIndex> lines =
        keys.size() > few_lines ? std::optional<KeyIndex>(std::in_place, text, w) : std::nullopt;
    std::vector<GaugeAt> out;
    std::unordered_map<std::size_t, std::size_t> named; // line to the gauge that named it
    for (const std::string& key : keys) {
        const std::size_t index = lines ? lines->find(key) : find_gauge(text, w, key);
        if (const auto [at, fresh] = named.emplace(index, out.size()); !fresh)
            throw UsageError(echoed(key) + " is named twice (as " + out[at->second].key + ")");
        out.push_back(gauge_at_line(text, w, index, key, faces));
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

// place_gauge on line `index` of the window `w`, whose shape of that line it keeps up to date,
// so that several lines are placed with one look at the window.
EditResult place_line(PanelText& text, WindowSpan& w, std::size_t index, std::string_view key,
                      const GaugePlacement& at,
                      const std::vector<std::optional<std::size_t>>& ends) {
    LineShape& s = w.shapes[index - w.header];
    PanelLine& line = text.lines[index];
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
    const std::size_t index = find_gauge(text, w, key);
    return place_line(text, w, index, key, at, aligned_ends(text, w, index));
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

namespace {

// A section's extent in panel units as its lines give it: size_mm (a virtual cockpit's
// pixel_size without one), the last of each as the reader keeps it; a height not given, or
// one that is no number, is none. Only the section's own lines are looked at.
struct Extent {
    std::optional<int> w, h;
};
Extent extent_of(const PanelText& text, const WindowSpan& w) {
    std::optional<std::pair<std::optional<int>, std::optional<int>>> size, pixels;
    for (std::size_t i = 0; i < w.shapes.size(); ++i) {
        const LineShape& s = w.shapes[i];
        if (!s.keyed || s.gauge) continue;
        const std::string& line = text.lines[w.header + i].text;
        const std::string key = lower_text(part(line, s.key));
        if (key != "size_mm" && key != "pixel_size") continue;
        const std::string_view value =
            std::string_view(line).substr(s.eq + 1, s.value_end - s.eq - 1);
        const std::size_t comma = value.find(',');
        const auto positive = [](std::string_view t) -> std::optional<int> {
            const auto n = whole_number<int>(t);
            return n && *n > 0 ? n : std::nullopt;
        };
        const std::pair both{positive(value.substr(0, comma)),
                             comma == std::string_view::npos ? std::nullopt
                                                             : positive(value.substr(comma + 1))};
        (key == "size_mm" ? size : pixels) = both;
    }
    if (size && size->first) return {size->first, size->second};
    if (pixels && pixels->first) return {pixels->first, pixels->second};
    return {};
}

// Where a gauge at `box` in a section of extent `from` stands in one of extent `to`: its
// place scaled by the two extents (the width's ratio where a height is not given), then
// moved so that its box lies inside `to` as far as it fits. A place stays as it is where
// an extent is not known.
std::pair<int, int> moved_place(const GaugeBox& box, const Extent& from, const Extent& to) {
    if (!from.w || !to.w) return {box.x, box.y};
    const double sx = static_cast<double>(*to.w) / *from.w;
    const double sy = from.h && to.h ? static_cast<double>(*to.h) / *from.h : sx;
    long long x = std::llround(box.x * sx), y = std::llround(box.y * sy);
    const std::optional<long long> to_h = to.h ? std::optional<long long>(*to.h)
                                          : from.h
                                              ? std::optional<long long>(std::llround(*from.h * sx))
                                              : std::nullopt;
    x = std::clamp<long long>(x, 0, std::max<long long>(0, *to.w - box.w));
    if (to_h) y = std::clamp<long long>(y, 0, std::max<long long>(0, *to_h - box.h));
    return {static_cast<int>(x), static_cast<int>(y)};
}

} // namespace

EditResult move_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                      SectionRef to, const FaceSizes& faces) {
    const WindowSpan from = find_window(text, window);
    const WindowSpan target = find_window(text, to);
    const std::size_t index = find_gauge(text, from, key);
    if (target.header == from.header)
        throw UsageError(echoed(key) + " is in " + section_name(from.id) + " already");
    // Where it lands: its place scaled to the target window and kept inside it.
    const GaugeBox box = gauge_at(text, from, key, faces).box;
    const auto [x, y] = moved_place(box, extent_of(text, from), extent_of(text, target));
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
    if (x != box.x || y != box.y) {
        WindowSpan placed = find_window(text, to);
        const std::string new_key(part(text.lines[at].text, shape_of(text.lines[at].text).key));
        place_line(text, placed, at, new_key, GaugePlacement{x, y, {}, {}},
                   aligned_ends(text, placed, at));
    }
    EditResult r{std::string(part(text.lines[at].text, shape_of(text.lines[at].text).key)),
                 line_number(at),
                 {line_number(at)}};
    for (const int n : removed.changed) r.changed.push_back(n >= r.line ? n + 1 : n);
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

namespace {

// A module's and a gauge's names as the file's encoding writes them, checked as the reader
// reads them back.
std::pair<std::string, std::string> name_bytes(const FileEncoding& file, std::string_view module,
                                               std::string_view gauge) {
    const std::string module_name = checked_name(module, "module", false);
    const std::string gauge_name = checked_name(gauge, "gauge", true);
    std::string module_bytes = file.writes_utf8 ? module_name : as_cp1252(module_name);
    std::string gauge_bytes = file.writes_utf8 ? gauge_name : as_cp1252(gauge_name);
    check_read_back(file, {{module_name, module_bytes}, {gauge_name, gauge_bytes}});
    return {std::move(module_bytes), std::move(gauge_bytes)};
}

// replace_gauge on line `index` of `w`, the names given as bytes.
EditResult replace_line(PanelText& text, WindowSpan& w, std::size_t index, std::string_view key,
                        const std::pair<std::string, std::string>& names,
                        const std::vector<std::optional<std::size_t>>& ends) {
    LineShape& s = w.shapes[index - w.header];
    PanelLine& line = text.lines[index];
    GaugeLine g = split_gauge_line(line.text, s, key);
    const Span m = trimmed(g.head, {s.eq + 1, g.head.size() - 1});
    if (part(g.head, m) != names.first) g.head.replace(m.begin, m.end - m.begin, names.first);
    g.fields[0].token = names.second;
    align(g, ends);
    line.text = joined(g, "");
    s = shape_of(line.text);
    return {std::string(part(line.text, s.key)), line_number(index), {line_number(index)}};
}

} // namespace

EditResult replace_gauge(PanelText& text, std::optional<SectionRef> window, std::string_view key,
                         std::string_view module, std::string_view gauge) {
    const auto names = name_bytes(encoding_of(text), module, gauge);
    WindowSpan w = find_window(text, window);
    const std::size_t index = find_gauge(text, w, key);
    return replace_line(text, w, index, key, names, aligned_ends(text, w, index));
}

bool line_edit(const PanelEdit& edit) {
    return edit.kind == PanelEdit::Kind::place || edit.kind == PanelEdit::Kind::replace;
}

namespace {

// The file's encoding kept up to date as lines are rewritten: the lines that are not UTF-8
// and those that are not plain ASCII, counted.
class EncodingCount {
  public:
    explicit EncodingCount(const PanelText& text) : bom_(!text.bom.empty()) {
        for (const PanelLine& l : text.lines) count(l.text, 1);
    }
    void forget(std::string_view line) { count(line, -1); }
    void learn(std::string_view line) { count(line, 1); }
    // As encoding_of(text).
    FileEncoding encoding() const {
        FileEncoding e;
        e.reads_utf8 = not_utf8_ == 0;
        e.writes_utf8 = e.reads_utf8 && (bom_ || not_ascii_ > 0);
        return e;
    }

  private:
    void count(std::string_view line, int by) {
        if (std::all_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return;
        not_ascii_ += by;
        if (!valid_utf8(line)) not_utf8_ += by;
    }
    bool bom_;
    long not_utf8_ = 0, not_ascii_ = 0;
};

} // namespace

std::vector<EditResult> line_edits(PanelText& text, std::span<const PanelEdit> edits) {
    if (edits.size() <= few_lines) { // each found by a look through the window
        std::vector<EditResult> out;
        for (const PanelEdit& e : edits)
            out.push_back(e.kind == PanelEdit::Kind::place ? place_edit(text, e, {})
                                                           : replace_edit(text, e, {}));
        return out;
    }
    const std::optional<SectionRef> window = edits.front().window;
    WindowSpan w = find_window(text, window);
    const KeyIndex keys(text, w);
    AlignIndex aligns(text, w);
    EncodingCount encoding(text);
    std::vector<EditResult> out;
    out.reserve(edits.size());
    for (const PanelEdit& e : edits) {
        if (!line_edit(e) || e.window != window)
            throw UsageError("only place and replace edits of one window go in one run");
        const std::size_t index = keys.find(e.key);
        const bool place = e.kind == PanelEdit::Kind::place;
        const auto names = place ? std::pair<std::string, std::string>{}
                                 : name_bytes(encoding.encoding(), e.module, e.gauge);
        const std::vector<std::optional<std::size_t>> ends = aligns.ends(index);
        aligns.forget(index);
        encoding.forget(text.lines[index].text);
        out.push_back(place ? place_line(text, w, index, e.key, e.at, ends)
                            : replace_line(text, w, index, e.key, names, ends));
        aligns.learn(index);
        encoding.learn(text.lines[index].text);
    }
    return out;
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
    std::optional<AlignIndex> aligns; // made when a line moves
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        GaugePlacement at;
        at.x = static_cast<int>(moved[i].first);
        at.y = static_cast<int>(moved[i].second);
        if (at.x == gauges[i].box.x && at.y == gauges[i].box.y) continue;
        if (gauges.size() <= few_lines) {
            place_line(text, w, gauges[i].index, gauges[i].key, at,
                       aligned_ends(text, w, gauges[i].index));
        } else {
            if (!aligns) aligns.emplace(text, w);
            const auto ends = aligns->ends(gauges[i].index);
            aligns->forget(gauges[i].index);
            place_line(text, w, gauges[i].index, gauges[i].key, at, ends);
            aligns->learn(gauges[i].index);
        }
        r.changed.push_back(line_number(gauges[i].index));
    }
    std::sort(r.changed.begin(), r.changed.end());
    return r;
}

namespace {

// duplicate_gauges of many gauges, with one look at the window: each copy goes after the
// one before, under the lowest number still free, and is placed with the columns of the
// window as it stands then, as one copy at a time would be.
EditResult duplicate_many(PanelText& text, WindowSpan& w, const std::vector<GaugeAt>& gauges,
                          const std::vector<std::string>& copies, int dx, int dy) {
    const GaugeSlot slot = gauge_slot(text, w);
    std::unordered_set<int> used;
    for (const LineShape& s : w.shapes)
        if (s.gauge) used.insert(s.number);
    AlignIndex aligns(text, w);
    std::size_t after = slot.after;
    int number = slot.number;
    EditResult r;
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        while (used.contains(number)) ++number;
        used.insert(number);
        const LineShape s = shape_of(copies[i]);
        const std::size_t digits = s.key.end - s.key.begin - 5;
        const std::size_t at =
            insert_line(text, after,
                        copies[i].substr(0, s.key.begin + 5) + with_digits(number, digits) +
                            copies[i].substr(s.key.end),
                        "");
        w.shapes.insert(w.shapes.begin() + static_cast<std::ptrdiff_t>(at - w.header),
                        shape_of(text.lines[at].text));
        ++w.end;
        aligns.learn(at);
        const std::string key(part(text.lines[at].text, w.shapes[at - w.header].key));
        GaugePlacement to;
        to.x = gauges[i].box.x + dx;
        to.y = gauges[i].box.y + dy;
        const std::vector<std::optional<std::size_t>> ends = aligns.ends(at);
        aligns.forget(at);
        place_line(text, w, at, key, to, ends);
        aligns.learn(at);
        if (i == 0) r = {key, line_number(at), {}};
        r.changed.push_back(line_number(at));
        after = at;
    }
    return r;
}

} // namespace

EditResult duplicate_gauges(PanelText& text, std::optional<SectionRef> window,
                            const std::vector<std::string>& keys, int dx, int dy) {
    WindowSpan w = find_window(text, window);
    const std::vector<GaugeAt> gauges = gauges_at(text, w, keys, {});
    for (const GaugeAt& g : gauges)
        check_position(g.key, std::int64_t{g.box.x} + dx, std::int64_t{g.box.y} + dy);
    std::vector<std::string> copies;
    for (const GaugeAt& g : gauges) copies.push_back(text.lines[g.index].text);
    if (gauges.size() > few_lines) return duplicate_many(text, w, gauges, copies, dx, dy);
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

namespace {

// The parameter text of an edit, nullopt to drop it.
std::optional<std::string_view> edit_value(const PanelEdit& edit) {
    if (!edit.value) return std::nullopt;
    return *edit.value;
}

} // namespace

EditResult place_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return place_gauge(text, edit.window, edit.key, edit.at);
}

EditResult add_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return add_gauge(text, edit.window, edit.module, edit.gauge, edit.at);
}

EditResult remove_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return remove_gauge(text, edit.window, edit.key);
}

EditResult move_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces) {
    if (!edit.to) throw UsageError("name the window the gauge goes to");
    return move_gauge(text, edit.window, edit.key, *edit.to, faces);
}

EditResult replace_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return replace_gauge(text, edit.window, edit.key, edit.module, edit.gauge);
}

EditResult parameter_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return set_parameter(text, edit.window, edit.key, edit_value(edit));
}

EditResult arrange_edit(PanelText& text, const PanelEdit& edit, const FaceSizes& faces) {
    return arrange_gauges(text, edit.window, edit.keys, edit.arrange, faces);
}

EditResult duplicate_edit(PanelText& text, const PanelEdit& edit, const FaceSizes&) {
    return duplicate_gauges(text, edit.window, edit.keys, edit.arrange.dx, edit.arrange.dy);
}

} // namespace orvane::host
