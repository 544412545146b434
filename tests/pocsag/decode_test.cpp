// Every page we make must decode in a receiver we did not write.
#include <gtest/gtest.h>

#include <string>

#include "multimon.h"
#include "pocsag/pocsag.h"
#include "pocsag/wav.h"

namespace pagerprog::pocsag {
namespace {

using testing::Decoded;

class PocsagDecode : public ::testing::TestWithParam<int> {
  protected:
    // Skips every case when multimon-ng cannot be found, rather than failing.
    void SetUp() override {
        if (!testing::multimon_available())
            GTEST_SKIP() << "multimon-ng is not installed";
    }
};

// Encodes the page to bits, turns the bits into NRZ audio at the given baud and kAudioSampleRate,
// and decodes that audio with multimon-ng.
std::vector<Decoded> decode(const Page& page, int baud) {
    return testing::multimon_decode(nrz_samples(transmission_bits(page), baud, kAudioSampleRate));
}

// The message as the pager shows it: filled with spaces to the last codeword's five characters.
std::string padded(std::string message) {
    // For example, "0123456789" stays at 10 characters, while a 43-character message gains two
    // spaces to reach 45.
    while (message.size() % 5 != 0)
        message += ' ';
    return message;
}

void expect_page(const std::vector<Decoded>& got, const Page& page, int baud) {
    // Exactly one page must come back, so both a duplicate decode and a missed one fail here.
    ASSERT_EQ(got.size(), 1u) << "capcode " << page.capcode << " at " << baud;
    EXPECT_EQ(got[0].baud, baud);
    EXPECT_EQ(got[0].address, page.capcode);
    EXPECT_EQ(got[0].function, page.function);
    EXPECT_EQ(got[0].message, padded(page.message));
}

TEST_P(PocsagDecode, EveryFramePositionAndTheCapcodeLimits) {
    const int baud = GetParam();
    // Capcodes ending in 0 to 7 put the address in each of the eight frames. 0, 8 and kMaxCapcode
    // test the ends of the range.
    for (std::uint32_t capcode : {1234560u, 1234561u, 1234562u, 1234563u, 1234564u, 1234565u,
                                  1234566u, 1234567u, 0u, 8u, kMaxCapcode}) {
        const Page page{capcode, static_cast<int>(capcode % 4), "0123456789"};
        expect_page(decode(page, baud), page, baud);
    }
}

TEST_P(PocsagDecode, EveryCharacterOfTheSet) {
    // Covers every character that the character table test shows numeric_code accepting.
    const Page page{42, 3, "0123456789 U-[]"};
    expect_page(decode(page, GetParam()), page, GetParam());
}

TEST_P(PocsagDecode, MessageCrossingBatchBoundary) {
    const Page page{15, 1, "1234567890-1234567890-1234567890-1234567890"};
    // Makes sure the message really spans more than one batch before decoding it.
    ASSERT_GT(encode_batches(page).size(), static_cast<std::size_t>(kCodewordsPerBatch));
    expect_page(decode(page, GetParam()), page, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Bauds, PocsagDecode, ::testing::Values(512, 1200, 2400),
                         [](const auto& param_info) { return std::to_string(param_info.param); });

}  // namespace
}  // namespace pagerprog::pocsag
