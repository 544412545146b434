/*
 * Tests the image's bit-field helpers and shift helpers with worked bytes. get_bits and set_bits
 * address a field by byte offset, lowest bit and width. set_bits must touch only that field, and
 * must refuse any call outside its preconditions without changing the image. get_bits returns an
 * empty optional for a field outside the image or the byte.
 */
#include <gtest/gtest.h>

#include "image/pager_image.h"

namespace pagerprog {
namespace {

struct GetCase {
    std::uint8_t byte;
    std::uint8_t bit;
    std::uint8_t width;
    std::uint8_t expected;
};

TEST(GetBits, ReadsFieldsOfAByte) {
    // 0x66 is 0110 0110: bits 6–7 read 01 = 1, bits 4–5 read 10 = 2, and bits 0–1 read 10 = 2.
    const GetCase cases[] = {
        {0x66, 6, 2, 1}, {0x66, 4, 2, 2},    {0x66, 0, 2, 2}, {0xB1, 7, 1, 1},
        {0x31, 7, 1, 0}, {0xFF, 0, 8, 0xFF}, {0x80, 7, 1, 1},
    };
    for (const auto& c : cases) {
        PagerImage image{};
        image[0x24] = c.byte;
        EXPECT_EQ(get_bits(image, 0x24, c.bit, c.width), c.expected)
            << "byte " << int(c.byte) << " bit " << int(c.bit) << " width " << int(c.width);
    }
}

TEST(SetBits, WritesOnlyTheField) {
    PagerImage image{};
    image[0x20] = 0xB1;
    ASSERT_TRUE(set_bits(image, 0x20, 7, 0, 1));
    EXPECT_EQ(image[0x20], 0x31);
    ASSERT_TRUE(set_bits(image, 0x20, 7, 1, 1));
    EXPECT_EQ(image[0x20], 0xB1);

    image[0x24] = 0x15;
    // 0x15 is 0001 0101; writing 3 into bits 6–7 gives 1101 0101 = 0xD5, then writing 2 into bits
    // 2–3 (01 → 10) gives 1101 1001 = 0xD9.
    ASSERT_TRUE(set_bits(image, 0x24, 6, 3, 2));
    EXPECT_EQ(image[0x24], 0xD5);
    ASSERT_TRUE(set_bits(image, 0x24, 2, 2, 2));
    EXPECT_EQ(image[0x24], 0xD9);
}

TEST(SetBits, NeighbouringBytesNeverChange) {
    PagerImage image;
    image.fill(0x5A);
    ASSERT_TRUE(set_bits(image, 10, 3, 1, 1));
    for (int i = 0; i < kImageSize; ++i) {
        if (i != 10) {
            EXPECT_EQ(image[i], 0x5A) << i;
        }
    }
    EXPECT_EQ(image[10], 0x5A);  // bit 3 was already 1
}

struct BadCall {
    std::int16_t address;
    std::uint8_t bit;
    std::uint8_t value;
    std::uint8_t width;
};

TEST(SetBits, RefusesCallsOutsideThePreconditions) {
    // Refused: offsets -1, 76 and 0x7FFF; fields that run past bit 7; values too wide for their
    // width; and width 0.
    const BadCall calls[] = {
        {-1, 0, 0, 1}, {76, 0, 0, 1}, {0x7FFF, 0, 0, 1}, {0, 7, 0, 2},
        {0, 4, 1, 5},  {0, 0, 2, 1},  {0, 6, 4, 2},      {0, 0, 0, 0},
    };
    for (const auto& c : calls) {
        PagerImage image;
        image.fill(0xA5);
        const PagerImage before = image;
        EXPECT_FALSE(set_bits(image, c.address, c.bit, c.value, c.width))
            << c.address << "," << int(c.bit) << "," << int(c.value) << "," << int(c.width);
        EXPECT_EQ(image, before);
        // Only set_bits refuses a value that is too wide; get_bits still reads such a field.
        const bool field_outside =
            c.address < 0 || c.address > 75 || c.bit + c.width > 8 || c.width == 0;
        EXPECT_EQ(get_bits(image, c.address, c.bit, c.width).has_value(), !field_outside);
    }
}

TEST(Shifts, MultiplyAndDivideByPowersOfTwo) {
    std::uint8_t b = 3;
    shift_left(b, 4);
    EXPECT_EQ(b, 48);
    std::int32_t l = 5;
    shift_left(l, 20);
    EXPECT_EQ(l, 5 << 20);
    double d = 1.5;
    shift_left(d, 1);
    EXPECT_DOUBLE_EQ(d, 3.0);

    std::int32_t x = 0x80;
    shift_right(x, 1);
    EXPECT_EQ(x, 0x40);
    double half = 2.5;  // nearest integer with ties to even is 2, then 2 \ 2 = 1
    shift_right(half, 1);
    EXPECT_DOUBLE_EQ(half, 1.0);
    double odd = 3.5;  // rounds to 4, 4 \ 2 = 2
    shift_right(odd, 1);
    EXPECT_DOUBLE_EQ(odd, 2.0);
    std::int32_t neg = -7;  // truncation toward zero, not a floor
    shift_right(neg, 1);
    EXPECT_EQ(neg, -3);

    std::int32_t v = 0x12345;
    shift_right_long(v, 8);
    EXPECT_EQ(v, 0x123);
    // -9 / 4 = -2.25 truncates to -2; a shift by 0 returns the value unchanged.
    EXPECT_EQ(shifted_right(-9, 2), -2);
    EXPECT_EQ(shifted_right(1000, 0), 1000);
}

}  // namespace
}  // namespace pagerprog
