/*
 * Builds read and write request frames from the fixed headers of usb_frame_tables() and appends or
 * checks the trailing 16-bit sum. The sum covers everything from the command at offset 10 up to
 * the byte before the sum.
 */
#include "link/usb_frame.h"

#include "image/startup_tables.h"

namespace pagerprog {

void append_usb_sum(std::vector<std::uint8_t>& frame) {
    // A frame no longer than the name has nothing to sum and gets 00 00.
    const std::uint16_t sum =
        frame.size() > kUsbSumStart
            ? usb_frame_sum(frame.data() + kUsbSumStart, frame.size() - kUsbSumStart)
            : 0;
    frame.push_back(static_cast<std::uint8_t>(sum >> 8));
    frame.push_back(static_cast<std::uint8_t>(sum & 0xFF));
}

std::vector<std::uint8_t> usb_read_request(int first, int count) {
    std::vector<std::uint8_t> frame = usb_frame_tables().UsbReadRequest;
    // Example: first 300 and count 128 give 01 2C 80 before the sum.
    frame.push_back(static_cast<std::uint8_t>((first / 256) & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(first & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(count & 0xFF));
    append_usb_sum(frame);
    return frame;
}

std::vector<std::uint8_t> usb_write_request(std::span<const std::uint8_t> data, int first) {
    std::vector<std::uint8_t> frame = usb_frame_tables().UsbWriteHeader;
    // Byte address 256 becomes word 128, sent as 00 80.
    const int word = first / 2;
    frame.reserve(data.size() + 17);
    // The length also counts the two word-address bytes: 128 data bytes give 130 (0x82).
    frame.push_back(static_cast<std::uint8_t>((data.size() + 2) & 0xFF));
    frame.push_back(static_cast<std::uint8_t>((word / 256) & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(word & 0xFF));
    frame.insert(frame.end(), data.begin(), data.end());
    append_usb_sum(frame);
    return frame;
}

bool usb_frame_sum_ok(std::span<const std::uint8_t> frame) {
    if (frame.size() < kUsbFrameOverhead) {
        return false;
    }
    // The last two bytes hold the sum, big-endian; for a 17-byte probe reply, offsets 10 to 14 are
    // summed.
    const std::size_t sum_at = frame.size() - 2;
    const std::uint16_t sum = usb_frame_sum(frame.data() + kUsbSumStart, sum_at - kUsbSumStart);
    return sum == static_cast<std::uint16_t>(frame[sum_at] * 256 + frame[sum_at + 1]);
}

}  // namespace pagerprog
