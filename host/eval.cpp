// Orvane panel host: eval scripts and their JSON reports.
#include "host/eval.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "host/panel_host.h"
#include "host/variables.h"

namespace orvane::host {

using json = nlohmann::ordered_json;

namespace {

// ORDER: ELEMENT_KIND.
constexpr std::array<const char*, 7> kind_names = {
    "static image", "needle", "string", "slider", "icon", "moving image", "sprite"};
// The position in kind_names is the kind's number: kind_name indexes by it and placement_from_json
// searches by it. A kind added after the sprite without a name here stops the build.
static_assert(kind_names.size() == ELEMENT_TYPE_SPRITE + 1);

// Returns the argument after option `i` and moves `i` onto it, so that the caller's loop steps
// past the value and does not read it as an option or a gauge name. The value is taken as it
// stands, even when it starts with a dash.
std::string want_value(std::span<const std::string> args, std::size_t& i) {
    if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
    return args[++i];
}

// Splits at the first '=', so "A=B=1" has the value text "B=1", which parse_number refuses. The
// token part may be a number or a name (parse_token).
ScriptStep parse_set(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        throw UsageError("--set takes TOKEN=VALUE, not '" + std::string(text) + "'");
    ScriptStep step;
    step.token = parse_token(text.substr(0, eq));
    step.value = parse_number(text.substr(eq + 1));
    // The range is tested before the cast, since converting a double outside UINT32's range is
    // undefined; NaN fails the first comparison. The cast then finds fractions: 2.5 becomes 2,
    // which is not equal to 2.5, and is refused.
    if (is_integer_token(step.token) &&
        !(step.value >= 0 && step.value <= 4294967295.0 &&
          step.value == static_cast<double>(static_cast<UINT32>(step.value))))
        throw UsageError("variable " + std::to_string(step.token) +
                         " takes a whole number 0 to 4294967295");
    return step;
}

// The result is an ordinary set step, so it takes its turn among the --set and --click steps in
// command line order.
ScriptStep parse_lights(std::string_view text) {
    if (text != "on" && text != "off")
        throw UsageError("--lights takes on or off, not '" + std::string(text) + "'");
    return {ScriptStep::set, VAR_PANEL_LIGHTS, text == "on" ? 1.0 : 0.0, {}};
}

// from_chars takes no sign or space for an unsigned number, and `end` must reach the end of the
// text, so "+5", " 5" and "5x" all fail. Zero is refused because run_gauge reports the placements
// of the last cycle run.
unsigned parse_cycles(std::string_view text) {
    unsigned n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n > max_cycles)
        throw UsageError("--cycles takes a whole number 1 to " + std::to_string(max_cycles) +
                         ", not '" + std::string(text) + "'");
    return n;
}

// A value the module returned, as a reader wants it: 12 significant digits, so that
// 100 knots reads 115.07 and not 115.07000000000001. to_chars rounds the same way in
// both builds of the host, so reports still compare byte for byte.
double reading(double v) {
    // Infinity and NaN pass through as they are; the JSON text shows them as null.
    if (!std::isfinite(v)) return v;
    // 32 characters are ample: a sign, 12 digits, a point and an exponent such as e-308 come to
    // 19.
    std::array<char, 32> text{};
    const auto out =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::general, 12);
    double rounded = v;
    std::from_chars(text.data(), out.ptr, rounded);
    return rounded;
}

json readings(std::initializer_list<double> vs) {
    json out = json::array();
    for (double v : vs) out.push_back(reading(v));
    return out;
}

// The double form prints as [3.0,4.0] and the PIXPOINT form as [3,4]. point_from and pixpoint_from
// read them back.
json pair(double a, double b) { return json::array({a, b}); }
json pair(PIXPOINT p) { return json::array({p.x, p.y}); }

PIXPOINT pixpoint_from(const json& j) { return {j.at(0).get<SINT32>(), j.at(1).get<SINT32>()}; }
Point point_from(const json& j) { return {j.at(0).get<double>(), j.at(1).get<double>()}; }

// The reverse of hex_id: base 16 accepts the 0x prefix, so "0x1f" gives 31. A JSON value that is
// not a string, or a text with no hex digits, throws.
UINT32 id_from(const json& j) {
    return static_cast<UINT32>(std::stoul(j.get<std::string>(), nullptr, 16));
}

// Adds the keys that belong to one kind. The same field goes out under different names: `shift` as
// slide, strip_offset or shift, and `companion` as window or mask. placement_from_json knows these
// names, so a key renamed here must be renamed there. Only the module's values are rounded by
// reading(); angles, shifts and texture scales keep full precision, since drawing works from them.
void add_kind_fields(json& j, const Placement& p) {
    switch (p.kind) {
    case ELEMENT_TYPE_NEEDLE:
        j["value"] = reading(p.values.main);
        j["angle"] = p.angle_deg;
        j["tip"] = pair(p.tip.x, p.tip.y);
        break;
    case ELEMENT_TYPE_SLIDER:
        j["values"] = readings({p.values.x, p.values.y});
        j["slide"] = pair(p.shift.x, p.shift.y);
        break;
    case ELEMENT_TYPE_MOVING_IMAGE:
        j["values"] = readings({p.values.x, p.values.y});
        j["window"] = hex_id(p.companion);
        j["strip_offset"] = pair(p.shift.x, p.shift.y);
        break;
    case ELEMENT_TYPE_SPRITE:
        j["values"] = readings({p.values.x, p.values.y, p.values.rotation});
        j["mask"] = hex_id(p.companion);
        j["rotation"] = p.rotation_deg;
        j["shift"] = pair(p.shift.x, p.shift.y);
        j["texture_scale"] = pair(p.texture_scale_x, p.texture_scale_y);
        break;
    case ELEMENT_TYPE_ICON:
        j["value"] = reading(p.values.main);
        j["images"] = p.image_count;
        // Counted from `bitmap`: the renderer draws bitmap id + image_index.
        j["image"] = p.image_index;
        break;
    default:
        break;
    }
}

// A click that hit no child gives null and not a record number, and a missing tooltip gives null.
// The tooltip_error key is there only when there is an error text.
json click_json(const ClickResult& c) {
    json j;
    j["point"] = pair(c.point);
    j["child"] = c.hit_child ? json(c.child_record) : json(nullptr);
    j["routine_called"] = c.routine_called;
    j["help_id"] = hex_id(c.help_id);
    j["tooltip"] = c.tooltip ? json(*c.tooltip) : json(nullptr);
    if (!c.tooltip_error.empty()) j["tooltip_error"] = c.tooltip_error;
    return j;
}

json variables_json(const VariableStore& vars) {
    json out = json::array();
    // Goes through the whole token table in its own order, whether or not a step or the gauge
    // touched the variable, so that reports line up with one another.
    for (const TokenName& t : token_names())
        out.push_back({{"token", t.token}, {"name", t.name}, {"value", vars.get(t.token)}});
    return out;
}

// The entries of a growing log from index `from` on. When nothing was added since `from` was
// taken, the result is an empty array and not null.
template <typename T, typename F>
json slice(const std::vector<T>& all, std::size_t from, F to_json) {
    json out = json::array();
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(to_json(all[i]));
    return out;
}

json key_json(const KeyEventCall& k) {
    return {{"event", k.event}, {"value", k.value}, {"applied", k.applied}};
}

json service_json(const ServiceCall& s) {
    return {{"service", s.service},
            {"gauge", s.gauge},
            {"bitmap", hex_id(s.bitmap)},
            {"value", s.value}};
}

// One gauge's report: opens it, runs the steps and cycles, and reports.
json run_gauge(PanelHost& host, GAUGEHDR* gauge, const EvalRequest& request) {
    // The host's logs run on from gauge to gauge under --panel. Their lengths are taken before
    // open(), so that this report holds its own gauge's calls, those made while opening included,
    // and none of an earlier gauge's.
    const std::size_t keys_from = host.key_events().size();
    const std::size_t services_from = host.service_calls().size();
    const PIXPOINT size = host.gauge_size(gauge);
    host.open(gauge);
    json clicks = json::array();
    // Steps run in command line order, after the gauge is opened and before its first cycle: a
    // click finds the variables set before it, not those set after it.
    for (const ScriptStep& step : request.steps) {
        if (step.kind == ScriptStep::set)
            host.vars().set(step.token, step.value);
        else
            clicks.push_back(click_json(host.click(gauge, step.point)));
    }
    // Each cycle replaces the frame, so the report shows the elements as the last cycle left them.
    std::vector<Placement> frame;
    for (unsigned c = 0; c < request.cycles; ++c) frame = host.run_cycle(gauge);
    json doc;
    doc["gauge"] = gauge->gauge_name;
    doc["index"] = host.gauge_index(gauge);
    doc["width_mm"] = gauge->size_x_mm;
    doc["size"] = pair(size);
    doc["cycles"] = request.cycles;
    doc["elements"] = json::array();
    for (const Placement& p : frame) doc["elements"].push_back(placement_json(p));
    doc["key_events"] = slice(host.key_events(), keys_from, key_json);
    doc["clicks"] = clicks;
    // Read after the last cycle, so values changed during the run are shown as they ended.
    doc["variables"] = variables_json(host.vars());
    doc["element_services"] = slice(host.service_calls(), services_from, service_json);
    return doc;
}

std::size_t element_count(const GAUGEHDR& g) { return element_tree(g).size(); }

} // namespace

namespace {

// Lays out a report for reading and line comparison. The outermost object, known by its empty
// indent, gets a line for each key; a list of objects or arrays gets a line for each entry; the
// rest is compact. In a one-gauge report each element thus has its own line, while under --panel
// each gauge is one line, being an object inside the "gauges" list.
void append_value(std::string& out, const json& value, const std::string& indent) {
    // The first entry decides for the whole list. The test for empty must come before front(),
    // which is undefined on an empty array.
    const bool list_of_objects =
        value.is_array() && !value.empty() && value.front().is_structured();
    if (value.is_object() && !value.empty() && indent.empty()) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, v] : value.items()) {
            // The key goes through dump() to be quoted and escaped.
            out += "  " + json(key).dump() + ": ";
            append_value(out, v, "  ");
            // `i` counts the keys written so far: of two keys, the first gets a comma (1 < 2) and
            // the second does not.
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += "}";
    } else if (list_of_objects) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += indent + "  ";
            append_value(out, value[i], indent + "  ");
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += indent + "]";
    } else {
        out += value.dump();
    }
}

} // namespace

std::string report_text(const json& doc) {
    std::string out;
    append_value(out, doc, "");
    return out + "\n";
}

// Lower case and unpadded: 26 gives "0x1a" and 0 gives "0x0". The longest text, 0x and eight
// digits, fits the buffer with its end mark.
std::string hex_id(UINT32 id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", static_cast<unsigned>(id));
    return text;
}

// A kind past the table is still reported, for instance as "kind 9".
std::string kind_name(UINT32 kind) {
    return kind < kind_names.size() ? kind_names[kind] : "kind " + std::to_string(kind);
}

// The text counts as a token number only when all of it parses as one; otherwise, as with "12abc"
// or a number too big for UINT32, it is looked up as a name. Either way the token must be in the
// table.
UINT32 parse_token(std::string_view text) {
    UINT32 number = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    std::optional<TokenName> found;
    if (ec == std::errc() && end == text.data() + text.size())
        found = find_token(number);
    else
        found = find_token(text);
    if (!found)
        throw UsageError("unknown variable '" + std::string(text) + "' (see orvane-panel vars)");
    return found->token;
}

// from_chars reads a decimal point whatever the locale and takes no leading space or plus sign. It
// does accept "inf" and "nan", which parse_set turns away for integer tokens. A number too large
// for a double, such as 1e999, is refused.
double parse_number(std::string_view text) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw UsageError("not a number: '" + std::string(text) + "'");
    return value;
}

PIXPOINT parse_point(std::string_view text) {
    const std::size_t comma = text.find(',');
    SINT32 x = 0, y = 0;
    bool ok = comma != std::string_view::npos;
    if (ok) {
        // Each half must be used up to its end: "12,-5" gives {12, -5}, while "12,5,6" fails
        // because the second number stops at the second comma.
        const auto rx = std::from_chars(text.data(), text.data() + comma, x);
        const auto ry = std::from_chars(text.data() + comma + 1, text.data() + text.size(), y);
        ok = comma > 0 && rx.ec == std::errc() && rx.ptr == text.data() + comma &&
             ry.ec == std::errc() && ry.ptr == text.data() + text.size() && comma + 1 < text.size();
    }
    if (!ok) throw UsageError("--click takes X,Y in whole pixels, not '" + std::string(text) + "'");
    return {x, y};
}

// Reads the script's arguments. An option not known here goes to `rest` when the caller gives one,
// and is an error otherwise. Only the option itself goes there: a separate word after it is read
// as the gauge name.
EvalRequest parse_eval_args(std::span<const std::string> args, std::vector<std::string>* rest) {
    EvalRequest r;
    bool named = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--set")
            r.steps.push_back(parse_set(want_value(args, i)));
        else if (a == "--click")
            r.steps.push_back({ScriptStep::click, 0, 0.0, parse_point(want_value(args, i))});
        else if (a == "--lights")
            r.steps.push_back(parse_lights(want_value(args, i)));
        else if (a == "--cycles")
            r.cycles = parse_cycles(want_value(args, i));
        else if (a == "--panel")
            r.panel = true;
        else if (rest != nullptr && a.starts_with("-"))
            rest->push_back(a);
        else if (a.starts_with("-"))
            throw UsageError("unknown option " + a);
        else if (named)
            throw UsageError("one gauge only: '" + r.gauge + "' and '" + a + "'");
        else {
            // `named` is kept apart from the text, since an empty argument also counts as a name
            // given.
            r.gauge = a;
            named = true;
        }
    }
    // Checked after the loop, because --panel, the name and the clicks may come in any order.
    if (r.panel && named) throw UsageError("give a gauge name or --panel, not both");
    if (!r.panel && !named) throw UsageError("no gauge named (see orvane-panel list)");
    if (r.panel) {
        // A click's point is in one gauge's pixels, and under --panel the same steps are run for
        // each gauge.
        for (const ScriptStep& s : r.steps) {
            if (s.kind == ScriptStep::click)
                throw UsageError("--click needs one gauge, not --panel");
        }
    }
    return r;
}

// Each call starts with a new store and host, so nothing carries over from an earlier request. An
// unknown gauge name throws UsageError.
json run_eval(Module& module, const EvalRequest& request) {
    VariableStore vars;
    PanelHost host(module, vars);
    if (!request.panel) {
        GAUGEHDR* gauge = host.find_gauge(request.gauge);
        if (gauge == nullptr)
            throw UsageError("unknown gauge '" + request.gauge + "' (see orvane-panel list)");
        return run_gauge(host, gauge, request);
    }
    json all = json::array();
    // One host and one store serve all the gauges in turn, and the request's steps are run again
    // for each.
    for (GAUGEHDR* gauge : module.gauges()) all.push_back(run_gauge(host, gauge, request));
    // The double braces make an object with the one key "gauges"; a module without gauges gives it
    // an empty list.
    return {{"gauges", all}};
}

// ordered_json keeps keys in the order they are added, so the order of these lines is the order in
// the report. The keys here are common to all kinds.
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

// Rebuilds a placement from placement_json's output. The common keys are read with at(), which
// throws when one is missing; the keys of a kind are optional. The "values" list is not read back,
// so those fields keep their defaults.
Placement placement_from_json(const json& j) {
    Placement p;
    p.depth = j.at("depth").get<UINT32>();
    const std::string kind = j.at("kind").get<std::string>();
    // A name not in the table leaves the placement's default kind.
    for (UINT32 k = 0; k < kind_names.size(); ++k) {
        if (kind == kind_names[k]) p.kind = k;
    }
    p.bitmap = id_from(j.at("bitmap"));
    p.bright = j.at("bright").get<bool>();
    p.position = pixpoint_from(j.at("position"));
    p.offset = pixpoint_from(j.at("ofs"));
    // A value that was not finite comes back from JSON text as null, hence is_number. contains()
    // must come first, since [] on a const object needs the key to exist.
    if (j.contains("value") && j["value"].is_number()) p.values.main = j["value"].get<double>();
    if (j.contains("angle")) p.angle_deg = j["angle"].get<double>();
    if (j.contains("tip")) p.tip = point_from(j["tip"]);
    // The next three keys share one field. add_kind_fields writes at most one of them, so their
    // order does not matter.
    if (j.contains("slide")) p.shift = point_from(j["slide"]);
    if (j.contains("strip_offset")) p.shift = point_from(j["strip_offset"]);
    if (j.contains("shift")) p.shift = point_from(j["shift"]);
    if (j.contains("window")) p.companion = id_from(j["window"]);
    if (j.contains("mask")) p.companion = id_from(j["mask"]);
    if (j.contains("rotation")) p.rotation_deg = j["rotation"].get<double>();
    if (j.contains("texture_scale")) {
        p.texture_scale_x = j["texture_scale"].at(0).get<double>();
        p.texture_scale_y = j["texture_scale"].at(1).get<double>();
    }
    if (j.contains("images")) p.image_count = j["images"].get<UINT32>();
    if (j.contains("image")) p.image_index = j["image"].get<UINT32>();
    return p;
}

std::string list_text(Module& module) {
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "%-5s  %-22s  %8s  %8s\n", "index", "name", "width_mm",
                  "elements");
    out += line;
    for (std::size_t i = 0; i < module.gauges().size(); ++i) {
        const GAUGEHDR& g = *module.gauges()[i];
        // The index shown is the module's slot for the gauge, not the loop's count. A null name
        // prints as empty, since %s may not be given a null pointer.
        std::snprintf(line, sizeof line, "%-5u  %-22s  %8u  %8zu\n",
                      static_cast<unsigned>(module.slot(i)), g.gauge_name ? g.gauge_name : "",
                      static_cast<unsigned>(g.size_x_mm), element_count(g));
        out += line;
    }
    return out;
}

std::string vars_text() {
    std::string out;
    char line[200];
    std::snprintf(line, sizeof line, "%5s  %-26s  %s\n", "token", "name", "unit");
    out += line;
    for (const TokenName& t : token_names()) {
        // Names and units are printed with an explicit length, because a string view need not end
        // in a null character; the name is padded to 26 columns to match the heading.
        std::snprintf(line, sizeof line, "%5u  %-26.*s  %.*s\n", static_cast<unsigned>(t.token),
                      static_cast<int>(t.name.size()), t.name.data(),
                      static_cast<int>(t.unit.size()), t.unit.data());
        out += line;
    }
    return out;
}

} // namespace orvane::host
