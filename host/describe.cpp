// Orvane panel host: the gauge reference (orvane-panel describe).
#include "host/describe.h"

#include <cctype>
#include <cstdio>

#include "host/eval.h"
#include "host/mouse.h"
#include "host/panel_host.h"

#ifndef ORVANE_VERSION_TEXT
#define ORVANE_VERSION_TEXT "unversioned"
#endif

namespace orvane::host {

namespace {

using json = nlohmann::ordered_json;

json element_json(const TreeEntry& entry) {
    const ELEMENT_HEADER& e = *entry.element;
    json j{{"depth", entry.depth},
           {"kind", kind_name(e.element_type)},
           {"bitmap", hex_id(e.resource_id)}};
    if (e.element_type == ELEMENT_TYPE_SPRITE) j["mask"] = hex_id(e.resource_id + 1);
    if (e.element_type == ELEMENT_TYPE_MOVING_IMAGE) j["window"] = hex_id(e.resource_id + 1);
    if (e.element_type == ELEMENT_TYPE_ICON)
        j["images"] = reinterpret_cast<const ELEMENT_ICON&>(e).switch_count;
    return j;
}

// The host values one opened gauge reads in one cycle, by token.
json reads_json(Module& module, GAUGEHDR* gauge) {
    VariableStore vars;
    PanelHost host(module, vars);
    host.open(gauge);
    host.run_cycle(gauge);
    json reads = json::array();
    for (const UINT32 token : vars.read_tokens()) {
        const auto name = find_token(token);
        reads.push_back({{"token", token},
                         {"name", name ? std::string(name->name) : ""},
                         {"unit", name ? std::string(name->unit) : ""}});
    }
    return reads;
}

std::string cursor_name(SINT32 cursor) {
    if (cursor == CURSOR_UPARROW) return "up";
    if (cursor == CURSOR_DOWNARROW) return "down";
    return std::to_string(cursor);
}

// One click area: clicked at its middle in a fresh host, with the key events that sent.
json click_json(Module& module, GAUGEHDR* gauge, const MouseChild& child, UINT32 help) {
    const PIXBOX& b = child.box;
    json j{{"box", {b.x, b.y, b.w, b.h}},
           {"cursor", cursor_name(child.record->cursor)},
           {"help", hex_id(help)}};
    VariableStore vars;
    PanelHost host(module, vars);
    host.open(gauge);
    json sends = json::array();
    try {
        host.click(gauge, {b.x + b.w / 2, b.y + b.h / 2});
        for (const KeyEventCall& k : host.key_events())
            sends.push_back({{"event", k.event}, {"value", k.value}});
        j["sends"] = sends;
    } catch (const HostError& e) {
        j["sends"] = nullptr;
        j["note"] = e.what();
    }
    return j;
}

json gauge_json(Module& module, std::size_t i) {
    GAUGEHDR* gauge = module.gauges()[i];
    VariableStore vars;
    PIXPOINT size{};
    {
        PanelHost host(module, vars);
        size = host.gauge_size(gauge);
    }
    json j{{"gauge", gauge->gauge_name},
           {"index", module.slot(i)},
           {"width_mm", gauge->size_x_mm},
           {"size", {size.x, size.y}}};
    j["elements"] = json::array();
    for (const TreeEntry& e : element_tree(*gauge)) j["elements"].push_back(element_json(e));
    j["reads"] = reads_json(module, gauge);
    const MouseMap map = read_mouse_list(gauge->mouse_rect, size);
    j["clicks"] = json::array();
    for (const MouseChild& c : map.children)
        j["clicks"].push_back(click_json(module, gauge, c, help_at(map, {c.box.x, c.box.y})));
    j["help"] = json::array();
    j["tooltip"] = nullptr;
    for (const MouseArea& a : map.areas) {
        if (a.help_id != 0 && !j["help"].contains(hex_id(a.help_id)))
            j["help"].push_back(hex_id(a.help_id));
        if (a.tooltip != nullptr && a.tooltip->routine.tooltip != nullptr)
            j["tooltip"] = a.tooltip->routine.tooltip;
    }
    return j;
}

std::string cell(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

std::string element_row(const json& e) {
    std::string extra;
    if (e.contains("mask")) extra = "mask " + cell(e["mask"]);
    if (e.contains("window")) extra = "window " + cell(e["window"]);
    if (e.contains("images")) extra = cell(e["images"]) + " images";
    return "| " + cell(e["depth"]) + " | " + cell(e["kind"]) + " | " + cell(e["bitmap"]) + " | " +
           extra + " |\n";
}

std::string sends_text(const json& c) {
    if (c["sends"].is_null()) return "cannot be clicked: " + cell(c["note"]);
    if (c["sends"].empty()) return "no key event (changes the gauge's own state)";
    std::string out;
    for (const json& k : c["sends"])
        out += (out.empty() ? "" : ", ") + cell(k["event"]) + " (value " + cell(k["value"]) + ")";
    return out;
}

std::string gauge_markdown(const json& g, std::string_view gallery) {
    const std::string name = g["gauge"].get<std::string>();
    std::string md = "## " + name + "\n\n";
    md += "![" + name + "](" + std::string(gallery) + preview_file_name(name) + ")\n\n";
    md += "Table entry " + cell(g["index"]) + "; " + cell(g["size"][0]) + " × " +
          cell(g["size"][1]) + " pixels, " + cell(g["width_mm"]) + " panel units wide.\n\n";
    md += "| Depth | Element | Bitmap | With |\n|---|---|---|---|\n";
    for (const json& e : g["elements"]) md += element_row(e);
    md += "\nReads:\n\n| Token | Variable | Unit |\n|---|---|---|\n";
    for (const json& r : g["reads"])
        md +=
            "| " + cell(r["token"]) + " | `" + cell(r["name"]) + "` | " + cell(r["unit"]) + " |\n";
    if (!g["clicks"].empty()) {
        md += "\nClicks:\n\n| Area (x, y, w, h) | Cursor | Sends |\n|---|---|---|\n";
        for (const json& c : g["clicks"]) {
            md += "| " + cell(c["box"][0]) + ", " + cell(c["box"][1]) + ", " + cell(c["box"][2]) +
                  ", " + cell(c["box"][3]) + " | " + cell(c["cursor"]) + " | " + sends_text(c) +
                  " |\n";
        }
    }
    std::string help;
    for (const json& h : g["help"]) help += (help.empty() ? "" : ", ") + cell(h);
    md += "\nHelp ids: " + (help.empty() ? std::string("none") : help) + ".";
    if (g["tooltip"].is_string()) md += " Tooltip: \"" + cell(g["tooltip"]) + "\".";
    return md + "\n\n";
}

} // namespace

std::string preview_file_name(std::string_view gauge) {
    std::string out;
    for (const char c : gauge)
        out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out + ".png";
}

json describe(Module& module, std::string_view gauge) {
    json all = json::array();
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR* g = module.gauges()[i];
        if (!gauge.empty()) {
            VariableStore vars;
            PanelHost host(module, vars);
            if (host.find_gauge(gauge) != g) continue;
        }
        all.push_back(gauge_json(module, i));
    }
    if (!gauge.empty() && all.empty())
        throw UsageError("unknown gauge '" + std::string(gauge) + "' (see orvane-panel list)");
    if (!gauge.empty()) return all.front();
    return {{"gauges", all}};
}

std::string describe_text(Module& module, const std::vector<std::string>& args) {
    std::string gauge, format = "json";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--format") {
            if (i + 1 >= args.size()) throw UsageError("--format needs json or md");
            format = args[++i];
            if (format != "json" && format != "md")
                throw UsageError("--format takes json or md, not '" + format + "'");
        } else if (args[i].starts_with("--") || !gauge.empty()) {
            throw UsageError("describe takes [GAUGE] [--format json|md], not '" + args[i] + "'");
        } else {
            gauge = args[i];
        }
    }
    const json doc = describe(module, gauge);
    return format == "md" ? describe_markdown(doc, "gallery/") : report_text(doc);
}

json list_json(Module& module) {
    json all = json::array();
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR& g = *module.gauges()[i];
        all.push_back({{"index", module.slot(i)},
                       {"name", g.gauge_name != nullptr ? g.gauge_name : ""},
                       {"width_mm", g.size_x_mm},
                       {"elements", element_tree(g).size()}});
    }
    return all;
}

std::string describe_markdown(const json& doc, std::string_view gallery) {
    std::string md = "# Orvane " ORVANE_VERSION_TEXT " gauges\n\n"
                     "Every gauge of the module, as `orvane-panel describe --format md` reads it "
                     "from the module itself: its elements and bitmaps, the simulator values it "
                     "reads, what each click sends, and its help ids.\n\n";
    if (!doc.contains("gauges")) return md + gauge_markdown(doc, gallery);
    for (const json& g : doc["gauges"]) md += gauge_markdown(g, gallery);
    return md;
}

} // namespace orvane::host
