/*
 * Tests for parse_field_tag, which turns a comma-separated tag into an address, bit, width and
 * kind, or into nothing when the tag binds no field. The cases cover hex addresses written with &H
 * or &h, decimal ones, a trailing record that leaves the binding alone, tags that fail to bind,
 * the case-sensitive kind and the signed 16-bit address range.
 */
#include <gtest/gtest.h>

#include "image/field_tag.h"

namespace pagerprog {
namespace {

TEST(FieldTag, ParsesHexAndDecimalAddresses) {
    const auto t = parse_field_tag("&H21,3,1,cbo");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->address, 0x21);
    EXPECT_EQ(t->bit, 3);
    EXPECT_EQ(t->width, 1);
    EXPECT_TRUE(t->is_list());

    const auto d = parse_field_tag("36,6,2,cbo");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->address, 36);

    const auto lower = parse_field_tag("&hC,7,1,chk");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->address, 12);
    EXPECT_TRUE(lower->is_check());
}

TEST(FieldTag, LayoutRecordDoesNotChangeTheBinding) {
    const auto plain = parse_field_tag("&H20,7,1,chk");
    const auto with_layout = parse_field_tag("&H20,7,1,chk,#300#252#3012#252#9#");
    ASSERT_TRUE(plain);
    ASSERT_TRUE(with_layout);
    EXPECT_EQ(plain->address, with_layout->address);
    EXPECT_EQ(plain->bit, with_layout->bit);
    EXPECT_EQ(plain->width, with_layout->width);
    EXPECT_EQ(plain->kind, with_layout->kind);
}

TEST(FieldTag, UnboundTags) {
    // An empty tag, one with only a trailing record, one without a kind, and ones whose address is
    // not a valid number each yield no tag.
    for (const char* tag : {"", ",#300#252#3012#252#9#", "&H20,7,1", "&HZZ,7,1,chk", "x,1,1,chk"}) {
        EXPECT_FALSE(parse_field_tag(tag)) << tag;
    }
}

TEST(FieldTag, KindIsComparedExactly) {
    const auto t = parse_field_tag("&H20,7,1,CHK");
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->is_check());
    EXPECT_FALSE(t->is_list());
}

TEST(FieldTag, AddressIsSigned16Bit) {
    // Hex FFFF reads back as the 16-bit value -1, while 70000 does not fit in 16 bits and rejects
    // the whole tag.
    const auto t = parse_field_tag("&HFFFF,0,1,chk");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->address, -1);
    EXPECT_FALSE(parse_field_tag("70000,0,1,chk"));
}

}  // namespace
}  // namespace pagerprog
