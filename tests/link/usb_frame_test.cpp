/*
 * Checks the bytes of USB frames. Each frame holds a ten-byte name, two command bytes, and a
 * length byte counting the bytes up to the sum. The address follows, then the payload, then a
 * two-byte sum, high byte first, of every byte after the name. The file also checks
 * usb_frame_sum_ok against frames that are changed, short or empty.
 */
#include "link/usb_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/startup_tables.h"
#include "usb_rig.h"

namespace pagerprog {
namespace {

// Puts the ten-byte name every frame starts with in front of the given bytes.
std::vector<std::uint8_t> named(std::vector<std::uint8_t> tail) {
    std::vector<std::uint8_t> frame{'K', 'e', 's', 't', 'r', 'a', 'w', 'n', 'i', 'x'};
    frame.insert(frame.end(), tail.begin(), tail.end());
    return frame;
}

TEST(UsbFrame, ReadRequestForTheImage) {
    // 76 is 0x4C. The sum is 0x41 + 0x52 + 0x03 + 0x4C = 0x00E2, and the length byte 3 counts two
    // address bytes and one count byte.
    EXPECT_EQ(usb_read_request(0, 76), named({0x41, 0x52, 0x03, 0x00, 0x00, 0x4C, 0x00, 0xE2}));
}

// 300 is 0x012C, sent as 0x01 then 0x2C; 128 is 0x80.
TEST(UsbFrame, ReadRequestCarriesAByteAddressHighByteFirst) {
    // 0x41 + 0x52 + 0x03 + 0x01 + 0x2C + 0x80 = 0x0143
    EXPECT_EQ(usb_read_request(300, 128), named({0x41, 0x52, 0x03, 0x01, 0x2C, 0x80, 0x01, 0x43}));
}

TEST(UsbFrame, WriteRequestOfTheImage) {
    const PagerImage image = testing::patterned_image();
    const std::vector<std::uint8_t> frame = usb_write_request(image, 0);
    // 93 = 10 for the name + 2 command + 1 length + 2 address + 76 image + 2 sum.
    ASSERT_EQ(frame.size(), 93u);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin(), frame.begin() + 12),
              usb_frame_tables().UsbWriteHeader);
    // Length byte 0x4E = 78, the 76 image bytes plus the two address bytes.
    EXPECT_EQ(frame[12], 0x4E);
    EXPECT_EQ(frame[13], 0x00);
    EXPECT_EQ(frame[14], 0x00);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), frame.begin() + 15));
    unsigned sum = 0;
    // The sum runs from index 10, just after the name, to index 90, the last image byte.
    for (std::size_t i = 10; i <= 90; ++i) {
        sum += frame[i];
    }
    EXPECT_EQ(frame[91], (sum >> 8) & 0xFF);
    EXPECT_EQ(frame[92], sum & 0xFF);
}

TEST(UsbFrame, WriteRequestCarriesAWordAddress) {
    const std::vector<std::uint8_t> data{0x11, 0x22};
    // The sum is 0x41 + 0x53 + 0x04 + 0x01 + 0x01 + 0x11 + 0x22 = 0x00CD.
    const std::vector<std::uint8_t> frame = usb_write_request(data, 0x0202);
    // 0x0202 \ 2 = 0x0101
    EXPECT_EQ(frame, named({0x41, 0x53, 0x04, 0x01, 0x01, 0x11, 0x22, 0x00, 0xCD}));
}

TEST(UsbFrame, SumCheck) {
    struct Case {
        std::string what;
        std::vector<std::uint8_t> frame;
        bool ok;
    };
    const std::vector<std::uint8_t> ack = usb_frame_tables().UsbWriteAck;
    std::vector<std::uint8_t> bad_payload = ack;
    // Changing one summed byte breaks the sum.
    bad_payload[13] = 0x07;
    std::vector<std::uint8_t> bad_name = ack;
    bad_name[0] = 'X';  // the name is not summed
    const std::vector<Case> cases{
        {"acknowledgement", ack, true},
        {"identify request", usb_frame_tables().UsbProbeRequest, true},
        {"changed payload", bad_payload, false},
        {"changed name", bad_name, true},
        {"too short", std::vector<std::uint8_t>(ack.begin(), ack.begin() + 14), false},
        {"empty", {}, false},
    };
    // A 14-byte frame and an empty one fail whatever their bytes.
    for (const auto& c : cases) {
        EXPECT_EQ(usb_frame_sum_ok(c.frame), c.ok) << c.what;
    }
}

TEST(UsbFrame, SumCarriesIntoTheHighByte) {
    // 0x41 + 0x53 + 0x82 + 128 x 0xFF = 0x8096: the high byte of the sum is used.
    const std::vector<std::uint8_t> data(128, 0xFF);
    const std::vector<std::uint8_t> frame = usb_write_request(data, 0);
    // 145 = 10 + 2 + 1 + 2 + 128 + 2, and the length byte is 0x82 = 130.
    ASSERT_EQ(frame.size(), 145u);
    EXPECT_EQ(frame[143], 0x80);
    EXPECT_EQ(frame[144], 0x96);
    EXPECT_TRUE(usb_frame_sum_ok(frame));
}

}  // namespace
}  // namespace pagerprog
