// Frames of the USB programmer board, in both directions:
//   offset 0      the maker word "Kestrawnix" (10 bytes)
//   offset 10     command, two letters: "5R" identify, "AR" read, "AS" write
//   offset 12     payload length L
//   offset 13     L payload bytes
//   offset 13 + L the 16-bit sum of the bytes at offsets 10 to 12 + L, high byte first
// The maker word does not enter the sum. The fixed parts come from usb_frame_tables().
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pagerprog {

inline constexpr std::size_t kUsbNameLength = 10;
inline constexpr std::size_t kUsbSumStart = 10;       // the command, first byte the sum covers
inline constexpr std::size_t kUsbLengthOffset = 12;   // the payload length L
inline constexpr std::size_t kUsbPayloadOffset = 13;  // the first payload byte
inline constexpr std::size_t kUsbFrameOverhead = 15;  // name, command, length, sum
inline constexpr std::size_t kUsbRequestLength = 18;  // identify and read requests
inline constexpr std::size_t kUsbProbeReplyLength = 17;
inline constexpr std::size_t kUsbWriteAckLength = 16;
inline constexpr std::uint8_t kUsbNameFirstByte = 'K';

// Transfers go in blocks of at most this many bytes; every caller passes 128.
inline constexpr int kUsbBlockSize = 128;
// The largest block a frame can carry: a write's length byte holds n + 2.
inline constexpr int kUsbMaxBlock = 253;

// The read request for `count` bytes from byte address `first`: the read header, the
// address high and low, the count and the sum (18 bytes).
std::vector<std::uint8_t> usb_read_request(int first, int count);

// The write request for `data` placed at byte address `first`: the write header, the
// length data.size() + 2, the word address first \ 2 high and low, the data and the sum
// (data.size() + 17 bytes).
std::vector<std::uint8_t> usb_write_request(std::span<const std::uint8_t> data, int first);

// Appends the sum of frame[10..] to `frame`, high byte first.
void append_usb_sum(std::vector<std::uint8_t>& frame);

// True when the last two bytes of `frame` hold the sum of its bytes from offset 10 up to
// the one before them. A frame shorter than 15 bytes is never correct.
bool usb_frame_sum_ok(std::span<const std::uint8_t> frame);

}  // namespace pagerprog
