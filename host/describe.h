// Orvane panel host: a reference of the module's gauges, read from the module itself.
//
// USAGE
//   Description all = describe(module, "");          // every gauge
//   Description one = describe(module, "Airspeed");  // one gauge; UsageError if unknown
//   std::string md = describe_markdown(all, "gallery/");  // pictures from that folder
//   std::string text = describe_text(module, {"--format", "md"});  // the describe command
// For each gauge: its table entry, name and size; its elements and their bitmaps; the host
// values it reads in one panel cycle (element variables and lookup_var alike); its click
// areas, each clicked once in a fresh host to see the key events it sends; its help ids and
// tooltip. A click that changes the gauge's own state (a counter) shows no event.
#ifndef ORVANE_HOST_DESCRIBE_H
#define ORVANE_HOST_DESCRIBE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/module.h"
#include "host/report.h"

namespace orvane::host {

// One element of a gauge's tree.
struct DescribedElement {
    UINT32 depth = 0;  // 0 for the top element
    UINT32 kind = 0;   // ELEMENT_KIND
    UINT32 bitmap = 0; // its bitmap id (a sprite's mask, a moving image's window: the next)
    UINT32 images = 0; // icon: its number of images
};

// A host value the gauge reads.
struct DescribedRead {
    UINT32 token = 0; // the variable's token
    std::string name; // its name in the token table, "" if it has none
    std::string unit; // its unit
};

// One click area, clicked once at its middle.
struct DescribedClick {
    PIXBOX box{};                                   // face pixels
    SINT32 cursor = 0;                              // the record's cursor
    UINT32 help = 0;                                // help id under its corner
    std::optional<std::vector<KeyEventCall>> sends; // key events sent; none if unclickable
    std::string note;                               // why it could not be clicked
};

struct GaugeDescription {
    std::string gauge;                      // name
    UINT32 index = 0;                       // slot in the gauge table
    UINT32 width_mm = 0;                    // size_x_mm
    PIXPOINT size{};                        // face pixels
    std::vector<DescribedElement> elements; // drawing order
    std::vector<DescribedRead> reads;       // by token
    std::vector<DescribedClick> clicks;     // the mouse list's children, in order
    std::vector<UINT32> help;               // help id of each area that has one, area order
    std::optional<std::string> tooltip;     // the gauge's tooltip format, if any
};

struct Description {
    bool all = true;                      // every gauge ({"gauges": [...]} when printed)
    std::vector<GaugeDescription> gauges; // slot order
};

Description describe(Module& module, std::string_view gauge);

// The reference as Markdown; `gallery` is the folder of each gauge's picture, named as
// preview_file_name gives, relative to the page.
std::string describe_markdown(const Description& description, std::string_view gallery);

// The describe command: `args` are [GAUGE] [--format json|md] (json by default); the text
// to print. Throws UsageError on anything else.
std::string describe_text(Module& module, const std::vector<std::string>& args);

// "up", "down", or the cursor's number.
std::string cursor_name(SINT32 cursor);

// A gauge's picture file name: its name in lower case, spaces as dashes, ".png".
std::string preview_file_name(std::string_view gauge);

} // namespace orvane::host

#endif // ORVANE_HOST_DESCRIBE_H
