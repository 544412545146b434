/*
 * Tests the call code codec, which turns the hex text in a box into the byte at 0x26 plus the
 * index, and turns a byte back into text. Accepted texts change only that one byte. Refused texts
 * leave the image as it was and return a warning with a redisplay. Empty text or an index out of
 * range does nothing at all.
 */
#include "codecs/call_code.h"

#include <gtest/gtest.h>

#include "image/messages.h"
#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;

TEST(CallCode, StoresHexText) {
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"1f", 0x1F}, {"1F", 0x1F}, {"00", 0x00}, {"FF", 0xFF}, {"5", 0x05}, {"d0", 0xD0},
    };
    for (const auto& [text, value] : cases) {
        for (int index = 0; index < kCallCodeCount; ++index) {
            SCOPED_TRACE(::testing::Message() << text << " index " << index);
            PagerImage image = patterned_image();
            PagerImage expected = image;
            // Only the addressed byte may differ from the patterned image.
            expected[static_cast<std::size_t>(0x26 + index)] = value;
            const EditResult r = encode_call_code(image, index, text);
            EXPECT_TRUE(r.stored);
            EXPECT_FALSE(r.warned());
            EXPECT_EQ(image, expected);
        }
    }
}

TEST(CallCode, RefusalsChangeNothing) {
    // Any character that is not a hex digit gives kCallCodeHex, including spaces, a sign, the &H
    // prefix and multibyte text. More than two characters gives kCallCodeTooLong even when they
    // are also not hex, as "G12" shows, so length is checked first.
    const std::pair<const char*, std::string_view> cases[] = {
        {"G1", msg::kCallCodeHex},      {"-1", msg::kCallCodeHex},
        {" 1", msg::kCallCodeHex},      {"1 ", msg::kCallCodeHex},
        {"&H", msg::kCallCodeHex},      {"\xC3\xBC", msg::kCallCodeHex},
        {"123", msg::kCallCodeTooLong}, {"G12", msg::kCallCodeTooLong},
    };
    for (const auto& [text, warning] : cases) {
        SCOPED_TRACE(text);
        PagerImage image = patterned_image();
        const PagerImage before = image;
        const EditResult r = encode_call_code(image, 1, text);
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.warning, warning);
        EXPECT_TRUE(r.redisplay);
        EXPECT_EQ(image, before);
    }
}

TEST(CallCode, EmptyTextAndBadIndexDoNothing) {
    PagerImage image = patterned_image();
    const PagerImage before = image;
    // Index 2 lies out of range, as does -1. Neither case warns or asks for a redisplay.
    for (const auto& [index, text] : {std::pair{0, ""}, std::pair{2, "1F"}, std::pair{-1, "1F"}}) {
        const EditResult r = encode_call_code(image, index, text);
        EXPECT_FALSE(r.stored);
        EXPECT_FALSE(r.warned());
        EXPECT_FALSE(r.redisplay);
    }
    EXPECT_EQ(image, before);
}

TEST(CallCode, ShownAsTwoUpperCaseDigits) {
    // Values are zero-padded to two uppercase digits, so 5 becomes "05" and 0xD0 becomes "D0".
    const std::pair<std::uint8_t, const char*> cases[] = {
        {0, "00"}, {5, "05"}, {15, "0F"}, {16, "10"}, {0xD0, "D0"}, {0x1F, "1F"}, {255, "FF"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(call_code_text(value), text);
    }
    PagerImage image{};
    image[0x26] = 0x1F;
    image[0x27] = 5;
    // READ_CONTROL reads the call codes from 0x26 and 0x27 in index order.
    const auto texts = READ_CONTROL(image);
    EXPECT_EQ(texts[0], "1F");
    EXPECT_EQ(texts[1], "05");
}

}  // namespace
}  // namespace pagerprog
