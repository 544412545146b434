// POCSAG paging transmissions: the codewords and bits a paging transmitter sends for one
// numeric page, and the baseband forms the transmitter takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog::pocsag {

inline constexpr std::uint32_t kSyncCodeword = 0x7CD215D8;
inline constexpr std::uint32_t kIdleCodeword = 0x7A89C197;
inline constexpr std::uint32_t kMaxCapcode = 2097151;  // 21 address bits
inline constexpr int kPreambleBits = 576;
inline constexpr int kFramesPerBatch = 8;
inline constexpr int kCodewordsPerBatch = 1 + 2 * kFramesPerBatch;

// The 31-bit word (21 data bits, 10 BCH check bits) made even parity: a full codeword.
// `data21` holds the 21 data bits in its low bits (the first sent is the highest).
std::uint32_t make_codeword(std::uint32_t data21);

// True when the codeword's BCH(31,21) check bits and its parity bit are right.
bool codeword_valid(std::uint32_t codeword);

// The 4-bit code of a character of the numeric set (0-9, space, U, -, [, ]), or none.
std::optional<std::uint8_t> numeric_code(char c);

// The first character of `message` outside the numeric set, if any.
std::optional<char> first_bad_character(std::string_view message);

struct Page {
    std::uint32_t capcode = 0;  // 0..kMaxCapcode
    int function = 0;           // 0..3
    std::string message;        // numeric set only; empty sends the address alone
};

// The codewords after the preamble: whole batches, each a sync codeword and eight frames.
// The address sits in frame (capcode mod 8), the message follows it across batches, and idle
// codewords fill the rest. Throws std::invalid_argument on a capcode, function or character
// out of range.
std::vector<std::uint32_t> encode_batches(const Page& page);

// The whole transmission as bits in sending order: the preamble of alternating 1/0 bits
// (starting with 1), then the batches.
std::vector<bool> transmission_bits(const Page& page);

}  // namespace pagerprog::pocsag
