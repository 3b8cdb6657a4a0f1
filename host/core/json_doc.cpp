// Orvane panel host: the pieces the host's JSON forms are built from: an element as a report
// gives it, module values as a reader wants them, and documents laid out as printed.
#include "host/core/json_doc.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvane::host {

namespace {

using json = Json;

// Whether `v` is exactly the decimal it prints as in 17 significant digits: a count
// scaled by a power of two (23831 x 55 / 16384 = 79.99908447265625) is, a product with a
// decimal factor (100 x 1.1507) carries binary digits no decimal of that length holds.
bool exact_in_17_digits(double v) {
    std::array<char, 80> text{};
    const auto out =
        std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::scientific, 40);
    std::string_view digits(text.data(), static_cast<std::size_t>(out.ptr - text.data()));
    if (digits.front() == '-') digits.remove_prefix(1);
    // d.ddd...e+XX: the digits after the 17th significant one are all zero.
    const std::string_view tail = digits.substr(18, digits.find('e') - 18);
    return tail.find_first_not_of('0') == std::string_view::npos;
}

// A value the module returned, as a reader wants it: exact where a decimal of up to 17
// digits holds it exactly, otherwise 12 significant digits, so that 100 knots reads
// 115.07 and not 115.07000000000001. to_chars rounds the same way in both builds of the
// host, so reports still compare byte for byte.
double reading(double v) {
    if (!std::isfinite(v) || exact_in_17_digits(v)) return v;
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

json pair(double a, double b) { return json::array({a, b}); }
json pair(PIXPOINT p) { return json::array({p.x, p.y}); }
json pair(Point p) { return pair(p.x, p.y); }

void add_kind_fields(json& j, const Placement& p) {
    switch (p.kind) {
    case ELEMENT_TYPE_NEEDLE:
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
    case ELEMENT_TYPE_STRING:
        j["box"] = pair(p.box);
        j["colour"] = hex_id(p.colour);
        j["text"] = p.text;
        break;
    default:
        break;
    }
}

bool is_list_of_objects(const json& value) {
    return value.is_array() && !value.empty() && value.front().is_structured();
}

// An object is laid out a key a line when it is the document or holds a list of objects
// (a gauge's report, also inside a panel's); smaller objects stay on one line.
bool laid_out(const json& value, const std::string& indent) {
    if (!value.is_object() || value.empty()) return false;
    if (indent.empty()) return true;
    for (const auto& item : value) {
        if (is_list_of_objects(item)) return true;
    }
    return false;
}

} // namespace

Json placement_json(const Placement& p) {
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

Json json_pair(PIXPOINT p) { return pair(p); }

// The value as text; a string that is not UTF-8 (none should reach here: outside text is
// passed through shown_utf8) is written with U+FFFD rather than throwing.
std::string text_of(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void append_value(std::string& out, const Json& value, const std::string& indent) {
    if (laid_out(value, indent)) {
        out += "{\n";
        std::size_t i = 0;
        for (const auto& [key, v] : value.items()) {
            out += indent + "  " + text_of(json(key)) + ": ";
            append_value(out, v, indent + "  ");
            out += ++i < value.size() ? ",\n" : "\n";
        }
        out += indent + "}";
    } else if (is_list_of_objects(value)) {
        out += "[\n";
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += indent + "  ";
            append_value(out, value[i], indent + "  ");
            out += i + 1 < value.size() ? ",\n" : "\n";
        }
        out += indent + "]";
    } else {
        out += text_of(value);
    }
}

// A document as printed: one key a line for the document and for each gauge's report in
// it, each element, variable or call on a line of its own.
std::string laid_out_text(const Json& doc) {
    std::string out;
    append_value(out, doc, "");
    return out + "\n";
}

} // namespace orvane::host
