// Orvane panel host: the pieces the host's JSON forms are built from, for the units at its
// edges that write JSON (cli/json_form.cpp, panel/panel_json.cpp, the page's
// web/wasm/page_json.cpp); no other header includes the JSON library.
//
// USAGE
//   Json doc{{"size", json_pair(size)}, {"elements", {placement_json(p)}}};
//   std::string text = laid_out_text(doc);   // as orvane-panel prints its documents
#ifndef ORVANE_HOST_JSON_DOC_H
#define ORVANE_HOST_JSON_DOC_H

#include <string>

#include <nlohmann/json.hpp>

#include "host/core/report.h"

namespace orvane::host {

// Keys stay in the order they were written.
using Json = nlohmann::ordered_json;

// [x, y]
Json json_pair(PIXPOINT p);

// One element as an eval report gives it: depth, kind, bitmap, position, its kind's values.
Json placement_json(const Placement& p);

// The value as one line of text; never throws on text that is not UTF-8 (U+FFFD for it).
std::string text_of(const Json& value);

// A document as printed: one key a line for the document and for each object in it that
// holds a list of objects, each element, variable or call on a line of its own.
std::string laid_out_text(const Json& doc);
// `value` laid out so, appended to `out`, its lines after the first indented by `indent`.
void append_value(std::string& out, const Json& value, const std::string& indent);

} // namespace orvane::host

#endif // ORVANE_HOST_JSON_DOC_H
