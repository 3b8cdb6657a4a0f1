// Orvane panel host: a decimal number read from text, by the rules of std::from_chars
// (general format), also where the C++ library has no floating-point from_chars (the
// WebAssembly build's).
//
// USAGE
//   double v = 0;
//   std::from_chars_result r = read_double(first, last, v);
//   r.ec == std::errc() on success, r.ptr past the last character read.
// Takes an optional '-', then digits with an optional '.' and exponent, or "inf",
// "infinity", "nan" in any case; no '+', no leading space, no hexadecimal.
//   const char* end = write_double_general(first, last, v, 12);   // as printf "%.12g"
// The text is not terminated; `last - first` must hold it (32 characters are enough).
#ifndef ORVANE_HOST_NUMBER_TEXT_H
#define ORVANE_HOST_NUMBER_TEXT_H

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace orvane::host {

inline std::from_chars_result read_double(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const auto lower = [](char c) {
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    const bool digit_start =
        std::isdigit(static_cast<unsigned char>(*p)) != 0 ||
        (*p == '.' && p + 1 != last && std::isdigit(static_cast<unsigned char>(p[1])) != 0);
    if (!digit_start && lower(*p) != 'i' && lower(*p) != 'n')
        return {first, std::errc::invalid_argument};
    // Hexadecimal is not read: "0x1p3" reads as the 0 before the x.
    const bool hex = *p == '0' && p + 1 != last && lower(p[1]) == 'x';
    const std::string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    const std::size_t used = static_cast<std::size_t>(end - text.c_str());
    if (used == 0) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (parsed == 0.0 || std::isinf(parsed)))
        return {first + used, std::errc::result_out_of_range};
    value = parsed;
    return {first + used, std::errc()};
#endif
}

inline const char* write_double_general(char* first, char* last, double value, int precision) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
#else
    // to_chars in general format with a precision is printf's %g with that precision.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*g", precision, value);
    const std::size_t room = static_cast<std::size_t>(last - first);
    const std::size_t used = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), room);
    std::copy(text, text + used, first);
    return first + used;
#endif
}

} // namespace orvane::host

#endif // ORVANE_HOST_NUMBER_TEXT_H
