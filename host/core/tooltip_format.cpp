// Orvane panel host: the insert formatter of tooltip texts.
#include "host/core/tooltip_format.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace orvane::host {

namespace {

constexpr std::string_view flag_chars = "-+ #0";
constexpr std::string_view integer_conversions = "diouxX";
constexpr std::string_view float_conversions = "eEfFgG";
constexpr std::size_t max_flags = 5;
constexpr std::size_t max_digits = 2;
constexpr std::size_t max_argument = 99;

// Consumes characters of `set` from `insert_format` at `at`, at most `limit`; false if more follow.
bool take(std::string_view insert_format, std::size_t& at, std::string_view set,
          std::size_t limit) {
    std::size_t taken = 0;
    while (at < insert_format.size() && set.find(insert_format[at]) != std::string_view::npos) {
        if (++taken > limit) return false;
        ++at;
    }
    return true;
}

long long as_integer(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return 9200000000000000000LL;
    if (v <= -9.2e18) return -9200000000000000000LL;
    return static_cast<long long>(v);
}

// A value that is not a finite number, as every build of the host spells it: "nan"
// (never signed), "inf", "-inf" ("+inf" or " inf" with the '+' or ' ' flag), in capitals
// for E, F and G; right-aligned in the width, or left with the '-' flag.
std::string print_not_finite(std::string_view insert_format, double value) {
    bool left = false, plus = false, space = false;
    std::size_t at = 0, width = 0;
    for (;
         at < insert_format.size() && flag_chars.find(insert_format[at]) != std::string_view::npos;
         ++at) {
        left = left || insert_format[at] == '-';
        plus = plus || insert_format[at] == '+';
        space = space || insert_format[at] == ' ';
    }
    for (; at < insert_format.size() && insert_format[at] >= '0' && insert_format[at] <= '9'; ++at)
        width = width * 10 + static_cast<std::size_t>(insert_format[at] - '0');
    std::string word = std::isnan(value) ? "nan"
                       : value < 0       ? "-inf"
                       : plus            ? "+inf"
                       : space           ? " inf"
                                         : "inf";
    if (std::isupper(static_cast<unsigned char>(insert_format.back())))
        for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (word.size() >= width) return word;
    const std::string pad(width - word.size(), ' ');
    return left ? word + pad : pad + word;
}

// The text of one insert; `insert_format` has passed is_allowed_conversion. Values that
// are not finite, and negative zero, are spelt here rather than by the C library, whose
// spellings differ between builds ("-nan", "nan", "-0").
std::string print_insert(std::string_view insert_format, double value) {
    const bool integer_conversion =
        integer_conversions.find(insert_format.back()) != std::string_view::npos;
    if (!std::isfinite(value) && !integer_conversion) return print_not_finite(insert_format, value);
    if (value == 0.0) value = 0.0; // negative zero prints as zero
    std::string conversion = "%";
    const char last = insert_format.back();
    conversion.append(insert_format.substr(0, insert_format.size() - 1));
    const bool integer = integer_conversions.find(last) != std::string_view::npos;
    if (integer) conversion += "ll";
    conversion += last;
    char buffer[512];
    int written = 0;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    if (integer)
        written = std::snprintf(buffer, sizeof buffer, conversion.c_str(), as_integer(value));
    else
        written = std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    if (written < 0) return {};
    std::string text(buffer, std::min(static_cast<std::size_t>(written), sizeof buffer - 1));
    // A value below zero that rounds to zero at the precision asked ("-0", "-00", "-0.0")
    // is zero: it prints as zero does.
    if (!integer && value < 0.0 && text.find_first_of("123456789") == std::string::npos)
        return print_insert(insert_format, 0.0);
    return text;
}

// The character an escape "%c" stands for, or 0 if it is no escape; '\x01' ends the text.
char escape(char c) {
    switch (c) {
    case '%':
        return '%';
    case '!':
        return '!';
    case '.':
        return '.';
    case 'b':
        return ' ';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'n':
        return '\n';
    case '0':
        return '\x01';
    default:
        return 0;
    }
}

FormatResult fail(std::string why) { return {false, {}, std::move(why)}; }

} // namespace

bool is_allowed_conversion(std::string_view insert_format) {
    std::size_t at = 0;
    if (!take(insert_format, at, flag_chars, max_flags)) return false;
    if (!take(insert_format, at, "0123456789", max_digits)) return false;
    if (at < insert_format.size() && insert_format[at] == '.') {
        ++at;
        if (!take(insert_format, at, "0123456789", max_digits)) return false;
    }
    if (at + 1 != insert_format.size()) return false;
    return integer_conversions.find(insert_format[at]) != std::string_view::npos ||
           float_conversions.find(insert_format[at]) != std::string_view::npos;
}

FormatResult format_inserts(std::string_view format, std::span<const double> arguments) {
    FormatResult out{true, {}, {}};
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.text += format[i];
            continue;
        }
        if (++i >= format.size()) return fail("format ends in '%'");
        const char e = escape(format[i]);
        if (e == '\x01') return out;
        if (e != 0) {
            out.text += e;
            continue;
        }
        std::size_t n = 0, digits = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9' && digits < 2) {
            n = n * 10 + static_cast<std::size_t>(format[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0) return fail(std::string("unknown escape '%") + format[i] + "'");
        if (n < 1 || n > max_argument || n > arguments.size())
            return fail("insert %" + std::to_string(n) + " names no argument");
        if (i >= format.size() || format[i] != '!')
            return fail("insert %" + std::to_string(n) + " has no !format!");
        const std::size_t close = format.find('!', i + 1);
        if (close == std::string_view::npos)
            return fail("insert %" + std::to_string(n) + " has no closing '!'");
        const std::string_view insert_format = format.substr(i + 1, close - i - 1);
        if (!is_allowed_conversion(insert_format))
            return fail("insert %" + std::to_string(n) + " has an unsafe format '" +
                        std::string(insert_format) + "'");
        out.text += print_insert(insert_format, arguments[n - 1]);
        i = close;
    }
    return out;
}

} // namespace orvane::host
