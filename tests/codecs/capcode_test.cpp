/*
 * Tests the capcode codec: box text is parsed, rounded and range-checked, then stored as three
 * bytes at capcode_address(index). Bit 7 of the first byte is an enable flag that storing keeps
 * and never sets. Refusals return a warning, a redisplay and a request to keep focus, and change
 * nothing. Reading masks the flag and pads to seven digits.
 */
#include "codecs/capcode.h"

#include <gtest/gtest.h>

#include "image/messages.h"
#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;

// The image `before` with capcode `index` set to the three bytes given.
PagerImage with_bytes(PagerImage before, int index, std::uint8_t b0, std::uint8_t b1,
                      std::uint8_t b2) {
    // capcode_address gives the first of the capcode's three bytes, and the value is stored high
    // byte first.
    const auto k = static_cast<std::size_t>(capcode_address(index));
    before[k] = b0;
    before[k + 1] = b1;
    before[k + 2] = b2;
    return before;
}

struct StoreCase {
    const char* text;
    std::uint32_t stored;
};

TEST(Capcode, StoresAcceptedTextsKeepingTheEnableBit) {
    // Surrounding spaces, leading zeros, an &H hex prefix and an exponent are all accepted.
    // Fractions round, with halves going to the even neighbour in these cases, so 12.5 becomes 12,
    // 13.5 becomes 14, and 2097150.6 becomes 2097151.
    const StoreCase cases[] = {
        {"1234", 1234},
        {"2097151", 2097151},
        {"0", 0},
        {"8", 8},
        {"9", 9},
        {" 77 ", 77},
        {"12.5", 12},
        {"13.5", 14},
        {"2097150.6", 2097151},
        {"&H1F", 31},
        {"1e3", 1000},
        {"0001234", 1234},
    };
    for (const auto& c : cases) {
        for (int index = 0; index < kCapcodeCount; ++index) {
            for (const std::uint8_t enable : {std::uint8_t{0x00}, std::uint8_t{0x80}}) {
                SCOPED_TRACE(::testing::Message()
                             << c.text << " index " << index << " enable " << int{enable});
                PagerImage image = patterned_image();
                const auto k = static_cast<std::size_t>(capcode_address(index));
                // The low bits 0x65 are stale data that the store must overwrite, while the enable
                // bit must survive.
                image[k] = static_cast<std::uint8_t>(enable | 0x65);
                const PagerImage expected = with_bytes(
                    image, index, static_cast<std::uint8_t>(enable | (c.stored >> 16)),
                    static_cast<std::uint8_t>(c.stored >> 8), static_cast<std::uint8_t>(c.stored));

                const EditResult r = encode_capcode(image, index, c.text);

                EXPECT_TRUE(r.stored);
                EXPECT_FALSE(r.warned());
                EXPECT_TRUE(r.redisplay);
                EXPECT_FALSE(r.keep_focus);
                EXPECT_EQ(image, expected);
                EXPECT_EQ(capcode_value(image, index), c.stored);
            }
        }
    }
}

// 1234 is 0x0004D2, so with the flag 0x80 already set the bytes become 80 04 D2, and the text
// reads "0001234".
TEST(Capcode, WorkedExample1234) {
    PagerImage image = patterned_image();
    image[0x08] = 0x80;
    ASSERT_TRUE(encode_capcode(image, 0, "1234").stored);
    EXPECT_EQ(image[0x08], 0x80);
    EXPECT_EQ(image[0x09], 0x04);
    EXPECT_EQ(image[0x0A], 0xD2);
    EXPECT_EQ(read_capcode(image)[0], "0001234");
}

// 2097151 is 0x1FFFFF, which fills the five free bits of the first byte. With the flag clear, that
// byte stays 0x1F.
TEST(Capcode, NewValueNeverSetsTheEnableBit) {
    PagerImage image = patterned_image();
    image[0x0C] = 0x00;
    ASSERT_TRUE(encode_capcode(image, 1, "2097151").stored);
    EXPECT_EQ(image[0x0C], 0x1F);
    EXPECT_EQ(image[0x0D], 0xFF);
    EXPECT_EQ(image[0x0E], 0xFF);
}

TEST(Capcode, RefusalsChangeNothingAndSendTheFocusBack) {
    const std::pair<const char*, std::string_view> cases[] = {
        {"abc", msg::kCapcodeNumeric},     {"12a", msg::kCapcodeNumeric},
        {"   ", msg::kCapcodeNumeric},     {"1 2", msg::kCapcodeNumeric},
        {"-1", msg::kCapcodeRange},        {"2097152", msg::kCapcodeRange},
        {"2097151.5", msg::kCapcodeRange}, {"-0.4", msg::kCapcodeRange},
        {"&HFFFFFF", msg::kCapcodeRange},  {"1e30", msg::kCapcodeRange},
    };
    for (const auto& [text, warning] : cases) {
        SCOPED_TRACE(text);
        PagerImage image = patterned_image();
        const PagerImage before = image;
        const EditResult r = encode_capcode(image, 2, text);
        EXPECT_FALSE(r.stored);
        EXPECT_EQ(r.warning, warning);
        EXPECT_TRUE(r.redisplay);
        EXPECT_TRUE(r.keep_focus);
        EXPECT_EQ(image, before);
    }
    EXPECT_EQ(msg::kCapcodeRange, "Please insert a number between 9 to 2097151");
}

TEST(Capcode, EmptyTextAndBadIndexDoNothing) {
    PagerImage image = patterned_image();
    const PagerImage before = image;
    // Empty text and indexes -1 and 4, which lie past the fourth capcode, return an all-false
    // result.
    for (const auto& [index, text] : {std::pair{0, ""}, std::pair{-1, "5"}, std::pair{4, "5"}}) {
        const EditResult r = encode_capcode(image, index, text);
        EXPECT_FALSE(r.stored);
        EXPECT_FALSE(r.warned());
        EXPECT_FALSE(r.redisplay);
        EXPECT_FALSE(r.keep_focus);
    }
    EXPECT_EQ(image, before);
}

TEST(Capcode, ReadShowsSevenDigitsWithoutTheEnableBit) {
    PagerImage image = patterned_image();
    // FF FF FF reads as 0x7FFFFF, which is 8388607, because only bit 7 is masked. That is above
    // the 2097151 that storing allows.
    image = with_bytes(image, 0, 0xFF, 0xFF, 0xFF);
    image = with_bytes(image, 1, 0x80, 0x04, 0xD2);
    image = with_bytes(image, 2, 0x00, 0x00, 0x00);
    image = with_bytes(image, 3, 0x1F, 0xFF, 0xFF);
    const auto texts = read_capcode(image);
    EXPECT_EQ(texts[0], "8388607");
    EXPECT_EQ(texts[1], "0001234");
    EXPECT_EQ(texts[2], "0000000");
    EXPECT_EQ(texts[3], "2097151");
}

TEST(Capcode, StoreRefusesValuesBeyondTheField) {
    PagerImage image = patterned_image();
    const PagerImage before = image;
    // Storing refuses any value over kCapcodeMax and index 4.
    EXPECT_FALSE(store_capcode(image, 0, kCapcodeMax + 1));
    EXPECT_FALSE(store_capcode(image, 4, 1));
    EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace pagerprog
