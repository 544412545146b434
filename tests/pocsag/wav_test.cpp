/*
 * Checks the audio and IQ output of the POCSAG encoder: the WAV header layout, the length and
 * polarity of NRZ samples, and the frequency of the FM IQ samples for each bit.
 */
#include "pocsag/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace pagerprog::pocsag {
namespace {

TEST(PocsagWav, HeaderIsMono16BitPcm) {
    const std::vector<std::int16_t> samples{1, -2, 300};
    const auto bytes = wav_bytes(samples, 22050);
    ASSERT_EQ(bytes.size(), 44u + 6u);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    // Reads little-endian fields. The top byte is widened to 32 bits before the 24-bit shift.
    auto u32 = [&](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
               (std::uint32_t{bytes[at + 3]} << 24);
    };
    auto u16 = [&](std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); };
    // The RIFF size is the file size minus 8: 50 - 8 = 42.
    EXPECT_EQ(u32(4), 42u);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 22050u);
    // The byte rate is 22050 samples × 2 bytes.
    EXPECT_EQ(u32(28), 44100u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 6u);
    // Data starts at byte 44, so bytes 46 and 47 hold the second sample.
    EXPECT_EQ(bytes[46], 0xFE);  // -2 little-endian
    EXPECT_EQ(bytes[47], 0xFF);
}

TEST(PocsagWav, NrzLengthAndLevelsFollowTheBaud) {
    const std::vector<bool> bits{true, false, true, true};
    for (int baud : {512, 1200, 2400}) {
        const auto s = nrz_samples(bits, baud, 22050);
        // For example, 4 bits at 512 baud give 4 × 22050 / 512 = 172.27 samples, rounded up to
        // 173.
        EXPECT_EQ(s.size(), static_cast<std::size_t>(std::ceil(4.0 * 22050 / baud))) << baud;
        // A 1 bit is the negative level. The sample 1.5 bit times in falls in the 0 bit, so it is
        // positive.
        EXPECT_LT(s.front(), 0);
        EXPECT_GT(s[static_cast<std::size_t>(1.5 * 22050 / baud)], 0);
        EXPECT_LT(s.back(), 0);
    }
}

TEST(PocsagIq, FrequencyIsTheDeviationForEachBit) {
    const std::vector<bool> bits{true, false};
    const int rate = 240000;
    const auto iq = fm_iq_cs8(bits, 1200, rate);
    ASSERT_EQ(iq.size(), 2u * 400u);
    auto freq_at = [&](std::size_t n) {
        const double a = std::atan2(iq[2 * n + 1], iq[2 * n]);
        const double b = std::atan2(iq[2 * n + 3], iq[2 * n + 2]);
        // The phase step between consecutive samples, wrapped into ±π and scaled to hertz.
        return std::remainder(b - a, 2 * std::numbers::pi) * rate / (2 * std::numbers::pi);
    };
    // Sample 100 lies inside the 1 bit and sample 300 inside the 0 bit; each must be within 200 Hz
    // of the deviation.
    EXPECT_NEAR(freq_at(100), -kDeviationHz, 200.0);
    EXPECT_NEAR(freq_at(300), kDeviationHz, 200.0);
}

}  // namespace
}  // namespace pagerprog::pocsag
