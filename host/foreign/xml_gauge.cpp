// Orvane panel host: XML gauges read with pugixml.
#include "host/foreign/xml_gauge.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <string_view>

namespace orvane::host {

namespace {

// The largest size an XML gauge may give, as the panel reader bounds a window.
constexpr int largest_side = 16384;

// The lengths are compared first, which keeps b[i] within bounds in the loop. Only A to Z are
// folded.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Looks at direct children only, unlike first_named. The empty node it returns otherwise tests
// false.
pugi::xml_node child_named(pugi::xml_node parent, std::string_view name) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && same_name(c.name(), name)) return c;
    return {};
}

// When there is no such attribute the result is an empty one, whose value() is "" in pugixml, so
// callers read the value without testing first.
pugi::xml_attribute attribute_named(pugi::xml_node node, std::string_view name) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (same_name(a.name(), name)) return a;
    return {};
}

// The first element named `name` at or under `node`, depth first.
pugi::xml_node first_named(pugi::xml_node node, std::string_view name) {
    // The node is tested before its children, and each child's whole subtree before the next
    // child. A document node is no element, so a search begun there goes straight on to its
    // children.
    if (node.type() == pugi::node_element && same_name(node.name(), name)) return node;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (pugi::xml_node found = first_named(c, name)) return found;
    return {};
}

// A whole number of 1 to largest_side, with blanks around it.
std::optional<int> side_of(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The end must be reached, so "12px" and "12.5" are refused rather than read as 12. Empty text
    // and numbers too large for int come back as an error code.
    if (ec != std::errc{} || end != text.data() + text.size() || v < 1 || v > largest_side)
        return std::nullopt;
    return v;
}

// "W,H" (the first pair of an ImageSizes list).
std::optional<XmlSize> pair_of(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    std::string_view rest = text.substr(comma + 1);
    // Cuts off any further pairs: "100,50,200,100" gives 100 by 50. With no second comma, find
    // returns npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find(','));
    const auto w = side_of(text.substr(0, comma));
    const auto h = side_of(rest);
    if (!w || !h) return std::nullopt;
    return XmlSize{*w, *h};
}

} // namespace

XmlGauge read_xml_gauge(std::span<const std::uint8_t> xml) {
    XmlGauge out;
    pugi::xml_document doc;
    // load_buffer works on its own copy, so the caller's bytes stay untouched; the encoding is
    // detected from the data.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        out.error = std::string("unreadable XML: ") + parsed.description() + " at byte " +
                    std::to_string(parsed.offset);
        return out;
    }
    pugi::xml_node gauge = first_named(doc, "SimGauge.Gauge");
    // Names must match whole, so "Gauge" does not find a SimGauge.Gauge and needs its own search.
    // The first search covers the whole document, so a SimGauge.Gauge wins even over a Gauge that
    // stands before it.
    if (!gauge) gauge = first_named(doc, "Gauge");
    if (!gauge) {
        out.error = "no <Gauge> element: not an XML gauge";
        return out;
    }
    out.name = attribute_named(gauge, "Name").value();
    if (pugi::xml_node size = child_named(gauge, "Size")) {
        const auto w = side_of(attribute_named(size, "X").value());
        const auto h = side_of(attribute_named(size, "Y").value());
        // Both sides or neither: with X="200" and no usable Y the size stays empty, and ImageSizes
        // gets its turn below.
        if (w && h) out.size = XmlSize{*w, *h};
    }
    // The face: the gauge's own first image, else the first image of its first element.
    pugi::xml_node image = child_named(gauge, "Image");
    // Reached only when no Image is a direct child; this search goes to any depth, in document
    // order.
    if (!image) image = first_named(gauge, "Image");
    if (image) {
        out.face = attribute_named(image, "Name").value();
        // `id` is tried when Name is absent or empty. If both are, `face` stays empty, which
        // xml_face reports as an XML that names no image.
        if (out.face.empty()) out.face = attribute_named(image, "id").value();
        // A missing or malformed ImageSizes leaves the size empty, and xml_face then falls back on
        // the bitmap's own.
        if (!out.size) out.size = pair_of(attribute_named(image, "ImageSizes").value());
    }
    return out;
}

} // namespace orvane::host
