// Orvane in the browser: what the host core uses from C++20's library and Emscripten's
// libc++ does not have yet, filled in for the WebAssembly build only. The build includes
// this header before every source; each gap is filled only where the build found it
// missing (ORVANE_LIBCXX_NO_* from cmake/wasm.cmake), so a later libc++ that has
// the real thing uses it.
//
// USAGE
//   em++ -include web/wasm/libcxx_gaps.h -DORVANE_LIBCXX_NO_FLOAT_FROM_CHARS ...
// Fills in:
//   std::from_chars for double (general format): an optional '-', digits with an
//     optional '.' and exponent, or inf, infinity, nan in any case; no '+', no leading
//     space, no hexadecimal; value untouched on failure, as the standard says.
//   std::to_chars for double with a format and a precision: the standard defines it as
//     printf's %.*e, %.*f or %.*g with that precision, which is what it runs.
//   std::ranges::find with a projection.
#ifndef ORVANE_WEB_LIBCXX_GAPS_H
#define ORVANE_WEB_LIBCXX_GAPS_H

#ifdef __cplusplus

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>

#if defined(_LIBCPP_VERSION)
_LIBCPP_BEGIN_NAMESPACE_STD

#ifdef ORVANE_LIBCXX_NO_FLOAT_FROM_CHARS
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    if (fmt != chars_format::general) return {first, errc::invalid_argument};
    const auto lower = [](char c) {
        return static_cast<char>(tolower(static_cast<unsigned char>(c)));
    };
    const auto digit = [](char c) { return isdigit(static_cast<unsigned char>(c)) != 0; };
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, errc::invalid_argument};
    const bool starts_number = digit(*p) || (*p == '.' && p + 1 != last && digit(p[1]));
    if (!starts_number && lower(*p) != 'i' && lower(*p) != 'n')
        return {first, errc::invalid_argument};
    // Hexadecimal is not read: "0x1p3" reads as the 0 before the x.
    const bool hex = *p == '0' && p + 1 != last && lower(p[1]) == 'x';
    const string text(first, hex ? p + 1 : last);
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &end);
    const size_t used = static_cast<size_t>(end - text.c_str());
    if (used == 0) return {first, errc::invalid_argument};
    if (errno == ERANGE && (parsed == 0.0 || isinf(parsed)))
        return {first + used, errc::result_out_of_range};
    value = parsed;
    return {first + used, errc()};
}
#endif

#ifdef ORVANE_LIBCXX_NO_FLOAT_TO_CHARS
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt,
                                int precision) {
    char text[512];
    const int n =
        fmt == chars_format::scientific ? snprintf(text, sizeof text, "%.*e", precision, value)
        : fmt == chars_format::fixed    ? snprintf(text, sizeof text, "%.*f", precision, value)
                                        : snprintf(text, sizeof text, "%.*g", precision, value);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text || n > last - first)
        return {last, errc::value_too_large};
    copy(text, text + n, first);
    return {first + n, errc()};
}
#endif

#ifdef ORVANE_LIBCXX_NO_RANGES_FIND
namespace ranges {
template <typename Range, typename Value, typename Projection = identity>
auto find(Range&& range, const Value& value, Projection projection = {}) {
    auto it = std::begin(range);
    const auto stop = std::end(range);
    for (; it != stop; ++it) {
        if (invoke(projection, *it) == value) break;
    }
    return it;
}
} // namespace ranges
#endif

_LIBCPP_END_NAMESPACE_STD
#endif // _LIBCPP_VERSION

#endif // __cplusplus

#endif // ORVANE_WEB_LIBCXX_GAPS_H
