/*
 * Decides whether box text is a number and gives its value. numeric_value trims spaces and tabs,
 * then either reads an &H or &O numeral through radix_value, or checks the decimal grammar by hand
 * before handing the text to strtod. is_plain_digits and round_half_even serve encoders that need
 * digit-only text or integer rounding.
 */
#include "codecs/numeric.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace pagerprog {
namespace {

// Only spaces and tabs count as blanks, so a trailing newline makes the text non-numeric.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// At most 16 digits are read, and the value is built as a double: "&HFF" gives 255.
std::optional<double> radix_value(std::string_view digits, int radix) {
    if (digits.empty() || digits.size() > 16)
        return std::nullopt;
    double value = 0;
    for (char c : digits) {
        int d = -1;
        if (digit(c)) {
            d = c - '0';
        } else if (std::isxdigit(static_cast<unsigned char>(c))) {
            // Letters past F are not hex digits, so d stays -1. A through F give 10 to 15, and
            // octal refuses them through d >= radix.
            d = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        }
        if (d < 0 || d >= radix)
            return std::nullopt;
        value = value * radix + d;
    }
    return value;
}

}  // namespace

std::optional<double> numeric_value(std::string_view text) {
    const std::string_view t = trim_blanks(text);
    if (t.empty())
        return std::nullopt;
    // The size test needs at least one digit after the prefix. "&H" alone falls through to the
    // decimal grammar, which refuses it because it has no mantissa digit.
    if (t.size() > 2 && t[0] == '&') {
        const char r = static_cast<char>(std::toupper(static_cast<unsigned char>(t[1])));
        if (r == 'H')
            return radix_value(t.substr(2), 16);
        if (r == 'O')
            return radix_value(t.substr(2), 8);
        // An ampersand followed by any letter other than H or O is not numeric.
        return std::nullopt;
    }
    // [sign] digits [. digits] [e [sign] digits], with at least one mantissa digit.
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    std::size_t mantissa_digits = 0;
    while (i < t.size() && digit(t[i])) {
        ++i;
        ++mantissa_digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && digit(t[i])) {
            ++i;
            ++mantissa_digits;
        }
    }
    // "5." and ".5" pass here, while "." and "+" alone are refused.
    if (mantissa_digits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        std::size_t exp_digits = 0;
        while (i < t.size() && digit(t[i])) {
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    // strtod needs a null-terminated string, which a string_view does not guarantee.
    const std::string copy(t);
    const double v = std::strtod(copy.c_str(), nullptr);
    // Overflowing input such as "1e999" gives infinity and is refused.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

bool is_plain_digits(std::string_view text) {
    const std::string_view t = trim_blanks(text);
    if (t.empty())
        return false;
    for (char c : t) {
        if (!digit(c))
            return false;
    }
    return true;
}

double round_half_even(double value) {
    // Under the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives
    // 4.
    return std::nearbyint(value);
}

}  // namespace pagerprog
