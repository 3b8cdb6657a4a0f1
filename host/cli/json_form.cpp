// Orvane panel host: the JSON form of reports and references.
#include "host/cli/json_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "host/core/json_doc.h"
#include "host/core/mouse.h"
#include "host/core/variables.h"

namespace orvane::host {

namespace {

using json = Json;

json pair(PIXPOINT p) { return json_pair(p); }

// A number as printed: null stands for a value that is not a number.
double number_from(const json& j) { return j.is_null() ? std::nan("") : j.get<double>(); }

// Both coordinates must be there and be numbers: at() and get() throw json::exception otherwise,
// which report_from_text turns into a ReportError.
PIXPOINT pixpoint_from(const json& j) { return {j.at(0).get<SINT32>(), j.at(1).get<SINT32>()}; }
// Unlike pixpoint_from, this accepts null for a coordinate and gives NaN for it.
Point point_from(const json& j) { return {number_from(j.at(0)), number_from(j.at(1))}; }

// Reads an id written as a hexadecimal string, with or without "0x": "0x1F" and "1F" both give 31.
// The prefix is cut off first because std::from_chars in base 16 does not take it; it would stop
// at the "x" and return 0.
UINT32 id_from(const json& j) {
    const std::string text = j.get<std::string>();
    UINT32 id = 0;
    const std::string_view digits = std::string_view(text).substr(text.starts_with("0x") ? 2 : 0);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id, 16);
    // All three tests are needed. "0x" leaves no digits, a number too large for UINT32 sets ec,
    // and "12g" parses as 0x12 without an error but leaves end short of the last character.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw ReportError("not a bitmap id: '" + text + "'");
    return id;
}

// ---- eval reports ----------------------------------------------------------------------

// The strip shift of each kind, under the name its report gives it.
constexpr std::array<const char*, 3> shift_keys = {"slide", "strip_offset", "shift"};

// Rebuilds a Placement from one entry of "elements". The keys read with at() are required and
// throw when absent; each key tested with contains() is optional, and its field then keeps the
// default of a fresh Placement. The test has to come before j[...], since operator[] on a const
// json must not be given a key that is not there.
Placement placement_from(const json& j) {
    Placement p;
    p.depth = j.at("depth").get<UINT32>();
    const std::optional<UINT32> kind = kind_from_name(j.at("kind").get<std::string>());
    if (!kind) throw ReportError("unknown element kind " + j.at("kind").dump());
    p.kind = *kind;
    p.bitmap = id_from(j.at("bitmap"));
    p.bright = j.at("bright").get<bool>();
    p.position = pixpoint_from(j.at("position"));
    p.offset = pixpoint_from(j.at("ofs"));
    if (j.contains("value")) p.values.main = number_from(j["value"]);
    if (j.contains("values")) {
        const json& v = j["values"];
        p.values.x = number_from(v.at(0));
        p.values.y = number_from(v.at(1));
        // The third entry is optional: [x, y] leaves rotation at its default, [x, y, r] sets it.
        if (v.size() > 2) p.values.rotation = number_from(v.at(2));
    }
    if (j.contains("angle")) p.angle_deg = number_from(j["angle"]);
    if (j.contains("tip")) p.tip = point_from(j["tip"]);
    // The kind is not consulted here: whichever of the three names is present fills the one shift
    // field. Were several present, the last in shift_keys order would win.
    for (const char* key : shift_keys) {
        if (j.contains(key)) p.shift = point_from(j[key]);
    }
    // "window" and "mask" are two names for the same field, so an element is expected to carry one
    // at most; with both, the mask would overwrite the window.
    if (j.contains("window")) p.companion = id_from(j["window"]);
    if (j.contains("mask")) p.companion = id_from(j["mask"]);
    if (j.contains("rotation")) p.rotation_deg = number_from(j["rotation"]);
    if (j.contains("texture_scale")) {
        p.texture_scale_x = number_from(j["texture_scale"].at(0));
        p.texture_scale_y = number_from(j["texture_scale"].at(1));
    }
    if (j.contains("images")) p.image_count = j["images"].get<UINT32>();
    if (j.contains("image")) p.image_index = j["image"].get<UINT32>();
    if (j.contains("box")) p.box = pixpoint_from(j["box"]);
    // A colour is read like an id, from a hexadecimal string and not from a JSON number.
    if (j.contains("colour")) p.colour = id_from(j["colour"]);
    if (j.contains("text")) p.text = j["text"].get<std::string>();
    return p;
}

// The counterpart of click_from, so a key changed here must change there too. "child" and
// "tooltip" are present even when there is nothing to tell, as null, while "tooltip_error" is left
// out when empty.
json click_json(const ClickResult& c) {
    json j;
    j["point"] = pair(c.point);
    // Both branches are wrapped in json because the conditional operator needs one common type.
    // Null, not a number, marks a click that hit no child, as record 0 could be a real one.
    j["child"] = c.hit_child ? json(c.child_record) : json(nullptr);
    j["routine_called"] = c.routine_called;
    j["help_id"] = hex_id(c.help_id);
    j["tooltip"] = c.tooltip ? json(*c.tooltip) : json(nullptr);
    if (!c.tooltip_error.empty()) j["tooltip_error"] = c.tooltip_error;
    return j;
}

ClickResult click_from(const json& j) {
    ClickResult c;
    c.point = pixpoint_from(j.at("point"));
    // hit_child has no key of its own: it is derived from "child" being non-null. For null,
    // child_record is left at its default.
    c.hit_child = !j.at("child").is_null();
    if (c.hit_child) c.child_record = j["child"].get<std::size_t>();
    c.routine_called = j.at("routine_called").get<bool>();
    c.help_id = id_from(j.at("help_id"));
    // Null leaves the tooltip unset, whereas "" sets it to an empty string, so the two cases stay
    // distinct when read back.
    if (!j.at("tooltip").is_null()) c.tooltip = j["tooltip"].get<std::string>();
    if (j.contains("tooltip_error")) c.tooltip_error = j["tooltip_error"].get<std::string>();
    return c;
}

// Builds the document that gauge_report_from reads back. Each list is set to an empty array before
// its loop, so that a gauge without clicks, say, still prints "clicks": []; without that the key
// would be missing and the reader's at() would throw.
json gauge_report_json(const GaugeReport& r) {
    json doc;
    doc["gauge"] = r.gauge;
    doc["index"] = r.index;
    doc["width_mm"] = r.width_mm;
    doc["size"] = pair(r.size);
    doc["cycles"] = r.cycles;
    doc["elements"] = json::array();
    for (const Placement& p : r.elements) doc["elements"].push_back(placement_json(p));
    doc["key_events"] = json::array();
    for (const KeyEventCall& k : r.key_events)
        doc["key_events"].push_back(
            {{"event", k.event}, {"value", k.value}, {"applied", k.applied}});
    doc["clicks"] = json::array();
    for (const ClickResult& c : r.clicks) doc["clicks"].push_back(click_json(c));
    doc["variables"] = json::array();
    for (const VariableValue& v : r.variables)
        doc["variables"].push_back({{"token", v.token}, {"name", v.name}, {"value", v.value}});
    doc["element_services"] = json::array();
    for (const ServiceCall& s : r.services)
        doc["element_services"].push_back({{"service", s.service},
                                           {"gauge", s.gauge},
                                           {"bitmap", hex_id(s.bitmap)},
                                           {"value", s.value},
                                           {"calls", s.calls},
                                           {"cycles", json::array({s.first_cycle, s.last_cycle})}});
    doc["unserved_services"] = json::array();
    for (const UnservedCall& u : r.unserved)
        doc["unserved_services"].push_back(
            {{"offset", service_offset_name(u.offset)}, {"calls", u.calls}});
    return doc;
}

// Reads what gauge_report_json writes, and every top-level key is required, even for an empty
// list. The first bad entry ends the whole read with an exception, so no partly filled report is
// returned.
GaugeReport gauge_report_from(const json& doc) {
    GaugeReport r;
    r.gauge = doc.at("gauge").get<std::string>();
    r.index = doc.at("index").get<UINT32>();
    r.width_mm = doc.at("width_mm").get<UINT32>();
    r.size = pixpoint_from(doc.at("size"));
    r.cycles = doc.at("cycles").get<unsigned>();
    for (const json& e : doc.at("elements")) r.elements.push_back(placement_from(e));
    for (const json& k : doc.at("key_events"))
        r.key_events.push_back({k.at("event").get<UINT32>(), k.at("value").get<UINT32>(),
                                k.at("applied").get<bool>()});
    for (const json& c : doc.at("clicks")) r.clicks.push_back(click_from(c));
    for (const json& v : doc.at("variables"))
        r.variables.push_back({v.at("token").get<UINT32>(), v.at("name").get<std::string>(),
                               number_from(v.at("value"))});
    // The braces fill the call's members by position, so this order must follow their declaration.
    // Several neighbours are plain integers, and a swap among them would compile without
    // complaint. "cycles" holds the pair [first, last].
    for (const json& s : doc.at("element_services"))
        r.services.push_back(
            {s.at("service").get<std::string>(), s.at("gauge").get<std::string>(),
             id_from(s.at("bitmap")), s.at("value").get<UINT32>(), s.at("calls").get<std::size_t>(),
             s.at("cycles").at(0).get<std::size_t>(), s.at("cycles").at(1).get<std::size_t>()});
    for (const json& u : doc.at("unserved_services")) {
        const std::optional<UINT32> offset =
            service_offset_from_name(u.at("offset").get<std::string>());
        // Offsets travel as the text service_offset_name gives, so a name that cannot be turned
        // back into an offset is refused here, not stored as some default.
        if (!offset)
            throw ReportError("not a service offset: '" + u.at("offset").get<std::string>() + "'");
        r.unserved.push_back({*offset, u.at("calls").get<std::size_t>()});
    }
    return r;
}

// A panel report wraps its gauges as {"gauges": [...]}, even when it has one or none, while a
// single-gauge report is the bare gauge object. report_from_text tells the two apart by that key,
// so a bare gauge object must never gain a "gauges" key.
json report_json(const EvalReport& report) {
    if (!report.panel) {
        if (report.gauges.size() != 1) throw HostError("a one-gauge report holds one gauge");
        return gauge_report_json(report.gauges.front());
    }
    json all = json::array();
    for (const GaugeReport& g : report.gauges) all.push_back(gauge_report_json(g));
    return {{"gauges", all}};
}

} // namespace

namespace {

// ---- the gauge reference ----------------------------------------------------------------

json described_element_json(const DescribedElement& e) {
    json j{{"depth", e.depth}, {"kind", kind_name(e.kind)}, {"bitmap", hex_id(e.bitmap)}};
    // The companion bitmap is the id right after the element's own: a sprite with bitmap 16 names
    // 17 as its mask, and a moving image names its window in the same way.
    if (e.kind == ELEMENT_TYPE_SPRITE) j["mask"] = hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_MOVING_IMAGE) j["window"] = hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_ICON) j["images"] = e.images;
    return j;
}

json described_click_json(const DescribedClick& c) {
    json j{{"box", {c.box.x, c.box.y, c.box.w, c.box.h}},
           {"cursor", cursor_name(c.cursor)},
           {"help", hex_id(c.help)}};
    j["at"] = c.at ? json({c.at->x, c.at->y}) : json(nullptr);
    if (c.words) {
        j["where"] = c.words->where;
        j["does"] = c.words->does;
        j["knob_drawn"] = c.words->knob_drawn;
    }
    // Unset and empty differ: an unset list prints null with a note and returns early, while a
    // list that is set but holds no events goes on to print [].
    if (!c.sends) {
        j["sends"] = nullptr;
        j["note"] = c.note;
        return j;
    }
    json sends = json::array();
    for (const KeyEventCall& k : *c.sends) {
        json event{{"event", k.event}, {"value", k.value}};
        // An event that find_key_event does not know is still listed, with its number and value
        // but without "name" and "does".
        if (const auto rule = find_key_event(k.event)) {
            event["name"] = rule->name;
            event["does"] = rule->does;
        }
        sends.push_back(event);
    }
    j["sends"] = sends;
    return j;
}

json gauge_description_json(const GaugeDescription& g) {
    json j{{"gauge", g.gauge},
           {"index", g.index},
           {"width_mm", g.width_mm},
           {"size", {g.size.x, g.size.y}}};
    j["elements"] = json::array();
    for (const DescribedElement& e : g.elements) j["elements"].push_back(described_element_json(e));
    j["reads"] = json::array();
    for (const DescribedRead& r : g.reads)
        j["reads"].push_back({{"token", r.token}, {"name", r.name}, {"unit", r.unit}});
    j["clicks"] = json::array();
    for (const DescribedClick& c : g.clicks) j["clicks"].push_back(described_click_json(c));
    j["help"] = json::array();
    for (const UINT32 h : g.help) j["help"].push_back(hex_id(h));
    j["tooltip"] = g.tooltip ? json(*g.tooltip) : json(nullptr);
    j["shows"] = g.shows ? json(*g.shows) : json(nullptr);
    return j;
}

} // namespace

std::string report_text(const EvalReport& report) { return laid_out_text(report_json(report)); }

std::string report_line(const EvalReport& report) { return text_of(report_json(report)); }

// Throws ReportError for malformed JSON as well as for a missing key or wrong type, since the json
// exceptions are converted below. Text such as "[]" parses, has no "gauges", and then fails at the
// first at("gauge"). A ReportError thrown by the helpers is not a json::exception and passes
// through unchanged.
EvalReport report_from_text(std::string_view text) {
    try {
        const json doc = json::parse(text);
        EvalReport report;
        report.panel = doc.contains("gauges");
        if (!report.panel) {
            report.gauges.push_back(gauge_report_from(doc));
            return report;
        }
        for (const json& g : doc.at("gauges")) report.gauges.push_back(gauge_report_from(g));
        return report;
    } catch (const json::exception& e) {
        throw ReportError(e.what());
    }
}

std::string describe_json(const Description& d) {
    // Without d.all only the first gauge is printed, and d.gauges must not be empty, as front() is
    // taken unchecked.
    if (!d.all) return laid_out_text(gauge_description_json(d.gauges.front()));
    json all = json::array();
    for (const GaugeDescription& g : d.gauges) all.push_back(gauge_description_json(g));
    return laid_out_text({{"gauges", all}});
}

std::string gauge_list_json(Module& module) {
    json all = json::array();
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR& g = *module.gauges()[i];
        // The printed index is the module's slot for the gauge, which need not equal the loop
        // position i. A null gauge_name becomes "", because a string cannot be built from a null
        // pointer.
        all.push_back({{"index", module.slot(i)},
                       {"name", g.gauge_name != nullptr ? g.gauge_name : ""},
                       {"width_mm", g.size_x_mm},
                       {"elements", element_tree(g).size()}});
    }
    return text_of(all) + "\n";
}

} // namespace orvane::host
