// pagerctl page: the test page for the image's capcode and baud rate, decoded by
// multimon-ng, a receiver we did not write.
#include <cmath>
#include <numbers>

#include "../pocsag/multimon.h"
#include "cli_fixture.h"

namespace pagerprog::test {
namespace {

using pocsag::testing::Decoded;
using pocsag::testing::multimon_available;
using pocsag::testing::multimon_decode;

// Tests that build a pager table with pagerctl set, make a page from it, and decode the output
// with multimon-ng.
class PageTest : public CliTest {
  protected:
    // A table whose first capcode is off and whose second is `capcode`, enabled, at `baud`.
    void make_pager(const std::string& capcode, const std::string& baud) {
        // Slot 1 holds 0000009 switched off, so a default page must pass over it to the second
        // slot, which is enabled.
        make_table("p.tbl");
        const PagerctlRun r =
            run({"set", "p.tbl", "txtAddr(0)=0000009", "chkCtl(10)=false", "txtAddr(1)=" + capcode,
                 "chkCtl(11)=true", "cboBaud=" + baud, "txtFreq=15312500"});
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // The 16-bit samples of the WAV file, its 44-byte header left off.
    std::vector<std::int16_t> wav_samples(const std::string& name) {
        // Samples are 16-bit little-endian, low byte first. The i + 1 test drops a lone last byte.
        const Bytes bytes = bytes_of(path(name));
        std::vector<std::int16_t> out;
        for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
            out.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
        return out;
    }

    // The cs8 file FM-demodulated (phase step per sample) and brought to 22050 Hz by
    // averaging the steps over each output sample.
    std::vector<std::int16_t> demodulated(const std::string& name, int rate) {
        const Bytes bytes = bytes_of(path(name));
        std::vector<double> freq;
        double last = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const double phase = std::atan2(static_cast<std::int8_t>(bytes[i + 1]),
                                            static_cast<std::int8_t>(bytes[i]));
            // The first sample has no step before it.
            if (i > 0)
                freq.push_back(std::remainder(phase - last, 2 * std::numbers::pi));
            last = phase;
        }
        std::vector<std::int16_t> out;
        // Input steps per output sample: 240000 / 22050 is about 10.88.
        const double per_out = static_cast<double>(rate) / 22050.0;
        // The phase step of a 4500 Hz offset. Dividing by it maps that offset to 16000 in the
        // output.
        const double full_scale = 2 * std::numbers::pi * 4500.0 / rate;
        // Each window ends before freq does, so every index read is in range.
        for (double at = 0; at + per_out < static_cast<double>(freq.size()); at += per_out) {
            double sum = 0;
            int n = 0;
            for (auto k = static_cast<std::size_t>(at); k < static_cast<std::size_t>(at + per_out);
                 ++k, ++n)
                sum += freq[k];
            out.push_back(static_cast<std::int16_t>(std::lround(16000.0 * sum / n / full_scale)));
        }
        return out;
    }
};

// At each of the three baud entries, the page goes to the first enabled capcode, 1234563 in slot
// 2, with function 0. multimon-ng must hear exactly one page, at that rate.
TEST_F(PageTest, DefaultPageIsTheFirstEnabledCapcodeAtTheImagesBaud) {
    if (!multimon_available())
        GTEST_SKIP() << "multimon-ng is not installed";
    const struct {
        std::string baud_entry;
        int baud;
    } bauds[] = {{"512 bps", 512}, {"1200 bps", 1200}, {"2400 bps", 2400}};
    for (const auto& b : bauds) {
        make_pager("1234563", b.baud_entry);
        const PagerctlRun r = run({"page", "p.tbl", "--message", "0123-456", "--audio", "a.wav"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("capcode 1234563, function 0"), std::string::npos) << r.out;
        const std::vector<Decoded> got = multimon_decode(wav_samples("a.wav"));
        ASSERT_EQ(got.size(), 1u) << b.baud;
        EXPECT_EQ(got[0].baud, b.baud);
        EXPECT_EQ(got[0].address, 1234563u);
        EXPECT_EQ(got[0].function, 0);
        // Decoded messages carry trailing spaces, and the comparison keeps them.
        EXPECT_EQ(got[0].message, "0123-456  ");
    }
}

TEST_F(PageTest, CapcodeByNumberOrSlotAndFunction) {
    if (!multimon_available())
        GTEST_SKIP() << "multimon-ng is not installed";
    make_pager("0000010", "1200 bps");
    // "1" and "2" name slots, counting from 1: slot 1 holds 9 and slot 2 holds 10. "8", "0",
    // 2097151 and the zero-padded 0000003 reach the decoder as those capcodes.
    const struct {
        std::string capcode;
        std::uint32_t address;
    } cases[] = {{"2", 10}, {"1", 9}, {"8", 8}, {"0", 0}, {"2097151", 2097151}, {"0000003", 3}};
    for (const auto& c : cases) {
        const PagerctlRun r = run({"page", "p.tbl", "--capcode", c.capcode, "--function", "2",
                                   "--message", "[U]", "--audio", "a.wav"});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<Decoded> got = multimon_decode(wav_samples("a.wav"));
        ASSERT_EQ(got.size(), 1u) << c.capcode;
        EXPECT_EQ(got[0].address, c.address) << c.capcode;
        EXPECT_EQ(got[0].function, 2);
        EXPECT_EQ(got[0].message, "[U]  ");
    }
}

TEST_F(PageTest, DefaultMessageIsTheTime) {
    if (!multimon_available())
        GTEST_SKIP() << "multimon-ng is not installed";
    make_pager("0000100", "2400 bps");
    const PagerctlRun r = run({"page", "p.tbl", "--audio", "a.wav"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Decoded> got = multimon_decode(wav_samples("a.wav"));
    ASSERT_EQ(got.size(), 1u);
    // Without --message, the page carries the time as four digits, hours then minutes, followed by
    // a space: five characters.
    ASSERT_EQ(got[0].message.size(), 5u);
    EXPECT_EQ(got[0].message[4], ' ');
    const int hh = std::stoi(got[0].message.substr(0, 2));
    const int mm = std::stoi(got[0].message.substr(2, 2));
    EXPECT_TRUE(hh >= 0 && hh < 24 && mm >= 0 && mm < 60) << got[0].message;
}

// --iq writes signed 8-bit I/Q samples at the given rate next to the audio. The test
// FM-demodulates them itself, and multimon-ng must find the same page in them.
TEST_F(PageTest, IqIsFmThatDecodesAndTellsTheFrequency) {
    if (!multimon_available())
        GTEST_SKIP() << "multimon-ng is not installed";
    make_pager("0054321", "1200 bps");
    // A low and a high rate: about 10.9 and 46.4 input samples to each output sample.
    for (int rate : {240000, 1024000}) {
        const PagerctlRun r =
            run({"page", "p.tbl", "--message", "999", "--audio", "a.wav", "--iq", "a.cs8",
                 "--sample-rate", std::to_string(rate), "--function", "1"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("153.125000 MHz (153125000 Hz)"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("sample rate " + std::to_string(rate) + " Hz"), std::string::npos);
        const std::vector<Decoded> got = multimon_decode(demodulated("a.cs8", rate));
        ASSERT_EQ(got.size(), 1u) << rate;
        EXPECT_EQ(got[0].baud, 1200);
        EXPECT_EQ(got[0].address, 54321u);
        EXPECT_EQ(got[0].function, 1);
        EXPECT_EQ(got[0].message, "999  ");
    }
}

// Each refused page exits 2 with a reason, prints nothing on standard output and never creates
// x.wav.
TEST_F(PageTest, RefusalsWriteNothing) {
    make_pager("0000016", "512 bps");
    PagerImage no_baud = fresh_image();
    no_baud[0x1F] = 0x0C;  // baud code 0: no entry
    make_table("nobaud.tbl", no_baud);
    PagerImage too_high = fresh_image();
    // Writing 0xFFFFFF sets byte 8 to 0xFF whatever its top bit was, and bytes 9 and 10 to 0xFF.
    set_capcode_bytes(too_high, 0, 0xFFFFFF);  // shows 8388607
    make_table("high.tbl", too_high);
    // --capcode 1 picks slot 1 of high.tbl, so a capcode read from the image is range-checked like
    // a typed one.
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"page", "p.tbl", "--message", "12A", "--audio", "x.wav"}, "\"A\" is not one of them"},
        {{"page", "p.tbl", "--capcode", "2097152", "--audio", "x.wav"}, "over 2097151"},
        {{"page", "high.tbl", "--capcode", "1", "--audio", "x.wav"}, "8388607 is over 2097151"},
        {{"page", "p.tbl", "--function", "4", "--audio", "x.wav"}, "--function takes"},
        {{"page", "p.tbl", "--baud", "600", "--audio", "x.wav"}, "--baud takes"},
        {{"page", "nobaud.tbl", "--capcode", "8", "--audio", "x.wav"}, "baud code 0"},
        {{"page", "p.tbl"}, "--audio"},
        {{"page", "p.tbl", "--audio", "x.wav", "--iq", "x.cs8"}, "go together"},
    };
    for (const auto& c : cases) {
        const PagerctlRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_FALSE(fs::exists(path("x.wav"))) << c.says;
    }
    // With --baud the image without one pages.
    const PagerctlRun r =
        run({"page", "nobaud.tbl", "--capcode", "8", "--baud", "512", "--audio", "x.wav"});
    // --baud gives the rate that the image lacks, and the output names it.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("512 bps"), std::string::npos);
}

}  // namespace
}  // namespace pagerprog::test
