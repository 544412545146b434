// Binary data as hexadecimal text.
#include <gtest/gtest.h>

#include "registry/cls_registry_access.h"

namespace pagerprog {
namespace {

using R = clsRegistryAccess;

TEST(BinaryText, StrToBinReadsPairs) {
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"0A FF", "\x0A\xFF"},
        {"0aff", "\x0A\xFF"},
        {"  0A   FF  ", "\x0A\xFF"},
        {"0AF", "\x0A\x0F"},              // 3 digits: the last one is a pair of its own
        {"0AF0F", "\x0A\xF0"},            // 5 digits: two pairs only
        {"0AF0F0F", "\x0A\xF0\xF0\x0F"},  // 7 digits: four pairs
        {"A", ""},                        // a single digit: none
        {"", ""},
        {"   ", ""},
        {"00 00", std::string(2, '\0')},
        {"G1 1G", std::string("\x00\x01", 2)},  // digits are read up to the first non-digit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(R::StrToBin(c.text), c.bytes);
    }
}

TEST(BinaryText, BinToStrWritesABlankAndTwoUppercaseDigitsPerByte) {
    EXPECT_EQ(R::BinToStr("\x0A\xFF"), " 0A FF");
    EXPECT_EQ(R::BinToStr(std::string("\x00\x05", 2)), " 00 05");
    EXPECT_EQ(R::BinToStr(""), "");
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(i));
    }
    EXPECT_EQ(R::StrToBin(R::BinToStr(all)), all);
}

TEST(BinaryText, IsBinValid) {
    EXPECT_TRUE(R::isBinValid("0a ff"));
    EXPECT_TRUE(R::isBinValid("0AF"));  // the number of digits is not looked at
    EXPECT_FALSE(R::isBinValid("0G"));
    EXPECT_FALSE(R::isBinValid(""));
    EXPECT_FALSE(R::isBinValid("   "));
    EXPECT_FALSE(R::isBinValid("01,02"));
}

}  // namespace
}  // namespace pagerprog
