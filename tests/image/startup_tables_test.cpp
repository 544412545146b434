/*
 * Checks the fixed tables the program starts from: chosen bytes of the startup pager image, the
 * USB frame byte sequences, the frequency limits read from each range entry's text, and how
 * detect_range picks a range from the marker byte at 0x3B and the leading digit at 0x30.
 */
#include <gtest/gtest.h>

#include <string>

#include "image/startup_tables.h"

namespace pagerprog {
namespace {

// Builds an expected frame as kMakerWord followed by the given tail bytes; the size checks below
// put kMakerWord at 10 bytes, so UsbReadRequest is 10 + 3 = 13.
std::vector<std::uint8_t> named(std::initializer_list<std::uint8_t> tail) {
    std::vector<std::uint8_t> v(kMakerWord.begin(), kMakerWord.end());
    v.insert(v.end(), tail);
    return v;
}

TEST(StartupImage, HoldsTheDocumentedBytes) {
    const auto& img = startup_image();
    EXPECT_EQ(img[0x08], 0x92);
    EXPECT_EQ(img[0x0C], 0x12);
    EXPECT_EQ(img[0x18], 0xAA);
    EXPECT_EQ(img[0x20], 0xB1);
    EXPECT_EQ(img[0x21], 0x0C);
    EXPECT_EQ(img[0x26], 0xD0);
    EXPECT_EQ(img[0x27], 0xDD);
    EXPECT_EQ(img[0x3B], 0x00);
    EXPECT_EQ(img[0x3F], 0x08);
    EXPECT_EQ(img[0x4B], 0x00);
}

TEST(UsbFrames, TablesAndSums) {
    const auto& t = usb_frame_tables();
    EXPECT_EQ(t.UsbReadRequest, named({0x41, 0x52, 0x03}));
    EXPECT_EQ(t.UsbWriteHeader, named({0x41, 0x53}));
    EXPECT_EQ(t.UsbWriteAck, named({0x41, 0x53, 0x01, 0x06, 0x00, 0x9B}));
    EXPECT_EQ(t.UsbProbeRequest, named({0x35, 0x52, 0x03, 0x00, 0x00, 0x00, 0x00, 0x8A}));
    EXPECT_EQ(t.UsbProbeReply, named({0x35, 0x52, 0x02}));
    EXPECT_EQ(t.UsbReadRequest.size(), 13u);
    EXPECT_EQ(t.UsbWriteHeader.size(), 12u);
    EXPECT_EQ(t.UsbWriteAck.size(), 16u);
    EXPECT_EQ(t.UsbProbeRequest.size(), 18u);
    EXPECT_EQ(t.UsbProbeReply.size(), 13u);
    // The leading maker word is plain ASCII text, so the frame's first 10 bytes compare equal to a
    // string.
    EXPECT_EQ(std::string(t.UsbProbeRequest.begin(), t.UsbProbeRequest.begin() + 10), "Kestrawnix");
}

TEST(FrequencyRanges, LimitsComeFromTheEntryText) {
    const std::pair<std::int32_t, std::int32_t> expected[] = {
        {92900000, 93200000}, {40000000, 49900000}, {27800000, 28600000},
        {13700000, 17500000}, {13000000, 18000000},
    };
    // expected is indexed in step with kFrequencyRanges, so its pairs must stay in the table's
    // order.
    for (std::size_t i = 0; i < kFrequencyRanges.size(); ++i) {
        EXPECT_EQ(range_limits(kFrequencyRanges[i].entry), expected[i]) << i;
    }
}

struct DetectCase {
    std::uint8_t marker;
    std::uint8_t digit;
    std::optional<int> position;
    std::optional<std::uint8_t> multiplier;
};

TEST(DetectRange, DecidesFromMarkerAndLeadingDigit) {
    // Marker 23 gives position 4 with no multiplier and hides the frequency modification, whatever
    // the digit; other markers (0 and 22 here) take the position from the digit, e.g. digit 4
    // gives position 1 with multiplier 3, while digits 3 and 0 match no range.
    const DetectCase cases[] = {
        {23, 9, 4, std::nullopt},
        {23, 1, 4, std::nullopt},
        {0, 1, 3, 2},
        {0, 2, 2, 3},
        {0, 4, 1, 3},
        {0, 9, 0, 5},
        {0, 3, std::nullopt, std::nullopt},
        {0, 0, std::nullopt, std::nullopt},
        {22, 4, 1, 3},
    };
    for (const auto& c : cases) {
        // Each case starts from an all-zero image, so only the two bytes under test can sway the
        // result.
        PagerImage img{};
        img[0x3B] = c.marker;
        img[0x30] = c.digit;
        const auto d = detect_range(img);
        EXPECT_EQ(d.position, c.position) << int(c.marker) << "/" << int(c.digit);
        EXPECT_EQ(d.multiplier, c.multiplier) << int(c.marker) << "/" << int(c.digit);
        EXPECT_EQ(d.show_frequency_modification, c.marker != 23);
    }
}

}  // namespace
}  // namespace pagerprog
