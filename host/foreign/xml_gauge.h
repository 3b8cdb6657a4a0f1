// Orvane panel host: another maker's XML gauge read from its text, for what a panel's
// picture needs of it: its face (the first image it names) and the size it is drawn at.
//
// USAGE
//   XmlGauge g = read_xml_gauge(bytes);     // g.error is one line when it cannot be read
//   g.face      the face bitmap's file name, as the gauge names it (empty: none)
//   g.size      the size the XML gives: <Size X= Y=>, else the face's ImageSizes; none when
//               it gives neither, and the face bitmap's own size is the gauge's
// Both forms are read: <Gauge> with <Image Name=...> children, and the later
// <SimBase.Document> with <SimGauge.Gauge>. Element names are matched in any case, as
// the simulator's reader does.
#ifndef ORVANE_HOST_FOREIGN_XML_GAUGE_H
#define ORVANE_HOST_FOREIGN_XML_GAUGE_H

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace orvane::host {

struct XmlSize {
    int width = 0;  // pixels
    int height = 0; // pixels
};

struct XmlGauge {
    std::string name;            // the gauge's Name attribute, if any
    std::string face;            // the face bitmap's file name
    std::optional<XmlSize> size; // the size the XML gives, if it gives one
    std::string error;           // empty when it was read
};

XmlGauge read_xml_gauge(std::span<const std::uint8_t> xml);

} // namespace orvane::host

#endif // ORVANE_HOST_FOREIGN_XML_GAUGE_H
