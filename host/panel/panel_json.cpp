// Orvane panel host: the JSON form of a panel window's preview, as orvane-panel eval
// --panel-cfg prints it and the page reads it.
#include "host/panel/panel_json.h"

#include <functional>
#include <ostream>
#include <sstream>

#include "host/core/text.h"

namespace orvane::host {

namespace {

using json = Json;

json panel_gauge_json(const PanelViewGauge& g) {
    json e{{"line", g.line}, {"key", g.key}, {"module", g.module}, {"gauge", g.gauge}};
    e["parameter"] = g.parameter ? json(*g.parameter) : json(nullptr);
    e["rect"] = {g.rect.x, g.rect.y, g.rect.w, g.rect.h};
    e["drawn"] = !g.loaded    ? "not loaded"
                 : g.drawn    ? "gauge"
                 : g.unknown  ? "unknown"
                 : g.face_bmp ? "face"
                              : "outline";
    if (g.drawn) {
        e["size"] = json_pair(g.size);
        e["elements"] = json::array();
        if (g.elements) {
            for (const Placement& p : *g.elements) e["elements"].push_back(placement_json(p));
        }
    }
    return e;
}

// A virtual cockpit's texture page and the gauges on it, as the file gives them.
json vcockpit_gauge_json(const PanelGauge& g) {
    return {{"line", g.line},
            {"key", g.key},
            {"module", g.module},
            {"gauge", g.gauge},
            {"x", g.x},
            {"y", g.y},
            {"w", g.w ? json(*g.w) : json(nullptr)},
            {"h", g.h ? json(*g.h) : json(nullptr)},
            {"parameter", g.parameter ? json(*g.parameter) : json(nullptr)},
            {"loaded", g.loaded}};
}

// `with_gauges` false leaves its gauge list empty, for write_panel_view to fill.
json vcockpit_json(const PanelWindow& vc, bool with_gauges = true) {
    json gauges = json::array();
    if (with_gauges) {
        for (const PanelGauge& g : vc.gauges) gauges.push_back(vcockpit_gauge_json(g));
    }
    return {{"section", vc.section},
            {"number", vc.number},
            {"pixel_size", vc.pixel_w ? json({*vc.pixel_w, *vc.pixel_h}) : json(nullptr)},
            {"texture", vc.texture},
            {"gauges", gauges}};
}

// The view as a document; `with_gauges` false leaves its gauge lists empty, for
// write_panel_view to fill a gauge at a time.
json view_json(const PanelView& view, bool with_gauges) {
    const PanelViewWindow& w = view.window;
    json window{{"number", w.number},
                {"section", w.section},
                {"kind", w.vcockpit ? "vcockpit" : "window"},
                {"title", w.title},
                {"file", w.file}};
    if (w.vcockpit) {
        window["pixel_size"] = w.pixel_w ? json({*w.pixel_w, *w.pixel_h}) : json(nullptr);
        window["texture"] = w.texture;
    }
    window["background"] = w.background ? json(shown_utf8(*w.background)) : json(nullptr);
    window["background_color"] = w.background_color ? json(*w.background_color) : json(nullptr);
    window["size"] = {w.width, w.height};
    window["position"] = w.position ? json(*w.position) : json(nullptr);
    window["visible"] = w.visible;
    window["lights"] = w.lights;
    json problems = json::array();
    for (const PanelProblem& p : view.problems) problems.push_back(problem_json(p));
    json doc;
    doc["panel_cfg"] = shown_utf8(view.panel_cfg);
    doc["window"] = window;
    doc["gauges"] = json::array();
    doc["vcockpits"] = json::array();
    if (with_gauges) {
        for (const PanelViewGauge& g : view.gauges) doc["gauges"].push_back(panel_gauge_json(g));
        for (const PanelWindow& vc : view.vcockpits) doc["vcockpits"].push_back(vcockpit_json(vc));
    }
    doc["problems"] = problems;
    doc["unlisted_problems"] = {{"errors", view.unlisted.errors},
                                {"warnings", view.unlisted.warnings},
                                {"notes", view.unlisted.notes}};
    return doc;
}

// Writes item `i` of a list at `indent`.
using ItemWriter = std::function<void(std::ostream&, std::size_t, const std::string&)>;

// `value` as append_value lays it out at `indent`.
void write_value(std::ostream& out, const json& value, const std::string& indent) {
    std::string text;
    append_value(text, value, indent);
    out << text;
}

// A list of `count` objects as append_value lays one out at `indent`, each made as it is
// written.
void write_list(std::ostream& out, std::size_t count, const std::string& indent,
                const ItemWriter& item) {
    if (count == 0) {
        out << "[]";
        return;
    }
    out << "[\n";
    for (std::size_t i = 0; i < count; ++i) {
        out << indent << "  ";
        item(out, i, indent + "  ");
        out << (i + 1 < count ? ",\n" : "\n");
    }
    out << indent << "]";
}

// An object laid out a key a line, as append_value lays out the document or an object that
// holds a list of objects; the key `listed` is written by `list` instead of from `head`.
void write_object(std::ostream& out, const json& head, const std::string& indent,
                  std::string_view listed,
                  const std::function<void(std::ostream&, const std::string&)>& list) {
    out << "{\n";
    std::size_t i = 0;
    for (const auto& [key, v] : head.items()) {
        out << indent << "  " << text_of(json(key)) << ": ";
        if (key == listed)
            list(out, indent + "  ");
        else
            write_value(out, v, indent + "  ");
        out << (++i < head.size() ? ",\n" : "\n");
    }
    out << indent << "}";
}

} // namespace

Json problem_json(const PanelProblem& p) {
    return {{"file", shown_utf8(p.file)},
            {"line", p.line},
            {"severity", severity_name(p.severity)},
            {"message", shown_utf8(p.message)}};
}

Json panel_view_json(const PanelView& view) { return view_json(view, true); }

void write_panel_view(std::ostream& out, const PanelView& view) {
    // As laid_out_text lays the document out, its gauges and the virtual cockpits' gauges
    // made and written one at a time, so that a window of many gauges never stands in
    // memory as a document or as text.
    const json doc = view_json(view, false);
    out << "{\n";
    std::size_t i = 0;
    for (const auto& [key, v] : doc.items()) {
        out << "  " << text_of(json(key)) << ": ";
        if (key == "gauges") {
            write_list(out, view.gauges.size(), "  ",
                       [&](std::ostream& o, std::size_t g, auto& in) {
                           write_value(o, panel_gauge_json(view.gauges[g]), in);
                       });
        } else if (key == "vcockpits") {
            write_list(
                out, view.vcockpits.size(), "  ",
                [&](std::ostream& o, std::size_t c, const std::string& in) {
                    const PanelWindow& vc = view.vcockpits[c];
                    if (vc.gauges.empty()) return write_value(o, vcockpit_json(vc), in);
                    write_object(
                        o, vcockpit_json(vc, false), in, "gauges",
                        [&](std::ostream& oo, const std::string& inner) {
                            write_list(
                                oo, vc.gauges.size(), inner,
                                [&](std::ostream& ooo, std::size_t g, const std::string& at) {
                                    write_value(ooo, vcockpit_gauge_json(vc.gauges[g]), at);
                                });
                        });
                });
        } else {
            write_value(out, v, "  ");
        }
        out << (++i < doc.size() ? ",\n" : "\n");
    }
    out << "}\n";
}

std::string panel_view_text(const PanelView& view) {
    std::ostringstream out;
    write_panel_view(out, view);
    return out.str();
}

std::string adoptions_json(std::string_view section, const std::vector<Adoption>& adoptions) {
    const auto maybe = [](const auto& v) { return v ? json(*v) : json(nullptr); };
    json list = json::array();
    for (const Adoption& a : adoptions)
        list.push_back(
            {{"key", a.key},
             {"line", a.line},
             {"module", a.module},
             {"gauge", a.gauge},
             {"suggested", a.suggested},
             {"others", a.others},
             {"misspelt", a.misspelt},
             {"box", json::array({a.x, a.y, maybe(a.w), maybe(a.h)})},
             {"parameter", maybe(a.parameter)},
             {"shaped", a.shaped ? json::array({a.shaped->x, a.shaped->y, a.shaped->w, a.shaped->h})
                                 : json(nullptr)}});
    return json{{"section", std::string(section)}, {"adoptions", list}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

} // namespace orvane::host
