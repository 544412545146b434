// Numeric text as the editor's boxes understand it.
//
// A text is numeric when, after blanks at both ends are removed, it is a decimal number
// with an optional sign, optional decimal point and optional exponent ("12", "-3",
// "1.5", "2e3", " 7 "), or a hexadecimal ("&H1F") or octal ("&O17") numeral.
#pragma once

#include <optional>
#include <string_view>

namespace pagerprog {

// The value of a numeric text, or nothing when the text is not numeric (an empty or
// all-blank text is not numeric).
std::optional<double> numeric_value(std::string_view text);

inline bool is_numeric(std::string_view text) {
    return numeric_value(text).has_value();
}

// True when the text, blanks at both ends removed, is made of decimal digits only
// (at least one).
bool is_plain_digits(std::string_view text);

// Nearest integer, halves to even (the rounding of the editor's integer conversions).
double round_half_even(double value);

}  // namespace pagerprog
