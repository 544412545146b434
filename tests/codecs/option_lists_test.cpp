/*
 * Checks the codecs behind the option lists and check boxes, each of which reads an image field as
 * a list index or flag and writes one back. Baud uses a two-bit code in bits 4-5 of 0x1F, and
 * alert length uses a seconds byte at 0x4A. The two time lists each use an enable bit in 0x20 plus
 * a two-bit code in 0x24, and each option box uses a whole byte. Every write is compared with the
 * patterned image, so neighbouring bits and bytes must survive, and an index outside a list
 * returns false without writing.
 */
#include "codecs/option_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "patterned_image.h"

namespace pagerprog {
namespace {

using testing::patterned_image;

// Returns the position of text in an entry list, or -1 when it is absent, so that cases can name
// an entry by its shown text instead of an index.
int entry_of(const auto& entries, std::string_view text) {
    const auto it = std::find(entries.begin(), entries.end(), text);
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

TEST(OptionLists, BaudEntriesAndCodes) {
    EXPECT_EQ(kBaudEntries[1], " 512 bps");
    const std::pair<const char*, std::uint8_t> cases[] = {
        {"2400 bps", 1}, {" 512 bps", 2}, {"1200 bps", 3}};
    for (const auto& [entry, code] : cases) {
        PagerImage image = patterned_image();
        image[0x1F] = 0xCF;  // every bit beside the field set
        PagerImage expected = image;
        // The code goes into bits 4-5 only. With 0xCF around it, " 512 bps" with code 2 gives
        // 0xEF.
        expected[0x1F] = static_cast<std::uint8_t>(0xCF | (code << 4));
        ASSERT_TRUE(encode_baud(image, entry_of(kBaudEntries, entry))) << entry;
        EXPECT_EQ(image, expected) << entry;
        EXPECT_EQ(read_baud(image), entry_of(kBaudEntries, entry));
    }
    PagerImage image = patterned_image();
    image[0x1F] = 0xCF;
    // With both field bits clear in 0xCF the code is 0, which no entry uses, so read_baud gives no
    // entry.
    EXPECT_EQ(read_baud(image), std::nullopt);
    const PagerImage before = image;
    // -1 and 3 are refused before any write, which the image comparison below confirms.
    EXPECT_FALSE(encode_baud(image, -1));
    EXPECT_FALSE(encode_baud(image, 3));
    EXPECT_EQ(image, before);
}

TEST(OptionLists, AlertLengthDecoding) {
    struct Case {
        std::uint8_t stored;
        std::optional<int> current;
        std::optional<int> shown;
    };
    // A known seconds value maps to its entry whatever is current: 2→0, 8→1, 16→2, 32→3 and 120→4.
    // An unknown value such as 5 or 255 keeps the current entry, or none if none is current. 0
    // decodes to entry 1 even when nothing is current.
    const Case cases[] = {
        {2, 3, 0},   {8, 3, 1},
        {0, 3, 1},   {16, 0, 2},
        {32, 0, 3},  {120, 0, 4},
        {5, 3, 3},   {5, std::nullopt, std::nullopt},
        {255, 2, 2}, {0, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        PagerImage image = patterned_image();
        image[0x4A] = c.stored;
        EXPECT_EQ(AlertLength(image, c.current), c.shown) << int{c.stored};
    }
    // kAlertLengthForZero is the entry a stored 0 maps to, checked here by its shown text.
    EXPECT_EQ(kAlertLengths[static_cast<std::size_t>(kAlertLengthForZero)].entry, "8 sec");
}

TEST(OptionLists, AlertLengthEncoding) {
    for (std::size_t k = 0; k < kAlertLengths.size(); ++k) {
        PagerImage image = patterned_image();
        PagerImage expected = image;
        expected[0x4A] = kAlertLengths[k].seconds;
        // Encoding writes the entry's seconds value and returns the index the stored byte now
        // decodes to, which must be the same index.
        EXPECT_EQ(encode_alert_length(image, static_cast<int>(k)), static_cast<int>(k));
        EXPECT_EQ(image, expected);
    }
    // No entry selected: only the decoding runs.
    PagerImage image = patterned_image();
    image[0x4A] = 16;
    const PagerImage before = image;
    // With no entry, or an index past the list, nothing is written and the return value is the
    // decoding of the stored 16, which is entry 2.
    EXPECT_EQ(encode_alert_length(image, std::nullopt), 2);
    EXPECT_EQ(encode_alert_length(image, 5), 2);
    EXPECT_EQ(image, before);
}

TEST(OptionLists, TimeListsDecodeFromEnableBitAndCode) {
    PagerImage image = patterned_image();
    // 0x27 holds code 3 in bits 0-1 for the sequential lock time and code 2 in bits 4-5 for the
    // out-of-service time. Setting both enable bits in 0x20 makes both codes count.
    image[0x24] = 0x27;
    image[0x20] |= 0x03;
    EXPECT_EQ(kSequentialLockTime
                  .entries[static_cast<std::size_t>(read_time_list(image, kSequentialLockTime))],
              "240 sec");
    EXPECT_EQ(kOutOfServiceTime
                  .entries[static_cast<std::size_t>(read_time_list(image, kOutOfServiceTime))],
              "5 min");
    // With the enable bits cleared, both lists read entry 0 whatever codes 0x24 still holds.
    image[0x20] &= 0xFC;
    EXPECT_EQ(read_time_list(image, kSequentialLockTime), 0);
    EXPECT_EQ(read_time_list(image, kOutOfServiceTime), 0);
}

TEST(OptionLists, TimeListEncodingKeepsTheCodeWhileDisabled) {
    struct Case {
        const TimeList* list;
        std::uint8_t enable_mask;
        std::uint8_t code_shift;
    };
    // The out-of-service time pairs enable bit 0x01 with the code at shift 4, and the sequential
    // lock time pairs 0x02 with shift 0.
    for (const Case& c : {Case{&kOutOfServiceTime, 0x01, 4}, Case{&kSequentialLockTime, 0x02, 0}}) {
        PagerImage image = patterned_image();
        image[0x20] = static_cast<std::uint8_t>(0xFF);
        image[0x24] = static_cast<std::uint8_t>(0xFF);
        PagerImage expected = image;

        ASSERT_TRUE(encode_time_list(image, *c.list, 0));
        expected[0x20] = static_cast<std::uint8_t>(0xFF & ~c.enable_mask);
        EXPECT_EQ(image, expected);  // the code in 0x24 is kept
        EXPECT_EQ(read_time_list(image, *c.list), 0);

        // Entry 3 sets the enable bit and writes code 2 into only its own two bits, so the other
        // list's code bits in 0x24 stay as they were.
        ASSERT_TRUE(encode_time_list(image, *c.list, 3));
        expected[0x20] = 0xFF;
        expected[0x24] =
            static_cast<std::uint8_t>((0xFF & ~(3 << c.code_shift)) | (2 << c.code_shift));
        EXPECT_EQ(image, expected);
        EXPECT_EQ(read_time_list(image, *c.list), 3);

        const PagerImage before = image;
        EXPECT_FALSE(encode_time_list(image, *c.list, 5));
        EXPECT_FALSE(encode_time_list(image, *c.list, -1));
        EXPECT_EQ(image, before);
    }
}

TEST(OptionLists, OptionBytes) {
    // For both boxes, a stored 1 reads as checked, false writes 0 and true writes 14, and each
    // write reads back as the flag written.
    for (const OptionByte box : {kPasswordModification, kBatterySaving}) {
        PagerImage image = patterned_image();
        image[static_cast<std::size_t>(box.address)] = 1;
        EXPECT_TRUE(read_option_byte(image, box));
        PagerImage expected = image;
        ASSERT_TRUE(encode_option_byte(image, box, false));
        expected[static_cast<std::size_t>(box.address)] = 0;
        EXPECT_EQ(image, expected);
        EXPECT_FALSE(read_option_byte(image, box));
        ASSERT_TRUE(encode_option_byte(image, box, true));
        expected[static_cast<std::size_t>(box.address)] = 14;
        EXPECT_EQ(image, expected);
        EXPECT_TRUE(read_option_byte(image, box));
    }
    EXPECT_EQ(kPasswordModification.address, 0x1C);
    EXPECT_EQ(kBatterySaving.address, 0x1D);
    PagerImage image = patterned_image();
    const PagerImage before = image;
    // An address of 76 is refused for writing and -1 reads as unchecked, and neither touches the
    // image.
    EXPECT_FALSE(encode_option_byte(image, OptionByte{76}, true));
    EXPECT_FALSE(read_option_byte(image, OptionByte{-1}));
    EXPECT_EQ(image, before);
}

}  // namespace
}  // namespace pagerprog
