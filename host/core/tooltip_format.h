// Orvane panel host: tooltip texts from "%n!format!" insert formats, printed safely.
//
// USAGE
//   FormatResult r = format_inserts("Course %1!03.0f! Degrees", std::array{7.0});
//   r.ok ? r.text : r.error        // "Course 007 Degrees"
// Each insert_format is checked against an allow-list of printf syntax (flags, two width digits,
// two precision digits, one numeric conversion) before it is used, so a format can only
// ever print the numbers it is given.
#ifndef ORVANE_HOST_TOOLTIP_FORMAT_H
#define ORVANE_HOST_TOOLTIP_FORMAT_H

#include <span>
#include <string>
#include <string_view>

namespace orvane::host {

struct FormatResult {
    bool ok = false;   // the format was valid
    std::string text;  // the text, when ok
    std::string error; // what was wrong, when not
};

FormatResult format_inserts(std::string_view format, std::span<const double> arguments);

// Whether `insert_format` (the text between the '!'s) is a conversion the host prints.
bool is_allowed_conversion(std::string_view insert_format);

} // namespace orvane::host

#endif // ORVANE_HOST_TOOLTIP_FORMAT_H
