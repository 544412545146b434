// The parallel-port programmer's wire protocol as the host drives it: addresses, pins,
// the four data-register values and the fixed signal sequences.
#pragma once

#include <array>
#include <cstdint>

namespace pagerprog::lpt {

// Candidate data-register addresses, in probing order: 0x378, 0x278, 0x3BC.
inline constexpr std::array<std::uint16_t, 3> kBases{888, 632, 956};
// The status register sits one above the data register; the control register
// (two above) is never touched.
inline constexpr std::uint16_t kStatusOffset = 1;

// Data register: D0 is the clock, D1 the data line (driven low to send a 1 bit),
// D2 to D7 always high.
inline constexpr std::uint8_t kD0 = 0x01;
inline constexpr std::uint8_t kD1 = 0x02;
// Status register bit 3 is the board's DI line, inverted: it reads 0 when DI = 1.
inline constexpr std::uint8_t kStatusDi = 0x08;

// The only four values written after detection.
inline constexpr std::uint8_t kIdle = 252;           // D1 low, D0 low (also "clock low, 1 bit")
inline constexpr std::uint8_t kClockLowOne = 252;    // D1 low, D0 low
inline constexpr std::uint8_t kClockHighOne = 253;   // D1 low, D0 high
inline constexpr std::uint8_t kClockLowZero = 254;   // D1 high, D0 low
inline constexpr std::uint8_t kClockHighZero = 255;  // D1 high, D0 high

// Command codes, each value followed by one step delay.
inline constexpr std::array<std::uint8_t, 7> kWriteCommand{255, 254, 255, 254, 253, 252, 253};
inline constexpr std::array<std::uint8_t, 7> kReadCommand{253, 252, 253, 252, 255, 254, 255};
// Closing sequences, sent after their own start handshake.
inline constexpr std::array<std::uint8_t, 10> kSuccessSequence{253, 252, 253, 255, 254,
                                                               255, 253, 252, 253, 252};
inline constexpr std::array<std::uint8_t, 10> kResetSequence{255, 254, 255, 255, 254,
                                                             255, 255, 254, 255, 252};

// Timing.
inline constexpr std::uint32_t kProbeWaitMs = 50;     // each of the probe's two waits
inline constexpr std::uint32_t kDiTimeoutMs = 3000;   // a DI wait gives up after this
inline constexpr std::uint32_t kCalibrationMs = 200;  // caltime's measuring time
inline constexpr std::int64_t kStepTenthsOfMs = 6;    // a step delay lasts more than 0.6 ms
inline constexpr std::uint32_t kClaimWaitMs = 2000;   // how long a busy port is waited for
inline constexpr std::uint32_t kClaimRetryMs = 10;    // between two attempts to take it

// Frame limits: the header carries the start word and the word count in one byte each.
inline constexpr int kMaxHeaderWord = 255;

}  // namespace pagerprog::lpt
