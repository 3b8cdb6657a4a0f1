// Orvane panel host: the gauge reference (orvane-panel describe).
#include "host/describe.h"

#include <algorithm>

#include "host/eval.h"
#include "host/json_form.h"
#include "host/mouse.h"
#include "host/panel_host.h"
#include "host/text.h"

#ifndef ORVANE_VERSION_TEXT
// Must be a string literal, because describe_markdown joins it to the neighbouring literals at
// compile time.
#define ORVANE_VERSION_TEXT "unversioned"
#endif

namespace orvane::host {

namespace {

DescribedElement element_of(const TreeEntry& entry) {
    const ELEMENT_HEADER& e = *entry.element;
    DescribedElement d{entry.depth, e.element_type, e.resource_id, 0};
    // switch_count exists only in ELEMENT_ICON, so the cast may happen only after the type check;
    // other kinds keep 0 images.
    if (e.element_type == ELEMENT_TYPE_ICON)
        d.images = reinterpret_cast<const ELEMENT_ICON&>(e).switch_count;
    return d;
}

// The host values one opened gauge reads in one cycle, by token.
std::vector<DescribedRead> reads_of(Module& module, GAUGEHDR* gauge) {
    // A new store for each gauge keeps the recorded tokens to those read during this gauge's own
    // open and cycle. The set they come from has no duplicates and runs in ascending order, which
    // gives the table its order.
    VariableStore vars;
    PanelHost host(module, vars);
    host.open(gauge);
    host.run_cycle(gauge);
    std::vector<DescribedRead> reads;
    for (const UINT32 token : vars.read_tokens()) {
        // A token missing from the name table is still listed, with empty name and unit.
        const auto name = find_token(token);
        reads.push_back(
            {token, name ? std::string(name->name) : "", name ? std::string(name->unit) : ""});
    }
    return reads;
}

// One click area: clicked at its middle in a fresh host, with the key events that sent.
DescribedClick click_of(Module& module, GAUGEHDR* gauge, const MouseChild& child, UINT32 help) {
    const PIXBOX& b = child.box;
    // sends starts as nullopt and is filled only if the click succeeds. An empty list therefore
    // means "clicked, nothing sent", and sends_text relies on that difference.
    DescribedClick c{b, child.record->cursor, help, std::nullopt, {}};
    VariableStore vars;
    PanelHost host(module, vars);
    host.open(gauge);
    try {
        // Integer halves: a box at x 10 with width 21 is clicked at x 20.
        host.click(gauge, {b.x + b.w / 2, b.y + b.h / 2});
        c.sends = host.key_events();
    } catch (const HostError& e) {
        c.note = e.what();
    }
    return c;
}

// Collects everything about one gauge. `i` is the position in module.gauges(), while the printed
// index comes from module.slot(i). The size must be read before the mouse list, which is
// interpreted against it.
GaugeDescription gauge_of(Module& module, std::size_t i) {
    GAUGEHDR* gauge = module.gauges()[i];
    GaugeDescription g;
    g.gauge = gauge->gauge_name;
    g.index = module.slot(i);
    g.width_mm = gauge->size_x_mm;
    g.size = module.gauge_size(gauge);
    for (const TreeEntry& e : element_tree(*gauge)) g.elements.push_back(element_of(e));
    g.reads = reads_of(module, gauge);
    const MouseMap map = read_mouse_list(gauge->mouse_rect, g.size);
    for (const MouseChild& c : map.children)
        g.clicks.push_back(click_of(module, gauge, c, help_at(map, {c.box.x, c.box.y})));
    for (const MouseArea& a : map.areas) {
        // Zero means no help id. Areas sharing an id list it once, at the place of the first.
        if (a.help_id != 0 && std::ranges::find(g.help, a.help_id) == g.help.end())
            g.help.push_back(a.help_id);
        // If several areas carry a tooltip, the last one in area order is kept.
        if (a.tooltip != nullptr && a.tooltip->routine.tooltip != nullptr)
            g.tooltip = a.tooltip->routine.tooltip;
    }
    return g;
}

std::string element_row(const DescribedElement& e) {
    std::string extra;
    if (e.kind == ELEMENT_TYPE_SPRITE) extra = "mask " + hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_MOVING_IMAGE) extra = "window " + hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_ICON) extra = std::to_string(e.images) + " images";
    return "| " + std::to_string(e.depth) + " | " + kind_name(e.kind) + " | " + hex_id(e.bitmap) +
           " | " + extra + " |\n";
}

// Separates three outcomes: no list (the click failed, so the note is shown), an empty list, and a
// list of events. Two events with value 0 print as "5 (value 0), 6 (value 0)".
std::string sends_text(const DescribedClick& c) {
    if (!c.sends) return "cannot be clicked: " + c.note;
    if (c.sends->empty()) return "no key event (changes the gauge's own state)";
    std::string out;
    for (const KeyEventCall& k : *c.sends)
        out += (out.empty() ? "" : ", ") + std::to_string(k.event) + " (value " +
               std::to_string(k.value) + ")";
    return out;
}

std::string gauge_markdown(const GaugeDescription& g, std::string_view gallery) {
    const std::string& name = g.gauge;
    std::string md = "## " + name + "\n\n";
    // The folder is put straight before the file name, so `gallery` must end in its own separator:
    // "gallery/" gives "gallery/airspeed.png".
    md += "![" + name + "](" + std::string(gallery) + preview_file_name(name) + ")\n\n";
    md += "Table entry " + std::to_string(g.index) + "; " + std::to_string(g.size.x) + " × " +
          std::to_string(g.size.y) + " pixels, " + std::to_string(g.width_mm) +
          " panel units wide.\n\n";
    md += "| Depth | Element | Bitmap | With |\n|---|---|---|---|\n";
    for (const DescribedElement& e : g.elements) md += element_row(e);
    md += "\nReads:\n\n| Token | Variable | Unit |\n|---|---|---|\n";
    for (const DescribedRead& r : g.reads)
        md += "| " + std::to_string(r.token) + " | `" + r.name + "` | " + r.unit + " |\n";
    // The click table is left out for a gauge without click areas, whereas the read table's
    // heading is printed even when it has no rows.
    if (!g.clicks.empty()) {
        md += "\nClicks:\n\n| Area (x, y, w, h) | Cursor | Sends |\n|---|---|---|\n";
        for (const DescribedClick& c : g.clicks) {
            md += "| " + std::to_string(c.box.x) + ", " + std::to_string(c.box.y) + ", " +
                  std::to_string(c.box.w) + ", " + std::to_string(c.box.h) + " | " +
                  cursor_name(c.cursor) + " | " + sends_text(c) + " |\n";
        }
    }
    std::string help;
    for (const UINT32 h : g.help) help += (help.empty() ? "" : ", ") + hex_id(h);
    md += "\nHelp ids: " + (help.empty() ? std::string("none") : help) + ".";
    if (g.tooltip) md += " Tooltip: \"" + *g.tooltip + "\".";
    return md + "\n\n";
}

} // namespace

std::string cursor_name(SINT32 cursor) {
    if (cursor == CURSOR_UPARROW) return "up";
    if (cursor == CURSOR_DOWNARROW) return "down";
    return std::to_string(cursor);
}

// "Vertical Speed" gives "vertical-speed.png". Pictures must be saved under this name for the
// links in the Markdown to resolve.
std::string preview_file_name(std::string_view gauge) {
    std::string out = lower_text(gauge);
    for (char& c : out) c = c == ' ' ? '-' : c;
    return out + ".png";
}

// An empty name selects every gauge. Otherwise the name is resolved once to a pointer, and the
// loop compares pointers to find its position, which gauge_of needs. An unknown name throws before
// any gauge is opened.
Description describe(Module& module, std::string_view gauge) {
    Description d;
    d.all = gauge.empty();
    const GAUGEHDR* wanted = d.all ? nullptr : module.find_gauge(gauge);
    if (!d.all && wanted == nullptr)
        throw UsageError("unknown gauge '" + std::string(gauge) + "' (see orvane-panel list)");
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        if (d.all || module.gauges()[i] == wanted) d.gauges.push_back(gauge_of(module, i));
        // One gauge was asked for and has been found, so the rest need no visit.
        if (!d.all && !d.gauges.empty()) break;
    }
    return d;
}

// Arguments may come in any order, and a repeated --format takes the last value. All of them are
// checked before describe runs, so a usage mistake costs no gauge cycles or clicks.
std::string describe_text(Module& module, const std::vector<std::string>& args) {
    std::string gauge, format = "json";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format") {
            if (i + 1 >= args.size()) throw UsageError("--format needs json or md");
            // Steps over the value so that the loop does not take it for the gauge name.
            format = args[++i];
            if (format != "json" && format != "md")
                throw UsageError("--format takes json or md, not '" + format + "'");
        } else if (args[i].starts_with("--") || !gauge.empty()) {
            // Reached by an unknown option or by a second gauge name.
            throw UsageError("describe takes [GAUGE] [--format json|md], not '" + args[i] + "'");
        } else {
            gauge = args[i];
        }
    }
    const Description d = describe(module, gauge);
    // The Markdown links are relative, so the page belongs beside the gallery folder.
    return format == "md" ? describe_markdown(d, "gallery/") : describe_json(d);
}

std::string describe_markdown(const Description& d, std::string_view gallery) {
    std::string md = "# Orvane " ORVANE_VERSION_TEXT " gauges\n\n"
                     "Every gauge of the module, as `orvane-panel describe --format md` reads it "
                     "from the module itself: its elements and bitmaps, the simulator values it "
                     "reads, what each click sends, and its help ids.\n\n";
    for (const GaugeDescription& g : d.gauges) md += gauge_markdown(g, gallery);
    return md;
}

} // namespace orvane::host
