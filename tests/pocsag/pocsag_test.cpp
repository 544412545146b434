/*
 * Unit tests of the POCSAG encoder: codeword check bits, the numeric character table, how pages
 * are laid out in batches of sync and frame codewords, and the order of the transmitted bits.
 * frames_only checks and strips the sync that starts each batch. This lets the layout tests index
 * frame codewords directly, two per frame.
 */
#include "pocsag/pocsag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace pagerprog::pocsag {
namespace {

TEST(PocsagCodeword, SyncAndIdleAreValidCodewords) {
    // The standard's fixed codewords carry their own check bits: building them from their
    // data bits gives them back.
    EXPECT_EQ(make_codeword(kSyncCodeword >> 11), kSyncCodeword);
    EXPECT_EQ(make_codeword(kIdleCodeword >> 11), kIdleCodeword);
    EXPECT_TRUE(codeword_valid(kSyncCodeword));
    EXPECT_TRUE(codeword_valid(kIdleCodeword));
}

TEST(PocsagCodeword, EveryCodewordHasEvenParityAndCheckBits) {
    // The data bits sit above the 11 lower bits, so w >> 11 gives them back; for example, 0x1FFFFF
    // fills all 21 data bits.
    for (std::uint32_t data : {0u, 1u, 0x1FFFFFu, 0x100000u, 0x12345u, 0xABCDEu}) {
        const std::uint32_t w = make_codeword(data);
        EXPECT_EQ(w >> 11, data);
        EXPECT_TRUE(codeword_valid(w)) << std::hex << w;
    }
    // All-zero data gives the all-zero codeword, which passed codeword_valid in the loop above.
    EXPECT_EQ(make_codeword(0), 0u);
}

TEST(PocsagCodeword, AnyOneBitErrorIsSeen) {
    // Flipping any one of the 32 bits must make the check fail.
    const std::uint32_t w = make_codeword(0x0ABCD);
    for (int b = 0; b < 32; ++b)
        EXPECT_FALSE(codeword_valid(w ^ (1u << b))) << b;
}

TEST(PocsagNumeric, CharacterTable) {
    const std::pair<char, int> table[] = {{'0', 0},   {'9', 9},   {'U', 0xB}, {' ', 0xC},
                                          {'-', 0xD}, {']', 0xE}, {'[', 0xF}};
    for (auto [c, code] : table)
        EXPECT_EQ(numeric_code(c), code) << c;
    for (char c : {'A', 'u', '.', '*', '\0'})
        EXPECT_FALSE(numeric_code(c)) << int{c};
    // Gives the first character that has no code, or nothing when every character is valid.
    EXPECT_EQ(first_bad_character("12 3A4"), 'A');
    EXPECT_FALSE(first_bad_character("0123456789 U-[]"));
}

// The codewords of the batches with the syncs taken out, and where each sync stood.
std::vector<std::uint32_t> frames_only(const std::vector<std::uint32_t>& batches) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < batches.size(); ++i) {
        // Every kCodewordsPerBatch-th codeword, starting from index 0, must be the sync.
        if (i % kCodewordsPerBatch == 0)
            EXPECT_EQ(batches[i], kSyncCodeword) << i;
        else
            out.push_back(batches[i]);
    }
    return out;
}

TEST(PocsagBatches, AddressInFrameOfCapcodeMod8) {
    for (std::uint32_t capcode : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 1234567u, kMaxCapcode}) {
        const auto batches = encode_batches({capcode, 2, ""});
        ASSERT_EQ(batches.size() % kCodewordsPerBatch, 0u);
        const auto words = frames_only(batches);
        // Each frame holds two codewords, so frame capcode % 8 starts at slot 2 × (capcode % 8);
        // for example, 1234567 % 8 = 7 gives slot 14.
        const std::size_t slot = 2 * (capcode % 8);
        for (std::size_t i = 0; i < slot; ++i)
            EXPECT_EQ(words[i], kIdleCodeword);
        // The address carries the capcode without its low three bits, followed by the two function
        // bits; for capcode 8 this is (1 << 2) | 2 = 6.
        EXPECT_EQ(words[slot], make_codeword(((capcode >> 3) << 2) | 2)) << capcode;
        EXPECT_EQ(words[slot] >> 31, 0u);  // address codewords start with a 0
        for (std::size_t i = slot + 1; i < words.size(); ++i)
            EXPECT_EQ(words[i], kIdleCodeword);
    }
}

TEST(PocsagBatches, MessageFollowsAddressLeastSignificantBitFirst) {
    const auto words = frames_only(encode_batches({8, 0, "1234567"}));
    // One batch: 16 frame codewords once its sync has been removed.
    ASSERT_EQ(words.size(), 16u);
    // "12345": 1=0001->1000, 2=0010->0100, 3=0011->1100, 4=0100->0010, 5=0101->1010
    EXPECT_EQ(words[1], make_codeword(0x100000 | 0x84C2A));
    // "67" then spaces: 6=0110->0110, 7=0111->1110, space=1100->0011
    EXPECT_EQ(words[2], make_codeword(0x100000 | 0x6E333));
    EXPECT_EQ(words[3], kIdleCodeword);
}

TEST(PocsagBatches, LongMessageCrossesBatchBoundary) {
    // Address in the last frame: the message runs on into the next batch after its sync.
    const std::string message(40, '7');
    const auto batches = encode_batches({7, 1, message});
    ASSERT_EQ(batches.size(), 2u * kCodewordsPerBatch);
    EXPECT_EQ(batches[kCodewordsPerBatch], kSyncCodeword);
    const auto words = frames_only(batches);
    // Capcode 7 puts the address at slot 14; 7 >> 3 is 0 and the function is 1.
    EXPECT_EQ(words[14], make_codeword((0u << 2) | 1));
    // The 40 characters fill eight message codewords of five characters each, every one starting
    // with a 1 bit. They occupy slots 15 to 22, running past the second batch's sync.
    for (std::size_t i = 15; i < 15 + 8; ++i)
        EXPECT_EQ(words[i] >> 31, 1u) << i;
    EXPECT_EQ(words[23], kIdleCodeword);
    for (std::uint32_t w : batches)
        EXPECT_TRUE(codeword_valid(w));
}

TEST(PocsagBatches, AnIdleCodewordAlwaysEndsTheMessage) {
    // Address in frame 6 and three message codewords fill the batch exactly: a further
    // batch carries the idle end.
    const auto batches = encode_batches({6, 0, std::string(15, '5')});
    ASSERT_EQ(batches.size(), 2u * kCodewordsPerBatch);
    // Index kCodewordsPerBatch is the second batch's sync, so the codeword after it is the idle.
    EXPECT_EQ(batches[kCodewordsPerBatch + 1], kIdleCodeword);
}

TEST(PocsagBatches, RefusesOutOfRange) {
    // Capcodes above kMaxCapcode, functions outside 0 to 3, and characters that have no code all
    // throw.
    EXPECT_THROW(encode_batches({kMaxCapcode + 1, 0, ""}), std::invalid_argument);
    EXPECT_THROW(encode_batches({1, 4, ""}), std::invalid_argument);
    EXPECT_THROW(encode_batches({1, -1, ""}), std::invalid_argument);
    EXPECT_THROW(encode_batches({1, 0, "12A"}), std::invalid_argument);
}

TEST(PocsagTransmission, PreambleThenBatchesMostSignificantBitFirst) {
    const auto bits = transmission_bits({3, 0, "1"});
    ASSERT_GE(bits.size(), static_cast<std::size_t>(kPreambleBits));
    // The preamble alternates, starting with a 1 bit.
    for (int i = 0; i < kPreambleBits; ++i)
        ASSERT_EQ(bits[i], i % 2 == 0) << i;
    std::uint32_t first = 0;
    for (int i = 0; i < 32; ++i)
        first = (first << 1) | (bits[kPreambleBits + i] ? 1u : 0u);
    EXPECT_EQ(first, kSyncCodeword);
    // A short page fits in one batch, so nothing follows that batch.
    EXPECT_EQ(bits.size(), kPreambleBits + 32u * kCodewordsPerBatch);
}

}  // namespace
}  // namespace pagerprog::pocsag
