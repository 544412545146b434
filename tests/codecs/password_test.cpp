/*
 * Checks the password codec. encode_password takes up to four decimal digits and stores them
 * right-aligned, one digit per byte, in 0x04-0x07, filling the front with zeros. read_pass shows
 * each byte in decimal. A refusal carries a warning, asks for a redisplay and keeps focus in the
 * box, while empty text is ignored with no warning.
 */
#include "codecs/password.h"

#include <gtest/gtest.h>

#include <array>

#include "image/messages.h"
#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;
using Digits = std::array<std::uint8_t, 4>;

TEST(Password, StoresDigitsRightAligned) {
    struct Case {
        const char* text;
        Digits bytes;
        const char* shown;
    };
    // " 7 " is accepted and stored as 0,0,0,7, so outer spaces are trimmed before the digits are
    // placed.
    const Case cases[] = {
        {"12", {0, 0, 1, 2}, "0012"},   {"1234", {1, 2, 3, 4}, "1234"},
        {"9999", {9, 9, 9, 9}, "9999"}, {"0", {0, 0, 0, 0}, "0000"},
        {"0070", {0, 0, 7, 0}, "0070"}, {" 7 ", {0, 0, 0, 7}, "0007"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PagerImage image = patterned_image();
        PagerImage expected = image;
        for (std::size_t i = 0; i < 4; ++i) {
            expected[4 + i] = c.bytes[i];
        }
        const EditResult r = encode_password(image, c.text);
        EXPECT_TRUE(r.stored);
        EXPECT_FALSE(r.warned());
        EXPECT_EQ(image, expected);
        EXPECT_EQ(read_pass(image), c.shown);
    }
}

TEST(Password, RefusalsKeepTheFocusAndTheImage) {
    // Text that is not plain digits, such as "+12", "1.5", "&H12", "2." or only spaces, gets the
    // decimal warning. Yet "-1" draws the range warning, as do values above 9999 and five
    // characters even when one of them is a leading space (" 1234").
    const std::pair<const char*, std::string_view> cases[] = {
        {"abc", msg::kDecimalNumeric},  {"1a", msg::kDecimalNumeric},
        {"  ", msg::kDecimalNumeric},   {"-1", msg::kPasswordRange},
        {"12345", msg::kPasswordRange}, {"10000", msg::kPasswordRange},
        {" 1234", msg::kPasswordRange}, {"+12", msg::kDecimalNumeric},
        {"1.5", msg::kDecimalNumeric},  {"1e3", msg::kDecimalNumeric},
        {"&H12", msg::kDecimalNumeric}, {"2.", msg::kDecimalNumeric},
    };
    for (const auto& [text, warning] : cases) {
        SCOPED_TRACE(text);
        PagerImage image = patterned_image();
        const PagerImage before = image;
        const EditResult r = encode_password(image, text);
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.warning, warning);
        EXPECT_TRUE(r.redisplay);
        EXPECT_TRUE(r.keep_focus);
        EXPECT_EQ(image, before);
    }
}

TEST(Password, EmptyTextDoesNothing) {
    PagerImage image = patterned_image();
    const PagerImage before = image;
    const EditResult r = encode_password(image, "");
    // Empty text differs from spaces: it stores nothing and raises no warning or redisplay.
    EXPECT_FALSE(r.stored);
    EXPECT_FALSE(r.warned());
    EXPECT_FALSE(r.redisplay);
    EXPECT_EQ(image, before);
}

TEST(Password, ReadShowsEachByteInDecimal) {
    PagerImage image{};
    image[0x04] = 1;
    image[0x05] = 0;
    image[0x06] = 0;
    image[0x07] = 9;
    EXPECT_EQ(read_pass(image), "1009");
    image[0x04] = 31;  // a byte no entry produces is shown as it is
    // The byte 31 is written as "31", so a byte above 9 makes the shown text five characters long.
    EXPECT_EQ(read_pass(image), "31009");
}

}  // namespace
}  // namespace pagerprog
