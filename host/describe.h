// Orvane panel host: a reference of the module's gauges, read from the module itself.
//
// USAGE
//   ordered_json doc = describe(module, "");          // every gauge: {"gauges": [...]}
//   ordered_json one = describe(module, "Airspeed");  // one gauge; UsageError if unknown
//   std::string md = describe_markdown(doc, "gallery/");  // pictures from that folder
// For each gauge: its table entry, name and size; its elements and their bitmaps; the host
// values it reads in one panel cycle (element variables and lookup_var alike); its click
// areas, each clicked once in a fresh host to see the key events it sends; its help ids and
// tooltip. A click that changes the gauge's own state (a counter) shows no event.
#ifndef ORVANE_HOST_DESCRIBE_H
#define ORVANE_HOST_DESCRIBE_H

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/module.h"

namespace orvane::host {

nlohmann::ordered_json describe(Module& module, std::string_view gauge);

// The reference as Markdown; `gallery` is the folder of each gauge's picture, named as
// preview_file_name gives, relative to the page.
std::string describe_markdown(const nlohmann::ordered_json& doc, std::string_view gallery);

// The describe command: `args` are [GAUGE] [--format json|md] (json by default); the text
// to print. Throws UsageError on anything else.
std::string describe_text(Module& module, const std::vector<std::string>& args);

// The gauge table as JSON, for scripts: [{"index", "name", "width_mm", "elements"}, ...].
nlohmann::ordered_json list_json(Module& module);

// A gauge's picture file name: its name in lower case, spaces as dashes, ".png".
std::string preview_file_name(std::string_view gauge);

} // namespace orvane::host

#endif // ORVANE_HOST_DESCRIBE_H
