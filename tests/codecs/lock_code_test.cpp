/*
 * Checks the lock-code codec. encode_lock_code packs up to four decimal digits, two per byte, into
 * 0x18-0x19 and fills unused nibbles with 0xA. read_lock1 turns those bytes back into text.
 */
#include "codecs/lock_code.h"

#include <gtest/gtest.h>

#include "image/messages.h"
#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;

TEST(LockCode, StoresDigitsAndMarksTheRestEmpty) {
    struct Case {
        const char* text;
        std::uint8_t b18, b19;
    };
    // Digits go in high nibble first: "907" gives 0x90 then 0x7A. A 0 digit is nibble 0, so only
    // 0xA marks an empty place.
    const Case cases[] = {
        {"12", 0x12, 0xAA}, {"", 0xAA, 0xAA},    {"1234", 0x12, 0x34},
        {"0", 0x0A, 0xAA},  {"907", 0x90, 0x7A},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        PagerImage image = patterned_image();
        PagerImage expected = image;
        expected[0x18] = c.b18;
        expected[0x19] = c.b19;
        const EditResult r = encode_lock_code(image, c.text);
        EXPECT_TRUE(r.stored);
        EXPECT_FALSE(r.warned());
        EXPECT_EQ(image, expected);
        EXPECT_EQ(read_lock1(image), c.text);
    }
}

TEST(LockCode, RefusalsChangeNothing) {
    // "1a345" has five characters and a letter, yet it draws the length warning, so length is
    // judged before the characters.
    const std::pair<const char*, std::string_view> cases[] = {
        {"12345", msg::kLockTooLong}, {"1a", msg::kLockDigit},  {"-1", msg::kLockDigit},
        {" 1", msg::kLockDigit},      {"1.5", msg::kLockDigit}, {"\xC3\xBC", msg::kLockDigit},
        {"1a345", msg::kLockTooLong},
    };
    for (const auto& [text, warning] : cases) {
        SCOPED_TRACE(text);
        PagerImage image = patterned_image();
        const PagerImage before = image;
        const EditResult r = encode_lock_code(image, text);
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.warning, warning);
        EXPECT_TRUE(r.redisplay);
        EXPECT_EQ(image, before);
    }
}

TEST(LockCode, ReadSkipsEmptyPositionsWherever) {
    PagerImage image{};
    image[0x18] = 0xA1;
    image[0x19] = 0x2A;
    EXPECT_EQ(read_lock1(image), "12");
    image[0x18] = 0xB1;  // a value no entry produces is shown as it is
    // With 0xB1 then 0x2A, the nibbles B, 1 and 2 give "11", "1" and "2", and the 0xA is skipped,
    // so the result is "1112".
    EXPECT_EQ(read_lock1(image), "1112");
}

}  // namespace
}  // namespace pagerprog
