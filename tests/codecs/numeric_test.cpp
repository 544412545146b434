/*
 * Checks the numeric helpers. numeric_value parses text the way the input boxes accept numbers,
 * and is_numeric refuses what cannot be parsed. is_plain_digits allows only unsigned digits with
 * outer spaces, and round_half_even rounds ties to the even integer.
 */
#include <gtest/gtest.h>

#include "codecs/numeric.h"

namespace pagerprog {
namespace {

TEST(Numeric, AcceptsNumbersAsTheBoxesDo) {
    const std::pair<const char*, double> good[] = {
        {"15300000", 15300000}, {" 12 ", 12}, {"-1", -1},   {"+4", 4},    {"1.5", 1.5}, {".5", 0.5},
        {"2e3", 2000},          {"&H1F", 31}, {"&h1f", 31}, {"&O17", 15},
    };
    for (const auto& [text, value] : good) {
        const auto v = numeric_value(text);
        ASSERT_TRUE(v.has_value()) << text;
        EXPECT_DOUBLE_EQ(*v, value) << text;
    }
}

TEST(Numeric, RefusesEverythingElse) {
    // Inner spaces, a lone sign or exponent, a hex or octal prefix with missing or bad digits, and
    // a value too large for a double are all refused.
    for (const char* text :
         {"", "   ", "12a", "a12", "1.2.3", "-", "e5", "1e", "&H", "&HG1", "&O8", "1 2", "1e999"}) {
        EXPECT_FALSE(is_numeric(text)) << text;
    }
}

TEST(Numeric, PlainDigitsAndRounding) {
    EXPECT_TRUE(is_plain_digits("0123"));
    EXPECT_TRUE(is_plain_digits(" 9 "));
    EXPECT_FALSE(is_plain_digits("+1"));
    EXPECT_FALSE(is_plain_digits("1.0"));
    EXPECT_FALSE(is_plain_digits(""));
    EXPECT_EQ(round_half_even(2.5), 2);
    EXPECT_EQ(round_half_even(3.5), 4);
    EXPECT_EQ(round_half_even(-2.5), -2);
}

}  // namespace
}  // namespace pagerprog
