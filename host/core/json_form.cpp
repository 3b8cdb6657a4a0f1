// Orvane panel host: the JSON form of reports, references, previews and page answers.
#include "host/core/json_form.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "host/core/mouse.h"
#include "host/core/text.h"
#include "host/core/variables.h"

namespace orvane::host {

namespace {

using json = nlohmann::ordered_json;

// Whether `v` is exactly the decimal it prints as in 17 significant digits: a count
// scaled by a power of two (23831 x 55 / 16384 = 79.99908447265625) is, a product with a
// decimal factor (100 x 1.1507) carries binary digits no decimal of that length holds.
// The document as text; a string that is not UTF-8 (none should reach here: outside text is
// passed through shown_utf8) is written with U+FFFD rather than throwing.
std::string text_of(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Prints 41 significant digits and looks at the last 24. The caller must have ruled out NaN and
// infinity first, because their text has no exponent and no digits to cut at a fixed place.
bool exact_in_17_digits(double v) {
    // The longest text is a sign, a digit, the point, 40 digits and an exponent such as e-308, 48
    // characters in all, so to_chars has room and its error code is not looked at.
    std::array<char, 80> text{};
    const auto out =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::scientific, 40);
    std::string_view digits(text.data(), static_cast<std::size_t>(out.ptr - text.data()));
    // A minus sign would move every digit one place along, and the fixed cut at 18 counts from the
    // first digit: one digit, the point and 16 more make 18 characters and 17 digits.
    if (digits.front() == '-') digits.remove_prefix(1);
    // d.ddd...e+XX: the digits after the 17th significant one are all zero.
    const std::string_view tail = digits.substr(18, digits.find('e') - 18);
    // Finding nothing but zeros means the 17 digits already hold the whole value, as for 0.5. 100
    // x 1.1507 leaves other digits here.
    return tail.find_first_not_of('0') == std::string_view::npos;
}

// A value the module returned, as a reader wants it: exact where a decimal of up to 17
// digits holds it exactly, otherwise 12 significant digits, so that 100 knots reads
// 115.07 and not 115.07000000000001. to_chars rounds the same way in both builds of the
// host, so reports still compare byte for byte.
double reading(double v) {
    // NaN and infinity go through as they are. The JSON library prints both as null, and
    // number_from reads null back as NaN, so an infinity does not survive a round trip.
    if (!std::isfinite(v) || exact_in_17_digits(v)) return v;
    std::array<char, 32> text{};
    // The value goes to text with 12 significant digits and back to a double. The result is the
    // double nearest that short decimal, so the library later prints the short form.
    const auto out =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::general, 12);
    // Starting from v means a failed parse would return the value unrounded, since from_chars
    // leaves its target alone on an error.
    double rounded = v;
    std::from_chars(text.data(), out.ptr, rounded);
    return rounded;
}

// Position carries the meaning here: placement_from takes item 0 as x, item 1 as y and a third, if
// there is one, as the rotation.
json readings(std::initializer_list<double> vs) {
    json out = json::array();
    for (double v : vs) out.push_back(reading(v));
    return out;
}

// A coordinate that is not finite prints as null, which point_from accepts and pixpoint_from does
// not.
json pair(double a, double b) { return json::array({a, b}); }
json pair(PIXPOINT p) { return json::array({p.x, p.y}); }
json pair(Point p) { return pair(p.x, p.y); }

// A number as printed: null stands for a value that is not a number.
double number_from(const json& j) { return j.is_null() ? std::nan("") : j.get<double>(); }

// at() throws a json::exception when the list is too short or is no list, and the entry points
// turn that into their own error. Items after the second are ignored.
PIXPOINT pixpoint_from(const json& j) { return {j.at(0).get<SINT32>(), j.at(1).get<SINT32>()}; }
// Unlike pixel positions, these coordinates may be null, and come back as NaN.
Point point_from(const json& j) { return {number_from(j.at(0)), number_from(j.at(1))}; }

// Reads back what hex_id wrote. The digits are hexadecimal with or without the prefix, so "0x1f"
// and "1f" both give 31.
UINT32 id_from(const json& j) {
    const std::string text = j.get<std::string>();
    UINT32 id = 0;
    // from_chars in base 16 does not take a prefix and would stop at the x, so the prefix is cut
    // off first.
    const std::string_view digits = std::string_view(text).substr(text.starts_with("0x") ? 2 : 0);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id, 16);
    // from_chars is content with a valid beginning, so the end is compared too: "12zz" stops after
    // two digits and is refused. The error code catches a number too large for 32 bits, such as
    // "0x100000000".
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        throw ReportError("not a bitmap id: '" + text + "'");
    return id;
}

// ---- eval reports ----------------------------------------------------------------------

void add_kind_fields(json& j, const Placement& p) {
    // The keys added here are what placement_from goes by when it fills the fields that differ
    // between kinds, so a key renamed or added on one side has to change on the other.
    switch (p.kind) {
    case ELEMENT_TYPE_NEEDLE:
        // The values in p.values go through reading. The angle, tip, shift and scale worked out
        // for the element are written in full.
        j["value"] = reading(p.values.main);
        j["angle"] = p.angle_deg;
        j["tip"] = pair(p.tip);
        break;
    case ELEMENT_TYPE_SLIDER:
        j["values"] = readings({p.values.x, p.values.y});
        j["slide"] = pair(p.shift);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE:
        j["values"] = readings({p.values.x, p.values.y});
        // The moving image's window and the sprite's mask share the field companion and differ
        // just in the key they are printed under.
        j["window"] = hex_id(p.companion);
        j["strip_offset"] = pair(p.shift);
        break;
    case ELEMENT_TYPE_SPRITE:
        j["values"] = readings({p.values.x, p.values.y, p.values.rotation});
        j["mask"] = hex_id(p.companion);
        j["rotation"] = p.rotation_deg;
        j["shift"] = pair(p.shift);
        j["texture_scale"] = pair(p.texture_scale_x, p.texture_scale_y);
        break;
    case ELEMENT_TYPE_ICON:
        j["value"] = reading(p.values.main);
        j["images"] = p.image_count;
        j["image"] = p.image_index;
        break;
    // Other kinds have no fields of their own and keep the common ones from placement_json.
    default:
        break;
    }
}

// The order of these assignments is the order of the keys in the printed report, so moving a line
// changes the text that reports are compared by.
json placement_json(const Placement& p) {
    json j;
    j["depth"] = p.depth;
    j["kind"] = kind_name(p.kind);
    j["bitmap"] = hex_id(p.bitmap);
    j["bright"] = p.bright;
    j["position"] = pair(p.position);
    j["ofs"] = pair(p.offset);
    add_kind_fields(j, p);
    return j;
}

// The strip shift of each kind, under the name its report gives it.
constexpr std::array<const char*, 3> shift_keys = {"slide", "strip_offset", "shift"};

// The inverse of placement_json. The common keys must be there, or at() throws. The rest are taken
// wherever they occur, without a look at the kind, and a missing one leaves the field at its
// default.
Placement placement_from(const json& j) {
    Placement p;
    p.depth = j.at("depth").get<UINT32>();
    const std::optional<UINT32> kind = kind_from_name(j.at("kind").get<std::string>());
    // dump() puts the name in the message with its quotes and escapes, so an empty or odd name can
    // still be seen.
    if (!kind) throw ReportError("unknown element kind " + j.at("kind").dump());
    p.kind = *kind;
    p.bitmap = id_from(j.at("bitmap"));
    p.bright = j.at("bright").get<bool>();
    p.position = pixpoint_from(j.at("position"));
    p.offset = pixpoint_from(j.at("ofs"));
    // The test with contains has to come first: j is const, and operator[] on a const object has
    // no defined result for a missing key.
    if (j.contains("value")) p.values.main = number_from(j["value"]);
    if (j.contains("values")) {
        const json& v = j["values"];
        p.values.x = number_from(v.at(0));
        p.values.y = number_from(v.at(1));
        // Sprites write three values, sliders and moving images two, so the rotation is read when
        // there is a third.
        if (v.size() > 2) p.values.rotation = number_from(v.at(2));
    }
    if (j.contains("angle")) p.angle_deg = number_from(j["angle"]);
    if (j.contains("tip")) p.tip = point_from(j["tip"]);
    // The three names lead to the one field p.shift. A report written here has at most one of them
    // per element; if there were more, the later name in shift_keys would win.
    for (const char* key : shift_keys) {
        if (j.contains(key)) p.shift = point_from(j[key]);
    }
    // Window and mask both go back into companion, the field add_kind_fields took them from.
    if (j.contains("window")) p.companion = id_from(j["window"]);
    if (j.contains("mask")) p.companion = id_from(j["mask"]);
    if (j.contains("rotation")) p.rotation_deg = number_from(j["rotation"]);
    if (j.contains("texture_scale")) {
        p.texture_scale_x = number_from(j["texture_scale"].at(0));
        p.texture_scale_y = number_from(j["texture_scale"].at(1));
    }
    if (j.contains("images")) p.image_count = j["images"].get<UINT32>();
    if (j.contains("image")) p.image_index = j["image"].get<UINT32>();
    return p;
}

// Absence is shown in two ways: child and tooltip are always written and may be null, while
// tooltip_error is left out when it is empty. click_from depends on that difference.
json click_json(const ClickResult& c) {
    json j;
    j["point"] = pair(c.point);
    // null says that no child was hit, which keeps it apart from a hit on record 0.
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
    // The flag has no key of its own and is worked out from child. The key must be present even
    // when null, since at() throws without it.
    c.hit_child = !j.at("child").is_null();
    if (c.hit_child) c.child_record = j["child"].get<std::size_t>();
    c.routine_called = j.at("routine_called").get<bool>();
    c.help_id = id_from(j.at("help_id"));
    if (!j.at("tooltip").is_null()) c.tooltip = j["tooltip"].get<std::string>();
    // A missing key leaves the error text empty, which click_json in turn leaves out again.
    if (j.contains("tooltip_error")) c.tooltip_error = j["tooltip_error"].get<std::string>();
    return c;
}

// Builds the report that gauge_report_from reads back. Each list is set to an empty array before
// its loop, so that a list with nothing in it prints as [] instead of its key being absent, which
// at() would refuse on reading.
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
    // Variable values are written as they stand, without the rounding of reading. One that is not
    // a number prints as null and is read back through number_from.
    doc["variables"] = json::array();
    for (const VariableValue& v : r.variables)
        doc["variables"].push_back({{"token", v.token}, {"name", v.name}, {"value", v.value}});
    // The first and last cycle of a service call go together into one pair, taken apart again by
    // position in gauge_report_from.
    doc["element_services"] = json::array();
    for (const ServiceCall& s : r.services)
        doc["element_services"].push_back({{"service", s.service},
                                           {"gauge", s.gauge},
                                           {"bitmap", hex_id(s.bitmap)},
                                           {"value", s.value},
                                           {"calls", s.calls},
                                           {"cycles", json::array({s.first_cycle, s.last_cycle})}});
    return doc;
}

// Every top-level key is read with at(), so a report that lacks one is refused and not filled in
// with defaults. A missing list counts as an error too, an empty one does not.
GaugeReport gauge_report_from(const json& doc) {
    GaugeReport r;
    r.gauge = doc.at("gauge").get<std::string>();
    r.index = doc.at("index").get<UINT32>();
    r.width_mm = doc.at("width_mm").get<UINT32>();
    r.size = pixpoint_from(doc.at("size"));
    r.cycles = doc.at("cycles").get<unsigned>();
    for (const json& e : doc.at("elements")) r.elements.push_back(placement_from(e));
    // The braces fill each record by position, not by key, so the order here has to follow the
    // order in which KeyEventCall takes its values. The same goes for the variables and services
    // below.
    for (const json& k : doc.at("key_events"))
        r.key_events.push_back({k.at("event").get<UINT32>(), k.at("value").get<UINT32>(),
                                k.at("applied").get<bool>()});
    for (const json& c : doc.at("clicks")) r.clicks.push_back(click_from(c));
    for (const json& v : doc.at("variables"))
        r.variables.push_back({v.at("token").get<UINT32>(), v.at("name").get<std::string>(),
                               number_from(v.at("value"))});
    for (const json& s : doc.at("element_services"))
        r.services.push_back(
            {s.at("service").get<std::string>(), s.at("gauge").get<std::string>(),
             id_from(s.at("bitmap")), s.at("value").get<UINT32>(), s.at("calls").get<std::size_t>(),
             s.at("cycles").at(0).get<std::size_t>(), s.at("cycles").at(1).get<std::size_t>()});
    return r;
}

// A single gauge is written as its bare report, a panel as an object with the one key gauges.
// report_from_text tells them apart by that key, so a gauge's own report must not get a key of
// that name.
json report_json(const EvalReport& report) {
    if (!report.panel) {
        // Thrown before front() is reached, which has no defined result on an empty list.
        if (report.gauges.size() != 1) throw HostError("a one-gauge report holds one gauge");
        return gauge_report_json(report.gauges.front());
    }
    json all = json::array();
    for (const GaugeReport& g : report.gauges) all.push_back(gauge_report_json(g));
    return {{"gauges", all}};
}

// ---- layout ----------------------------------------------------------------------------

bool is_list_of_objects(const json& value) {
    // Just the first item is looked at, and is_structured is true for an array as well, so a list
    // of pairs is also laid out one to a line. An empty list is not, and prints as [].
    return value.is_array() && !value.empty() && value.front().is_structured();
}

// An object is laid out a key a line when it is the document or holds a list of objects
// (a gauge's report, also inside a panel's); smaller objects stay on one line.
bool laid_out(const json& value, const std::string& indent) {
    // An empty object stays on the line as {}, even when it is the document.
    if (!value.is_object() || value.empty()) return false;
    // An empty indent marks the document itself. Nested values are passed at least two spaces, so
    // a caller that writes an inner value must not pass an empty indent.
    if (indent.empty()) return true;
    // Only the object's direct values count. The totals {"errors": 0, "warnings": 2} hold no list
    // and stay on one line, while a click whose sends list has an event in it is spread out.
    for (const auto& item : value) {
        if (is_list_of_objects(item)) return true;
    }
    return false;
}

// Calls itself for each nested value. The caller has already written whatever stands before the
// value on its first line, and no line break is added after it, so a comma can follow. write_list
// and write_object write the same layout to a stream, and a change here must be made there too.
void append_value(std::string& out, const json& value, const std::string& indent) {
    if (laid_out(value, indent)) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, v] : value.items()) {
            // Passing the key through a json value gives it its quotes and escapes.
            out += indent + "  " + text_of(json(key)) + ": ";
            append_value(out, v, indent + "  ");
            // i is raised before it is compared, so with two keys the first sees 1 < 2 and gets a
            // comma, and the second sees 2 < 2 and gets none.
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += indent + "}";
    } else if (is_list_of_objects(value)) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += indent + "  ";
            // Items are laid out at two more spaces, so an object in a list is never taken for the
            // document and is spread out only if it holds a list of objects itself.
            append_value(out, value[i], indent + "  ");
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += indent + "]";
    } else {
        // Numbers, texts, flat lists and small objects end here, in the one-line form.
        out += text_of(value);
    }
}

// A document as printed: one key a line for the document and for each gauge's report in
// it, each element, variable or call on a line of its own.
std::string laid_out_text(const json& doc) {
    std::string out;
    // The empty indent is what makes laid_out treat doc as the document.
    append_value(out, doc, "");
    return out + "\n";
}

// ---- the gauge reference ----------------------------------------------------------------

json described_element_json(const DescribedElement& e) {
    // Keys that belong to one kind are added after the common three. With no module run behind it,
    // the description holds no values or positions.
    json j{{"depth", e.depth}, {"kind", kind_name(e.kind)}, {"bitmap", hex_id(e.bitmap)}};
    // The mask is taken as the bitmap that follows the element's own: for bitmap 0x10 it is 0x11.
    // A moving image's window below is found the same way.
    if (e.kind == ELEMENT_TYPE_SPRITE) j["mask"] = hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_MOVING_IMAGE) j["window"] = hex_id(e.bitmap + 1);
    if (e.kind == ELEMENT_TYPE_ICON) j["images"] = e.images;
    return j;
}

json described_click_json(const DescribedClick& c) {
    json j{{"box", {c.box.x, c.box.y, c.box.w, c.box.h}},
           {"cursor", cursor_name(c.cursor)},
           {"help", hex_id(c.help)}};
    // null stands for a click without a point. The key is written either way.
    j["at"] = c.at ? json({c.at->x, c.at->y}) : json(nullptr);
    // Without words the three keys where, does and knob_drawn are left out altogether and not set
    // to null.
    if (c.words) {
        j["where"] = c.words->where;
        j["does"] = c.words->does;
        j["knob_drawn"] = c.words->knob_drawn;
    }
    // An absent list gives null together with the note and ends the object here. A list that is
    // present but empty gives [] and no note.
    if (!c.sends) {
        j["sends"] = nullptr;
        j["note"] = c.note;
        return j;
    }
    json sends = json::array();
    for (const KeyEventCall& k : *c.sends) {
        json event{{"event", k.event}, {"value", k.value}};
        // An event that find_key_event does not know keeps its number and value and goes without a
        // name and a description.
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
    // Elements, reads and clicks are lists of objects, so append_value gives each item its own
    // line. The help ids are plain texts and stay together on one.
    j["elements"] = json::array();
    for (const DescribedElement& e : g.elements) j["elements"].push_back(described_element_json(e));
    j["reads"] = json::array();
    for (const DescribedRead& r : g.reads)
        j["reads"].push_back({{"token", r.token}, {"name", r.name}, {"unit", r.unit}});
    j["clicks"] = json::array();
    for (const DescribedClick& c : g.clicks) j["clicks"].push_back(described_click_json(c));
    j["help"] = json::array();
    for (const UINT32 h : g.help) j["help"].push_back(hex_id(h));
    // null tells a gauge without a tooltip from one whose tooltip is an empty text.
    j["tooltip"] = g.tooltip ? json(*g.tooltip) : json(nullptr);
    j["shows"] = g.shows ? json(*g.shows) : json(nullptr);
    return j;
}

// ---- the panel preview ------------------------------------------------------------------

json panel_gauge_json(const PanelViewGauge& g) {
    json e{{"line", g.line}, {"key", g.key}, {"module", g.module}, {"gauge", g.gauge}};
    e["parameter"] = g.parameter ? json(*g.parameter) : json(nullptr);
    e["rect"] = {g.rect.x, g.rect.y, g.rect.w, g.rect.h};
    // The first test that holds decides, so a gauge that is not loaded is reported as that
    // whatever its other flags say, and unknown matters only for one that was not drawn.
    e["drawn"] = !g.loaded ? "not loaded" : g.drawn ? "gauge" : g.unknown ? "unknown" : "outline";
    // A gauge that was not drawn has no size or elements key. A drawn one has elements even when
    // g.elements is not set, and then prints [].
    if (g.drawn) {
        e["size"] = pair(g.size);
        e["elements"] = json::array();
        if (g.elements) {
            for (const Placement& p : *g.elements) e["elements"].push_back(placement_json(p));
        }
    }
    return e;
}

// A virtual cockpit's texture page and the gauges on it, as the file gives them.
json vcockpit_gauge_json(const PanelGauge& g) {
    // Both vcockpit_json and write_panel_view build the gauge with this, so the two ways of
    // writing a view give it the same keys in the same order.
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
    // The key gauges is written even when its list is held back, because write_object puts the
    // streamed list where it meets that key.
    json gauges = json::array();
    if (with_gauges) {
        for (const PanelGauge& g : vc.gauges) gauges.push_back(vcockpit_gauge_json(g));
    }
    // pixel_h is read as soon as pixel_w is set, so the two must be set together.
    return {{"section", vc.section},
            {"number", vc.number},
            {"pixel_size", vc.pixel_w ? json({*vc.pixel_w, *vc.pixel_h}) : json(nullptr)},
            {"texture", vc.texture},
            {"gauges", gauges}};
}

// ---- page requests ----------------------------------------------------------------------

template <typename Work> auto request(Work work) {
    // Text that does not parse, a missing key or a value of the wrong type ends up as a
    // UsageError. Other exceptions, among them the UsageErrors thrown inside work, pass through
    // unchanged.
    try {
        return work();
    } catch (const json::exception& e) {
        throw UsageError(std::string("bad request: ") + e.what());
    }
}

std::vector<std::string> words_of(const json& list) {
    // A loop over an object would yield its values and a loop over a lone text would yield that
    // text, so anything but a list is refused before the loop.
    if (!list.is_array()) throw UsageError("the arguments must be a list of words");
    std::vector<std::string> out;
    for (const json& w : list) {
        if (!w.is_string()) throw UsageError("every argument must be a text");
        out.push_back(w.get<std::string>());
    }
    return out;
}

constexpr std::string_view base64_digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// A number of an edit: a whole number an int holds, never one rounded on the way.
int edit_number(const json& edit, const char* name) {
    // A number written 3.0 is refused, since the parser stores it as floating point and
    // is_number_integer looks at the stored type.
    const json& v = edit.at(name);
    if (!v.is_number_integer() || v.get<std::int64_t>() < INT32_MIN ||
        v.get<std::int64_t>() > INT32_MAX)
        throw UsageError(std::string(name) + " must be a whole number, not " + v.dump());
    return static_cast<int>(v.get<std::int64_t>());
}

// A width or height of an edit: left out, kept; null, dropped; a number, set.
SizeEdit edit_size(const json& edit, const char* name) {
    // The test for a missing key comes before edit[name], which has no defined result on a const
    // object without it.
    if (!edit.contains(name)) return {};
    if (edit[name].is_null()) return SizeEdit::dropped();
    return SizeEdit::to(edit_number(edit, name));
}

// A section of an edit: a window number, or a word such as "vc01" (section_ref).
SectionRef edit_section(const json& edit, const char* name) {
    const json& v = edit.at(name);
    if (v.is_string()) return section_ref(v.get<std::string>());
    // A value that is not a text has to pass edit_number, so a list, a null or a fraction is
    // refused with the key's name in the message.
    return SectionRef(edit_number(edit, name));
}

std::vector<std::string> edit_keys(const json& edit) {
    const json& keys = edit.at("keys");
    if (!keys.is_array()) throw UsageError("keys must be a list of gauge keys");
    std::vector<std::string> out;
    // An item that is not a text throws a json::exception, which panel_edit_request_from_json
    // reports with the number of the edit. An empty list is let through.
    for (const json& k : keys) out.push_back(k.get<std::string>());
    return out;
}

// A text of an edit that may be null (dropped).
std::optional<std::string> edit_text(const json& edit, const char* name) {
    // at() makes the key compulsory: null has to be written out to drop the text, and leaving the
    // key out is an error. edit_size differs, as there a missing key means keep.
    const json& v = edit.at(name);
    if (v.is_null()) return std::nullopt;
    return v.get<std::string>();
}

// Looks the operation up in the table, reads the optional window, and then takes the keys that
// operation needs. Keys it has no use for are ignored without an error.
PanelEdit panel_edit_of(const json& e) {
    using K = PanelEdit::Kind;
    // Shift, align and distribute share the kind arrange, so that case below looks at op again. A
    // new operation needs a row here, a larger count and, if its kind is new, a case of its own.
    static constexpr std::array<std::pair<std::string_view, K>, 13> ops = {{
        {"place", K::place},
        {"add", K::add},
        {"remove", K::remove},
        {"window", K::window},
        {"add_window", K::add_window},
        {"remove_window", K::remove_window},
        {"move", K::move},
        {"replace", K::replace},
        {"parameter", K::parameter},
        {"shift", K::arrange},
        {"align", K::arrange},
        {"distribute", K::arrange},
        {"duplicate", K::duplicate},
    }};
    PanelEdit out;
    const std::string op = e.at("op").get<std::string>();
    const auto found =
        std::find_if(ops.begin(), ops.end(), [&](const auto& o) { return o.first == op; });
    if (found == ops.end()) {
        std::string names;
        // The message lists the accepted names from the table itself, so it stays in step with the
        // rows.
        for (const auto& o : ops) names += (names.empty() ? "" : ", ") + std::string(o.first);
        throw UsageError("no edit '" + op + "' (" + names + ")");
    }
    out.kind = found->second;
    // Read for every operation before the switch. A window left out or null leaves out.window
    // unset and raises no error here.
    if (e.contains("window") && !e["window"].is_null()) out.window = edit_section(e, "window");
    switch (out.kind) {
    case K::place:
    case K::add:
        // Place moves a gauge that has a key already, while add has to name a module and a gauge.
        // Position and size are read the same way for both.
        if (out.kind == K::add) {
            out.module = e.at("module").get<std::string>();
            out.gauge = e.at("gauge").get<std::string>();
        } else {
            out.key = e.at("key").get<std::string>();
        }
        // A coordinate left out is not touched: {"op": "place", "key": "k", "x": 10} sets x and
        // leaves y unset.
        if (e.contains("x")) out.at.x = edit_number(e, "x");
        if (e.contains("y")) out.at.y = edit_number(e, "y");
        out.at.w = edit_size(e, "w");
        out.at.h = edit_size(e, "h");
        break;
    case K::remove:
        out.key = e.at("key").get<std::string>();
        break;
    case K::window:
        out.setting = e.at("setting").get<std::string>();
        out.value = edit_text(e, "value");
        break;
    case K::add_window:
        // The title travels in out.value, the field that holds a setting's value for window and
        // the text for parameter.
        out.value = e.at("title").get<std::string>();
        if (e.contains("settings")) {
            // The type is tested first because a loop over an object would run over its values.
            // The settings are then kept in the order given, repeats included.
            if (!e["settings"].is_array())
                throw UsageError("settings must be a list of {\"key\", \"value\"}");
            for (const json& s : e["settings"])
                out.settings.push_back(
                    {s.at("key").get<std::string>(), s.at("value").get<std::string>()});
        }
        break;
    // Nothing more to read, since the window was taken before the switch.
    case K::remove_window:
        break;
    case K::move:
        out.key = e.at("key").get<std::string>();
        // For a move, "to" names a section. For an align the same key holds a word for the edge,
        // read by align_kind.
        out.to = edit_section(e, "to");
        break;
    case K::replace:
        out.key = e.at("key").get<std::string>();
        out.module = e.at("module").get<std::string>();
        out.gauge = e.at("gauge").get<std::string>();
        break;
    case K::parameter:
        out.key = e.at("key").get<std::string>();
        out.value = edit_text(e, "text");
        break;
    case K::arrange:
        out.keys = edit_keys(e);
        // Both distances are required for a shift. Align and distribute leave them alone and set
        // arrange.kind from a word; the last branch can only be distribute, as the table sends no
        // other operation here.
        if (op == "shift") {
            out.arrange.dx = edit_number(e, "dx");
            out.arrange.dy = edit_number(e, "dy");
        } else if (op == "align") {
            out.arrange.kind = align_kind(e.at("to").get<std::string>());
        } else {
            out.arrange.kind = distribute_kind(e.at("axis").get<std::string>());
        }
        break;
    // A duplicate borrows arrange.dx and arrange.dy for its distances, though its kind is not
    // arrange.
    case K::duplicate:
        out.keys = edit_keys(e);
        out.arrange.dx = edit_number(e, "dx");
        out.arrange.dy = edit_number(e, "dy");
        break;
    }
    return out;
}

} // namespace

std::string report_text(const EvalReport& report) { return laid_out_text(report_json(report)); }

// Holds the same document as report_text, without its line breaks and without one at the end.
// report_from_text reads either form.
std::string report_line(const EvalReport& report) { return text_of(report_json(report)); }

EvalReport report_from_text(std::string_view text) {
    try {
        const json doc = json::parse(text);
        EvalReport report;
        // For text that is valid JSON but no object, contains gives false and the first at() in
        // gauge_report_from then throws, so a bare number or list also ends as a ReportError.
        report.panel = doc.contains("gauges");
        if (!report.panel) {
            report.gauges.push_back(gauge_report_from(doc));
            return report;
        }
        // An empty gauges list gives a panel report with no gauges, not an error.
        for (const json& g : doc.at("gauges")) report.gauges.push_back(gauge_report_from(g));
        return report;
    } catch (const json::exception& e) {
        // Parse errors, missing keys and wrong types become one kind of error here. A ReportError
        // from id_from or placement_from passes by with its own message.
        throw ReportError(e.what());
    }
}

std::string describe_json(const Description& d) {
    // When d.all is false the description must hold at least one gauge, because front() is taken
    // without a test. With d.all set, even a single gauge is wrapped in the gauges list.
    if (!d.all) return laid_out_text(gauge_description_json(d.gauges.front()));
    json all = json::array();
    for (const GaugeDescription& g : d.gauges) all.push_back(gauge_description_json(g));
    return laid_out_text({{"gauges", all}});
}

std::string gauge_list_json(Module& module) {
    json all = json::array();
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR& g = *module.gauges()[i];
        // The index is the slot the module gives for gauge i, which need not be i. A null name
        // prints as an empty text, and the elements are counted, not listed.
        all.push_back({{"index", module.slot(i)},
                       {"name", g.gauge_name != nullptr ? g.gauge_name : ""},
                       {"width_mm", g.size_x_mm},
                       {"elements", element_tree(g).size()}});
    }
    // text_of keeps the whole list on one line, unlike describe_json, which spreads its gauges
    // out.
    return text_of(all) + "\n";
}

namespace {

json problem_json(const PanelProblem& p) {
    // The file name and the message may carry bytes that are not UTF-8, so both go through
    // shown_utf8 first.
    return {{"file", shown_utf8(p.file)},
            {"line", p.line},
            {"severity", p.severity == PanelProblem::error ? "error" : "warning"},
            {"message", shown_utf8(p.message)}};
}

// The view as a document; `with_gauges` false leaves its gauge list empty, for
// write_panel_view to fill a gauge at a time.
json panel_view_json(const PanelView& view, bool with_gauges = true) {
    const PanelViewWindow& w = view.window;
    json window{{"number", w.number},
                {"section", w.section},
                {"kind", w.vcockpit ? "vcockpit" : "window"},
                {"title", w.title},
                {"file", w.file}};
    // These two keys appear for a virtual cockpit only, between file and background.
    if (w.vcockpit) {
        window["pixel_size"] = w.pixel_w ? json({*w.pixel_w, *w.pixel_h}) : json(nullptr);
        window["texture"] = w.texture;
    }
    window["background"] = w.background ? json(shown_utf8(*w.background)) : json(nullptr);
    window["size"] = {w.width, w.height};
    window["position"] = w.position ? json(*w.position) : json(nullptr);
    window["visible"] = w.visible;
    window["lights"] = w.lights;
    json problems = json::array();
    for (const PanelProblem& p : view.problems) problems.push_back(problem_json(p));
    json doc;
    doc["panel_cfg"] = shown_utf8(view.panel_cfg);
    doc["window"] = window;
    // gauges and vcockpits get their keys even when with_gauges is false, and both lists are then
    // empty. write_panel_view walks the keys in this order and fills the two lists where it meets
    // them, so their place here fixes their place in the output.
    doc["gauges"] = json::array();
    if (with_gauges) {
        for (const PanelViewGauge& g : view.gauges) doc["gauges"].push_back(panel_gauge_json(g));
    }
    doc["vcockpits"] = json::array();
    if (with_gauges) {
        for (const PanelWindow& vc : view.vcockpits) doc["vcockpits"].push_back(vcockpit_json(vc));
    }
    // Built earlier but added here, so that problems follow the gauges in the printed text.
    doc["problems"] = problems;
    doc["unlisted_problems"] = {{"errors", view.unlisted.errors},
                                {"warnings", view.unlisted.warnings}};
    return doc;
}

} // namespace

namespace {

// Writes item `i` of a list at `indent`.
using ItemWriter = std::function<void(std::ostream&, std::size_t, const std::string&)>;

// `value` as append_value lays it out at `indent`.
void write_value(std::ostream& out, const json& value, const std::string& indent) {
    // The text of this one value is held in memory and goes as soon as it is written.
    std::string text;
    append_value(text, value, indent);
    out << text;
}

// A list of `count` objects as append_value lays one out at `indent`, each made as it is
// written.
void write_list(std::ostream& out, std::size_t count, const std::string& indent,
                const ItemWriter& item) {
    // append_value prints an empty list as [] without a line break, and the streamed text has to
    // match it.
    if (count == 0) {
        out << "[]";
        return;
    }
    out << "[\n";
    for (std::size_t i = 0; i < count; ++i) {
        out << indent << "  ";
        // The first line is already indented here, so item starts straight with the value and uses
        // the longer indent just for the lines that follow.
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
    // head settles which keys there are and in what order. `listed` has to be among them, or
    // `list` is never called and its items are not written.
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

void write_panel_view(std::ostream& out, const PanelView& view) {
    // As laid_out_text lays the document out, its gauges and the virtual cockpits' gauges
    // made and written one at a time, so that a window of many gauges never stands in
    // memory as a document or as text.
    const json doc = panel_view_json(view, false);
    out << "{\n";
    std::size_t i = 0;
    for (const auto& [key, v] : doc.items()) {
        out << "  " << text_of(json(key)) << ": ";
        if (key == "gauges") {
            write_list(out, view.gauges.size(), "  ",
                       [&](std::ostream& o, std::size_t g, auto& in) {
                           // The document for one gauge is made, written and dropped before the
                           // next is begun.
                           write_value(o, panel_gauge_json(view.gauges[g]), in);
                       });
        } else if (key == "vcockpits") {
            write_list(
                out, view.vcockpits.size(), "  ",
                [&](std::ostream& o, std::size_t c, const std::string& in) {
                    const PanelWindow& vc = view.vcockpits[c];
                    // A cockpit without gauges holds no list of objects, so append_value would
                    // keep it on one line. write_object would spread it out and the text would no
                    // longer match laid_out_text.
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
    // The line break at the end matches the one laid_out_text adds.
    out << "}\n";
}

std::string panel_view_text(const PanelView& view) {
    // Gives the same bytes as write_panel_view but gathers them in memory, so the saving of
    // writing gauge by gauge is lost.
    std::ostringstream out;
    write_panel_view(out, view);
    return out.str();
}

std::vector<std::string> words_from_json(std::string_view text) {
    return request([&] { return words_of(json::parse(text)); });
}

HoverRequest hover_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        HoverRequest out;
        out.args = words_of(r.at("args"));
        // A point with fewer than two items throws and is reported as a bad request. Further items
        // are ignored.
        out.point = {r.at("point").at(0).get<SINT32>(), r.at("point").at(1).get<SINT32>()};
        return out;
    });
}

std::string page_gauges_json(Module& module) {
    json out = json::array();
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        GAUGEHDR* g = module.gauges()[i];
        const PIXPOINT size = module.gauge_size(g);
        // The mouse list is read against the gauge's size, so the size has to be fetched first.
        const MouseMap map = read_mouse_list(g->mouse_rect, size);
        json children = json::array();
        for (const MouseChild& c : map.children)
            children.push_back(
                {{"box", json::array({c.box.x, c.box.y, c.box.w, c.box.h})}, {"record", c.index}});
        // As in gauge_list_json, the index is the module's slot and not the position in this loop.
        out.push_back({{"index", module.slot(i)},
                       {"name", g->gauge_name},
                       {"width_mm", g->size_x_mm},
                       {"size", pair(size)},
                       {"children", children}});
    }
    return text_of(out);
}

std::string page_vars_json() {
    json out = json::array();
    for (const TokenName& t : token_names())
        out.push_back({{"token", t.token},
                       {"name", t.name},
                       {"unit", t.unit},
                       {"kind", is_integer_token(t.token) ? "integer" : "number"}});
    return text_of(out);
}

std::string hover_json(const HoverResult& h) {
    json out;
    out["point"] = pair(h.point);
    out["clickable"] = h.clickable;
    out["help_id"] = hex_id(h.help_id);
    out["tooltip"] = h.tooltip ? json(*h.tooltip) : json(nullptr);
    // Left out when empty, as click_json does, while tooltip is always written and may be null.
    if (!h.tooltip_error.empty()) out["tooltip_error"] = h.tooltip_error;
    return text_of(out);
}

std::string error_json(std::string_view message) {
    // The message may quote outside text, so it is made valid UTF-8 before it goes into the
    // document.
    return text_of(json{{"error", shown_utf8(message)}});
}

PanelEditRequest panel_edit_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        PanelEditRequest out;
        // The file is decoded before the edits are looked at, so a file that is not base64 is
        // reported first and without an edit number.
        out.file = from_base64(r.at("file").get<std::string>());
        const json& edits = r.at("edits");
        if (!edits.is_array()) throw UsageError("the edits must be a list");
        for (std::size_t i = 0; i < edits.size(); ++i) {
            // Caught here and not left to request, because i is known only inside the loop. The
            // first bad edit ends the reading, and i counts from 0.
            try {
                out.edits.push_back(panel_edit_of(edits[i]));
            } catch (const json::exception& e) {
                throw PanelEditError(std::string("bad edit: ") + e.what(), i);
            } catch (const UsageError& e) {
                throw PanelEditError(e.what(), i);
            }
        }
        return out;
    });
}

std::string panel_edit_json(std::string_view file, const std::vector<EditResult>& results) {
    json edits = json::array();
    for (const EditResult& r : results)
        edits.push_back({{"key", r.key}, {"line", r.line}, {"changed", r.changed}});
    // The file's bytes go out as base64, since a JSON string holds text and not arbitrary bytes.
    return json{{"file", to_base64(file)}, {"edits", edits}}.dump(-1, ' ', false,
                                                                  json::error_handler_t::replace);
}

std::string panel_edit_refusal_json(std::string_view message, std::size_t edit) {
    // edit is the position of the refused edit in the request's list, counted from 0 as in
    // PanelEditError. Bytes in the message that are not UTF-8 become U+FFFD instead of throwing.
    return json{{"error", std::string(message)}, {"edit", edit}}.dump(
        -1, ' ', false, json::error_handler_t::replace);
}

std::string to_base64(std::string_view bytes) {
    std::string out;
    // Three bytes make four digits and a part group counts as a whole one: 4 bytes give (4 + 2) /
    // 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Past the end this gives 0, which fills up the last group. The cast to unsigned char
        // matters for bytes from 0x80 up, which a signed char would spread over the higher bits.
        const auto byte = [&](std::size_t k) {
            return k < bytes.size()
                       ? static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k]))
                       : 0u;
        };
        // Three bytes form 24 bits, cut into four digits of six. For "Ma" they are 0x4D6100, the
        // digits are 19, 22 and 4, and the missing third byte turns the last place into =, giving
        // "TWE=".
        const std::uint32_t n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += base64_digits[(n >> 18) & 63];
        out += base64_digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? base64_digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? base64_digits[n & 63] : '=';
    }
    return out;
}

std::string from_base64(std::string_view text) {
    std::array<int, 256> value{};
    // Every byte outside the alphabet stays -1, so spaces, line breaks and a stray = are refused
    // below.
    value.fill(-1);
    for (std::size_t i = 0; i < base64_digits.size(); ++i)
        value[static_cast<unsigned char>(base64_digits[i])] = static_cast<int>(i);
    const std::size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
    // Whole groups of four are needed before the loop reads text[k] four at a time. This also
    // ensures that padded text has at least one group, so the resize at the end cannot go below
    // zero.
    if (text.size() % 4 != 0) throw UsageError("the file is not base64 text");
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        for (std::size_t k = i; k < i + 4; ++k) {
            // Only the last pad places count as zero digits. A = anywhere else is looked up, found
            // to be -1 and refused.
            const int v = k >= text.size() - pad ? 0 : value[static_cast<unsigned char>(text[k])];
            if (v < 0) throw UsageError("the file is not base64 text");
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        out += static_cast<char>((n >> 8) & 0xFF);
        out += static_cast<char>(n & 0xFF);
    }
    // Drops the bytes that the padding stood for: "TWE=" decodes to 4D 61 00, and with one = the
    // last byte goes, leaving "Ma". Empty text gives an empty result.
    out.resize(out.size() - pad);
    return out;
}

// ---- the page's panel folder ------------------------------------------------------------

PanelFolderRequest panel_folder_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        const json& files = r.at("files");
        if (!files.is_array()) throw UsageError("the files must be a list");
        PanelFolderRequest out;
        // One entry without a name or with data that is not base64 fails the whole request, so no
        // partial folder is returned.
        for (const json& f : files)
            out.files.push_back(
                {f.at("name").get<std::string>(), from_base64(f.at("data").get<std::string>())});
        return out;
    });
}

PanelPageRequest panel_page_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        PanelPageRequest out;
        out.name = r.at("name").get<std::string>();
        out.file = from_base64(r.at("file").get<std::string>());
        // The window key must be present here, with null for no window.
        // panel_suggest_request_from_json also lets it be left out.
        if (!r.at("window").is_null()) out.window = edit_section(r, "window");
        out.args = words_of(r.at("args"));
        return out;
    });
}

std::string panel_page_json(const PanelConfig& cfg, const PanelWindow* window,
                            const PanelView* view) {
    json lines = json::array();
    // Without a window the lines list stays empty, and its key is still written.
    if (window != nullptr) {
        const auto size = [](const std::optional<int>& v) { return v ? json(*v) : json(nullptr); };
        for (const PanelGauge& g : window->gauges)
            lines.push_back({{"key", g.key},
                             {"line", g.line},
                             {"module", g.module},
                             {"gauge", g.gauge},
                             {"x", g.x},
                             {"y", g.y},
                             {"w", size(g.w)},
                             {"h", size(g.h)},
                             {"parameter", g.parameter ? json(*g.parameter) : json(nullptr)}});
    }
    json windows = json::array();
    for (const PanelWindow& w : cfg.windows)
        windows.push_back({{"number", w.number}, {"title", w.title}, {"line", w.line}});
    json vcockpits = json::array();
    // The window word is built in the form edit_section takes back: number 1 gives "vc01" and 12
    // gives "vc12".
    for (const PanelWindow& w : cfg.vcockpits)
        vcockpits.push_back(
            {{"number", w.number},
             {"section", w.section},
             {"line", w.line},
             {"window", "vc" + std::string(w.number < 10 ? "0" : "") + std::to_string(w.number)}});
    json problems = json::array();
    for (const PanelProblem& p : cfg.problems) problems.push_back(problem_json(p));
    PanelProblemCount unlisted;
    // The counts are kept by section in cfg, and the page gets one total over all of them.
    for (const auto& [section, n] : cfg.unlisted) unlisted.add(n);
    json doc{{"windows", windows},
             {"vcockpits", vcockpits},
             {"problems", problems},
             {"unlisted_problems", {{"errors", unlisted.errors}, {"warnings", unlisted.warnings}}},
             {"lines", lines}};
    // Here the view is built whole, gauges and cockpits included, and not streamed as in
    // write_panel_view. A null view gives null.
    doc["view"] = view != nullptr ? panel_view_json(*view) : json(nullptr);
    return doc.dump(-1, ' ', false, json::error_handler_t::replace);
}

PanelSuggestRequest panel_suggest_request_from_json(std::string_view text) {
    return request([&] {
        const json r = json::parse(text);
        PanelSuggestRequest out;
        // A name settles the request: it returns at once, and a file or window sent along with it
        // is not read. Without a name the file is required.
        if (r.contains("name")) {
            out.name = r.at("name").get<std::string>();
            return out;
        }
        out.file = from_base64(r.at("file").get<std::string>());
        if (r.contains("window") && !r["window"].is_null()) out.window = edit_section(r, "window");
        return out;
    });
}

std::string suggested_gauges_json(const std::vector<std::string>& gauges) {
    return json{{"gauges", gauges}}.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string adoptions_json(std::string_view section, const std::vector<Adoption>& adoptions) {
    // Takes any optional, so the sizes and the parameter can share it although their types differ.
    const auto maybe = [](const auto& v) { return v ? json(*v) : json(nullptr); };
    json list = json::array();
    // The box has four places whatever is known: an adoption at 10, 20 without a width or height
    // gives [10, 20, null, null].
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
