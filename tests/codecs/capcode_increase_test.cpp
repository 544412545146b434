/*
 * Tests the capcode auto-increase, which takes the number in a box, adds one, stores it as that
 * capcode and returns the new value and its text. plan_capcode_increase works out the same result
 * without writing. Store_capcode_increase writes a raw value and keeps the enable bit. Only the
 * first two capcodes take part. A box at or over the limit gives a warning and leaves the image
 * unchanged.
 */
#include "codecs/capcode_increase.h"

#include <gtest/gtest.h>

#include "codecs/capcode.h"
#include "image/messages.h"
#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;

TEST(CapcodeIncrease, RaisesTheBoxValueByOne) {
    struct Case {
        const char* box;
        std::uint32_t stored;  // what the image holds before
        std::uint32_t raised;
        const char* text;
    };
    // The result text has no zero padding, so "0001234" becomes "1235". A box that is not a valid
    // number falls back on the stored value plus one, so 41 becomes 42.
    const Case cases[] = {
        {"0001234", 1234, 1235, "1235"},
        {"2097150", 2097150, 2097151, "2097151"},
        {"0000000", 0, 1, "1"},
        // The box is what the next pager gets, even when it differs from the image.
        {"0000500", 77, 501, "501"},
        // A box that stands for no number stands for the stored capcode.
        {"", 41, 42, "42"},
        {"abc", 41, 42, "42"},
        {"-5", 41, 42, "42"},
    };
    for (const auto& c : cases) {
        // Each case runs for every index that takes part in auto-increase.
        for (int index = 0; index < kAutoIncreaseCount; ++index) {
            SCOPED_TRACE(::testing::Message() << '"' << c.box << "\" index " << index);
            PagerImage image = patterned_image();
            ASSERT_TRUE(store_capcode(image, index, c.stored));
            const auto out = set_capcode(image, index, c.box);
            EXPECT_TRUE(out.raised);
            EXPECT_EQ(out.warning, "");
            EXPECT_EQ(out.value, c.raised);
            EXPECT_EQ(out.text, c.text);
            EXPECT_EQ(capcode_value(image, index), c.raised);
        }
    }
}

TEST(CapcodeIncrease, LimitMessageChangesNothing) {
    // A box at 2097151 or above cannot be raised. The warning is the head, then "1" for index 0 or
    // "2" for index 1, then the tail.
    const std::pair<int, const char*> cases[] = {
        {0, "2097151"}, {1, "2097151"}, {0, "8388607"}, {1, "99999999"}};
    for (const auto& [index, box] : cases) {
        SCOPED_TRACE(box);
        PagerImage image = patterned_image();
        const PagerImage before = image;
        const auto out = set_capcode(image, index, box);
        EXPECT_FALSE(out.raised);
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(out.warning, std::string(msg::kCapcodeLimitHead) + (index == 0 ? "1" : "2") +
                                   std::string(msg::kCapcodeLimitTail));
        EXPECT_EQ(image, before);
    }
    PagerImage image = patterned_image();
    EXPECT_EQ(set_capcode(image, 1, "2097151").warning,
              "Capcode 2 > 2097151 so can not be increase!");
}

// With the box empty, the stored field of FF FF FF is used, and it already reads above the limit,
// so the warning comes even though the box holds no number.
TEST(CapcodeIncrease, EmptyBoxOverAFullFieldHitsTheLimit) {
    PagerImage image = patterned_image();
    image[0x08] = 0xFF;
    image[0x09] = 0xFF;
    image[0x0A] = 0xFF;
    const PagerImage before = image;
    const auto out = set_capcode(image, 0, "");
    EXPECT_FALSE(out.raised);
    EXPECT_FALSE(out.warning.empty());
    EXPECT_EQ(image, before);
}

TEST(CapcodeIncrease, StoreKeepsEnableBitAndClearsBitsFiveAndSix) {
    for (const std::uint8_t first : {std::uint8_t{0xE0}, std::uint8_t{0x60}, std::uint8_t{0xFF}}) {
        PagerImage image = patterned_image();
        image[0x0C] = first;
        PagerImage expected = image;
        // The new value 0x123456 fills bits 0 to 4 with its high byte 0x12, keeps bit 7 of the old
        // byte, and clears bits 5 and 6. So 0xE0 becomes 0x92, and 0x60 becomes 0x12.
        expected[0x0C] = static_cast<std::uint8_t>((first & 0x80) | 0x12);
        expected[0x0D] = 0x34;
        expected[0x0E] = 0x56;
        ASSERT_TRUE(store_capcode_increase(image, 1, 0x123456));
        EXPECT_EQ(image, expected) << int{first};
    }
}

TEST(CapcodeIncrease, OnlyTheFirstTwoCapcodes) {
    PagerImage image = patterned_image();
    const PagerImage before = image;
    // Index 2 and kCapcodeMax + 1 are refused without writing. Set_capcode on index 2 does nothing
    // and also gives no warning.
    EXPECT_FALSE(store_capcode_increase(image, 2, 5));
    EXPECT_FALSE(store_capcode_increase(image, 0, kCapcodeMax + 1));
    const auto out = set_capcode(image, 2, "0000005");
    EXPECT_FALSE(out.raised);
    EXPECT_EQ(out.warning, "");
    EXPECT_EQ(image, before);
}

TEST(CapcodeIncrease, RunOfWritesStopsAtTheLimit) {
    PagerImage image = patterned_image();
    // The enable bit is set first, so the test can show that it survives the run.
    image[0x08] |= 0x80;
    std::string box = "2097150";
    auto out = set_capcode(image, 0, box);
    ASSERT_TRUE(out.raised);
    box = out.text;
    EXPECT_EQ(box, "2097151");
    // Once the box holds 2097151, each further write warns and stores nothing, so the capcode
    // stays at kCapcodeMax.
    for (int write = 0; write < 2; ++write) {
        out = set_capcode(image, 0, box);
        EXPECT_FALSE(out.raised);
        EXPECT_FALSE(out.warning.empty());
    }
    EXPECT_EQ(capcode_value(image, 0), kCapcodeMax);
    EXPECT_EQ(image[0x08] & 0x80, 0x80);
}

TEST(CapcodeIncrease, PlanChangesNothing) {
    PagerImage image = patterned_image();
    const PagerImage before = image;
    const auto out = plan_capcode_increase(image, 0, "0000010");
    EXPECT_TRUE(out.raised);
    EXPECT_EQ(out.value, 11u);
    EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace pagerprog
