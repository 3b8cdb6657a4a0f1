// Orvane panel host: the JSON form of a panel window's preview, as orvane-panel eval
// --panel-cfg prints it and the page reads it.
#include "host/panel/panel_json.h"

namespace orvane::host {

namespace {

using json = Json;

json panel_gauge_json(const PanelViewGauge& g) {
    json e{{"line", g.line}, {"key", g.key}, {"module", g.module}, {"gauge", g.gauge}};
    e["parameter"] = g.parameter ? json(*g.parameter) : json(nullptr);
    e["rect"] = {g.rect.x, g.rect.y, g.rect.w, g.rect.h};
    e["drawn"] = !g.loaded ? "not loaded" : g.drawn ? "gauge" : g.unknown ? "unknown" : "outline";
    if (g.drawn) {
        e["size"] = json_pair(g.size);
        e["elements"] = json::array();
        for (const Placement& p : g.elements) e["elements"].push_back(placement_json(p));
    }
    return e;
}

// A virtual cockpit's texture page and the gauges on it, as the file gives them.
json vcockpit_json(const PanelWindow& vc) {
    json gauges = json::array();
    for (const PanelGauge& g : vc.gauges) {
        gauges.push_back({{"line", g.line},
                          {"key", g.key},
                          {"module", g.module},
                          {"gauge", g.gauge},
                          {"x", g.x},
                          {"y", g.y},
                          {"w", g.w ? json(*g.w) : json(nullptr)},
                          {"h", g.h ? json(*g.h) : json(nullptr)},
                          {"parameter", g.parameter ? json(*g.parameter) : json(nullptr)},
                          {"loaded", g.loaded}});
    }
    return {{"section", vc.section},
            {"number", vc.number},
            {"pixel_size", vc.pixel_w ? json({*vc.pixel_w, *vc.pixel_h}) : json(nullptr)},
            {"texture", vc.texture},
            {"gauges", gauges}};
}

} // namespace

Json problem_json(const PanelProblem& p) {
    return {{"file", p.file},
            {"line", p.line},
            {"severity", severity_name(p.severity)},
            {"message", p.message}};
}

Json panel_view_json(const PanelView& view) {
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
    window["background"] = w.background ? json(*w.background) : json(nullptr);
    window["size"] = {w.width, w.height};
    window["position"] = w.position ? json(*w.position) : json(nullptr);
    window["visible"] = w.visible;
    window["lights"] = w.lights;
    json gauges = json::array();
    for (const PanelViewGauge& g : view.gauges) gauges.push_back(panel_gauge_json(g));
    json problems = json::array();
    for (const PanelProblem& p : view.problems) problems.push_back(problem_json(p));
    json doc;
    doc["panel_cfg"] = view.panel_cfg;
    doc["window"] = window;
    doc["gauges"] = gauges;
    doc["vcockpits"] = json::array();
    for (const PanelWindow& vc : view.vcockpits) doc["vcockpits"].push_back(vcockpit_json(vc));
    doc["problems"] = problems;
    return doc;
}

std::string panel_view_text(const PanelView& view) { return laid_out_text(panel_view_json(view)); }

std::string adoptions_json(std::string_view section, const std::vector<Adoption>& adoptions) {
    const auto maybe = [](const auto& v) { return v ? json(*v) : json(nullptr); };
    json list = json::array();
    for (const Adoption& a : adoptions)
        list.push_back({{"key", a.key},
                        {"line", a.line},
                        {"module", a.module},
                        {"gauge", a.gauge},
                        {"suggested", a.suggested},
                        {"others", a.others},
                        {"misspelt", a.misspelt},
                        {"box", json::array({a.x, a.y, maybe(a.w), maybe(a.h)})},
                        {"parameter", maybe(a.parameter)}});
    return json{{"section", std::string(section)}, {"adoptions", list}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

} // namespace orvane::host
