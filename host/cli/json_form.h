// Orvane panel host: the JSON form of what the host reports, written and read in this one
// place: the printed eval report, the same report read back from the Windows host under
// Wine, and the gauge reference and list. The panel preview's form is panel/panel_json.h,
// the page's requests and answers web/wasm/page_json.h, both built from core/json_doc.h.
//
// USAGE
//   std::string text = report_text(report);        // as orvane-panel eval prints it
//   EvalReport back = report_from_text(text);      // throws ReportError
//   std::string line = report_line(report);        // the same document on one line (page)
//   std::string d = describe_json(description);    // orvane-panel describe
// Printed reports lay the document out one key a line, and each element, variable or call
// on a line of its own. Module values print exactly where a decimal of up to 17 digits
// holds them, else to 12 significant digits; a value that is not a number prints as null.
#ifndef ORVANE_HOST_JSON_FORM_H
#define ORVANE_HOST_JSON_FORM_H

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/cli/describe.h"
#include "host/core/eval.h"
#include "host/core/module.h"
#include "host/core/report.h"

namespace orvane::host {

// A report text that is not a report: what is wrong with it, one line.
struct ReportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string report_text(const EvalReport& report);
std::string report_line(const EvalReport& report);
EvalReport report_from_text(std::string_view text);

// The gauge reference as printed, and the gauge table for scripts:
// [{"index", "name", "width_mm", "elements"}, ...] on one line.
std::string describe_json(const Description& description);
std::string gauge_list_json(Module& module);

} // namespace orvane::host

#endif // ORVANE_HOST_JSON_FORM_H
