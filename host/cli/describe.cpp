// Orvane panel host: the gauge reference (orvane-panel describe).
#include "host/cli/describe.h"

#include <algorithm>

#include "host/cli/json_form.h"
#include "host/core/eval.h"
#include "host/core/instrument_rows.h"
#include "host/core/mouse.h"
#include "host/core/panel_host.h"
#include "host/core/text.h"
#include "host/core/variables.h"

#ifndef ORVANE_VERSION_TEXT
// Pasted between string literals in the heading of describe_markdown, so a build that sets it must
// give a quoted string literal, not a bare word or a variable.
#define ORVANE_VERSION_TEXT "unversioned"
#endif

namespace orvane::host {

namespace {

// Every knob area of the instruments, in words, as the instrument list says them; the
// reference pictures mark those on which the face's art draws no knob.
// ORDER: gauge table, then each gauge's mouse list.
constexpr auto area_rows = slot_order(std::array{
#define ORVANE_AREA(ID, area, where, does, drawn)                                                  \
    Slotted<AreaWords>{instrument::ID.slot, {instrument::ID.name, area, where, does, drawn}},
#include "frame/instruments.def"
});

// What each instrument shows, in the units on its face, as the instrument list says it.
// ORDER: gauge table.
constexpr auto shows_rows = slot_order(std::array{
#define ORVANE_SHOWS(ID, shows)                                                                    \
    Slotted<ShowsWords>{instrument::ID.slot, {instrument::ID.name, shows}},
#include "frame/instruments.def"
});

// Works from the element's common header alone. The depth comes from the tree walk, since the
// header is not asked for it, and images starts at 0 for every kind.
DescribedElement element_of(const TreeEntry& entry) {
    const ELEMENT_HEADER& e = *entry.element;
    DescribedElement d{entry.depth, e.element_type, e.resource_id, 0};
    // Only an icon's record is read as ELEMENT_ICON. The kind must be tested before the cast,
    // because for another kind switch_count would be read from memory that is not that field.
    if (e.element_type == ELEMENT_TYPE_ICON)
        d.images = reinterpret_cast<const ELEMENT_ICON&>(e).switch_count;
    return d;
}

// The host values one opened gauge reads in one cycle, by token.
std::vector<DescribedRead> reads_of(Module& module, GAUGEHDR* gauge) {
    // The store is new for each gauge, so the tokens it has recorded afterwards are this gauge's
    // alone. A shared store would mix in the reads of gauges described earlier.
    VariableStore vars;
    PanelHost host(module, vars);
    host.open(gauge);
    host.run_cycle(gauge);
    std::vector<DescribedRead> reads;
    for (const UINT32 token : vars.read_tokens()) {
        // A token missing from the table is still listed, with empty name and unit, so its number
        // is not lost from the reference.
        const auto name = find_token(token);
        reads.push_back(
            {token, name ? std::string(name->name) : "", name ? std::string(name->unit) : ""});
    }
    return reads;
}

// One click area: clicked in a fresh host at a point inside both it and the gauge, with the
// key events that sent.
DescribedClick click_of(Module& module, GAUGEHDR* gauge, const MouseChild& child, UINT32 help,
                        std::size_t area) {
    // Stays a reference into the caller's MouseMap, which has to outlive this call. The
    // description gets its own copy of the box.
    const PIXBOX& b = child.box;
    const PIXPOINT size = module.gauge_size(gauge);
    DescribedClick c{b,
                     child.record->cursor,
                     help,
                     click_point(b, size),
                     area_words(gauge->gauge_name, area),
                     std::nullopt,
                     {}};
    // Leaves before any host is made. sends stays unset here, and sends_text tells an unreachable
    // area from a silent one by exactly that.
    if (!c.at) {
        c.note = "no point of the area lies on the " + std::to_string(size.x) + " x " +
                 std::to_string(size.y) + " gauge";
        return c;
    }
    // A new store and host for each area, so a counter turned by one click cannot change what the
    // next area is seen to send.
    VariableStore vars;
    PanelHost host(module, vars);
    host.open(gauge);
    // A HostError from the click becomes the area's note and the rest of the reference goes on.
    // One thrown by open above is not caught here and ends the describe.
    try {
        host.click(gauge, *c.at);
        // Set only after the click has returned. A click without events gives a present but empty
        // list, which reads differently from no list at all.
        c.sends = host.key_events();
    } catch (const HostError& e) {
        c.note = e.what();
    }
    return c;
}

// Gathers everything about the gauge at position i of module.gauges(). The size has to be known
// before the mouse list is read and before click areas are cut to the face.
GaugeDescription gauge_of(Module& module, std::size_t i) {
    GAUGEHDR* gauge = module.gauges()[i];
    GaugeDescription g;
    g.gauge = gauge->gauge_name;
    // The table slot is asked of the module and not taken from i, as position in gauges() and slot
    // need not be the same number.
    g.index = module.slot(i);
    g.width_mm = gauge->size_x_mm;
    if (const auto shows = shows_words(g.gauge)) g.shows = std::string(*shows);
    g.size = module.gauge_size(gauge);
    for (const TreeEntry& e : element_tree(*gauge)) g.elements.push_back(element_of(e));
    g.reads = reads_of(module, gauge);
    const MouseMap map = read_mouse_list(gauge->mouse_rect, g.size);
    // The position in map.children is also the area number that area_words looks up, so skipping
    // or sorting children here would pair areas with the wrong words.
    for (std::size_t area = 0; area < map.children.size(); ++area) {
        const MouseChild& c = map.children[area];
        g.clicks.push_back(click_of(module, gauge, c, help_at(map, {c.box.x, c.box.y}), area));
    }
    for (const MouseArea& a : map.areas) {
        // Id 0 counts as no help. An id shared by several areas is kept once, at its first place:
        // 5, 0, 7, 5 gives 5, 7.
        if (a.help_id != 0 && std::ranges::find(g.help, a.help_id) == g.help.end())
            g.help.push_back(a.help_id);
        // Both pointers are tested before use. If several areas carry a tooltip, the last one in
        // list order is kept.
        if (a.tooltip != nullptr && a.tooltip->routine.tooltip != nullptr)
            g.tooltip = a.tooltip->routine.tooltip;
    }
    return g;
}

// Builds one row of the four-column table that gauge_markdown heads. Sprites and moving images use
// a second bitmap under the next id, so bitmap 40 is shown with 41; other kinds except icons leave
// the last cell empty.
std::string element_row(const DescribedElement& e) {
    std::string extra;
    if (e.kind == ELEMENT_TYPE_SPRITE) extra = "mask " + hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_MOVING_IMAGE) extra = "window " + hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_ICON) extra = std::to_string(e.images) + " images";
    return "| " + std::to_string(e.depth) + " | " + kind_name(e.kind) + " | " + hex_id(e.bitmap) +
           " | " + extra + " |\n";
}

// Tells three outcomes apart: no list means the click was not made or failed, an empty list means
// it sent nothing, and otherwise the events are joined with "; " in the order sent.
std::string sends_text(const DescribedClick& c) {
    if (!c.sends) return "out of reach: " + c.note;
    if (c.sends->empty()) return "no key event (changes the gauge's own state)";
    std::string out;
    for (const KeyEventCall& k : *c.sends) {
        const std::string number = std::to_string(k.event) + ", value " + std::to_string(k.value);
        // An event without a rule still gets its number and value printed, so a new event shows up
        // in the reference and is not dropped.
        const std::optional<KeyEventRule> rule = find_key_event(k.event);
        out += (out.empty() ? "" : "; ") +
               (rule ? std::string(rule->name) + " (" + number + "): " + std::string(rule->does)
                     : "event " + number + ", one the host does not know");
    }
    return out;
}

// Whether a click area of the gauge has no knob drawn on it.
bool has_undrawn_knob(const GaugeDescription& g) {
    // An area without words counts as drawn, and one without a clickable point is passed over,
    // because undrawn_knobs outlines no box for it and the note under the table would point at
    // nothing.
    for (const DescribedClick& c : g.clicks)
        if (c.words && !c.words->knob_drawn && c.at) return true;
    return false;
}

// A click area's cell in the reference: its part on the face, and the record's own box
// when that runs past the face's edge (the heading knob's record is 86 pixels tall from
// y 216 on a 250-pixel face), so the figures a pilot reads are pixels a click can reach.
std::string area_cell(const PIXBOX& b, PIXPOINT size) {
    const auto box_text = [](SINT32 x, SINT32 y, SINT32 w, SINT32 h) {
        return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(w) + ", " +
               std::to_string(h);
    };
    // Cuts the box to the face, with x1 and y1 one past the last pixel. For y 216, height 86 on a
    // face 250 tall, y1 is min(302, 250) = 250, so the cell shows height 34 and then the record's
    // own 86.
    const SINT32 x0 = std::max<SINT32>(b.x, 0), y0 = std::max<SINT32>(b.y, 0);
    const SINT32 x1 = std::min<SINT32>(b.x + b.w, size.x);
    const SINT32 y1 = std::min<SINT32>(b.y + b.h, size.y);
    if (x0 == b.x && y0 == b.y && x1 == b.x + b.w && y1 == b.y + b.h)
        return box_text(b.x, b.y, b.w, b.h);
    // Without this test a box wholly outside would be printed with a zero or negative width or
    // height.
    if (x1 <= x0 || y1 <= y0) return box_text(b.x, b.y, b.w, b.h) + " (off the face)";
    return box_text(x0, y0, x1 - x0, y1 - y0) +
           " on the face (its record: " + box_text(b.x, b.y, b.w, b.h) + ", past the face's edge)";
}

std::string gauge_markdown(const GaugeDescription& g, std::string_view gallery) {
    const std::string& name = g.gauge;
    std::string md = "## " + name + "\n\n";
    // The folder and file name are joined as they are, so gallery must end in a slash unless it is
    // empty.
    md += "![" + name + "](" + std::string(gallery) + preview_file_name(name) + ")\n\n";
    if (g.shows) md += "Shows " + *g.shows + ".\n\n";
    md += "Table entry " + std::to_string(g.index) + "; " + std::to_string(g.size.x) + " × " +
          std::to_string(g.size.y) + " pixels, " + std::to_string(g.width_mm) +
          " panel units wide.\n\n";
    md += "| Depth | Element | Bitmap | With |\n|---|---|---|---|\n";
    for (const DescribedElement& e : g.elements) md += element_row(e);
    md += "\nReads:\n\n| Token | Variable | As the simulator sends it |\n|---|---|---|\n";
    for (const DescribedRead& r : g.reads)
        md += "| " + std::to_string(r.token) + " | `" + r.name + "` | " + r.unit + " |\n";
    // A gauge without click areas gets no Clicks heading, rather than a table with no rows.
    if (!g.clicks.empty()) {
        md += "\nClicks:\n\n| Where on the face | A click there | Area (x, y, w, h) | Clicked at "
              "| Cursor | Sends |\n|---|---|---|---|---|---|\n";
        for (const DescribedClick& c : g.clicks) {
            // The point is the one click_of really used, so it can be compared with the Sends cell
            // of the same row.
            const std::string at =
                c.at ? std::to_string(c.at->x) + ", " + std::to_string(c.at->y) : "nowhere";
            md += "| " + (c.words ? std::string(c.words->where) : "") + " | " +
                  (c.words ? std::string(c.words->does) : "") + " | " + area_cell(c.box, g.size) +
                  " | " + at + " | " + cursor_name(c.cursor) + " | " + sends_text(c) + " |\n";
        }
        if (has_undrawn_knob(g))
            md += "\nThe face draws no knob on the areas outlined in the picture; a click there "
                  "turns the knob all the same.\n";
    }
    std::string help;
    for (const UINT32 h : g.help) help += (help.empty() ? "" : ", ") + hex_id(h);
    md += "\nHelp ids: " + (help.empty() ? std::string("none") : help) + ".";
    if (g.tooltip) md += " Tooltip: \"" + *g.tooltip + "\".";
    return md + "\n\n";
}

} // namespace

// The span views a constant table with static storage, so callers may keep it for as long as the
// program runs.
std::span<const AreaWords> area_words_table() { return area_rows; }

std::span<const ShowsWords> shows_words_table() { return shows_rows; }

// Compares the name exactly, case included, and gives none for a gauge the table does not have;
// gauge_of then leaves the Shows line out.
std::optional<std::string_view> shows_words(std::string_view gauge) {
    for (const ShowsWords& w : shows_rows)
        if (w.gauge == gauge) return w.shows;
    return std::nullopt;
}

std::optional<AreaWords> area_words(std::string_view gauge, std::size_t area) {
    for (const AreaWords& w : area_rows)
        if (w.gauge == gauge && w.area == area) return w;
    return std::nullopt;
}

// The far edges are exclusive and half of a positive width is less than the width, so the point is
// always inside. For y 216, height 86 on a face 250 tall: 216 + (250 - 216) / 2 = 233.
std::optional<PIXPOINT> click_point(PIXBOX box, PIXPOINT size) {
    const SINT32 x0 = std::max<SINT32>(box.x, 0), y0 = std::max<SINT32>(box.y, 0);
    const SINT32 x1 = std::min<SINT32>(box.x + box.w, size.x);
    const SINT32 y1 = std::min<SINT32>(box.y + box.h, size.y);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return PIXPOINT{x0 + (x1 - x0) / 2, y0 + (y1 - y0) / 2};
}

std::vector<PIXBOX> undrawn_knobs(Module& module, std::string_view gauge) {
    GAUGEHDR* g = module.find_gauge(gauge);
    // An unknown name gives an empty list here, where describe throws UsageError for it.
    if (g == nullptr) return {};
    const PIXPOINT size = module.gauge_size(g);
    const MouseMap map = read_mouse_list(g->mouse_rect, size);
    std::vector<PIXBOX> boxes;
    for (std::size_t i = 0; i < map.children.size(); ++i) {
        const std::optional<AreaWords> w = area_words(g->gauge_name, i);
        // An area the table has no words for is left out, since nothing says whether its knob is
        // drawn. The index i must be the child's place in the full list, so skipped areas still
        // count.
        if (!w || w->knob_drawn) continue;
        const PIXBOX& b = map.children[i].box;
        const SINT32 x0 = std::max<SINT32>(b.x, 0), y0 = std::max<SINT32>(b.y, 0);
        const SINT32 x1 = std::min<SINT32>(b.x + b.w, size.x);
        const SINT32 y1 = std::min<SINT32>(b.y + b.h, size.y);
        // Same test as in click_point, so an area is outlined only if it also has a point to
        // click.
        if (x1 > x0 && y1 > y0) boxes.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    return boxes;
}

std::string cursor_name(SINT32 cursor) {
    if (cursor == CURSOR_UPARROW) return "up";
    if (cursor == CURSOR_DOWNARROW) return "down";
    return std::to_string(cursor);
}

std::string preview_file_name(std::string_view gauge) {
    std::string out = lower_text(gauge);
    // Only spaces are replaced, so "Turn Rate" becomes "turn-rate.png". The page's links and the
    // picture files agree only if both take their names from here.
    for (char& c : out) c = c == ' ' ? '-' : c;
    return out + ".png";
}

// An empty name asks for all gauges. An unknown one throws before any gauge is opened or clicked.
Description describe(Module& module, std::string_view gauge) {
    Description d;
    d.all = gauge.empty();
    const GAUGEHDR* wanted = d.all ? nullptr : module.find_gauge(gauge);
    if (!d.all && wanted == nullptr)
        throw UsageError("unknown gauge '" + std::string(gauge) + "' (see orvane-panel list)");
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        // Gauges are matched by pointer against what find_gauge returned, so its rules for
        // matching names are the only ones applied.
        if (d.all || module.gauges()[i] == wanted) d.gauges.push_back(gauge_of(module, i));
        if (!d.all && !d.gauges.empty()) break;
    }
    return d;
}

// All arguments are checked before the module is described, so a mistyped option fails at once. If
// --format is given twice, the last one holds.
std::string describe_text(Module& module, const std::vector<std::string>& args) {
    std::string gauge, format = "json";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format") {
            if (i + 1 >= args.size()) throw UsageError("--format needs json or md");
            // Steps over the value as well, so that "md" is not taken for a gauge name on the next
            // pass.
            format = args[++i];
            if (format != "json" && format != "md")
                throw UsageError("--format takes json or md, not '" + format + "'");
        } else if (args[i].starts_with("--") || !gauge.empty()) {
            // Reached by an unknown option and by a second gauge name alike.
            throw UsageError("describe takes [GAUGE] [--format json|md], not '" + args[i] + "'");
        } else {
            gauge = args[i];
        }
    }
    const Description d = describe(module, gauge);
    return format == "md" ? describe_markdown(d, "gallery/") : describe_json(d);
}

std::string describe_markdown(const Description& d, std::string_view gallery) {
    // The version macro sits between two literals and is joined to them by the compiler, which is
    // why no + stands around it.
    std::string md = "# Orvane " ORVANE_VERSION_TEXT " gauges\n\n"
                     "Every gauge of the module, read from the module itself: its elements and "
                     "bitmaps, the simulator values it reads, where each knob is on the face and "
                     "what a click there does (the key event it sends, by name and number), and "
                     "its help ids. Places and sizes are in pixels of the face at its own size, "
                     "from its top left corner.\n\n";
    for (const GaugeDescription& g : d.gauges) md += gauge_markdown(g, gallery);
    return md;
}

} // namespace orvane::host
