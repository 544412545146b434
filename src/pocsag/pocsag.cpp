/*
 * Builds POCSAG codewords and lays them out for sending. Each 21-bit data word gets 10 check bits
 * from division by the generator, plus an even parity bit. encode_batches puts the address
 * codeword, the message codewords and a closing idle codeword into sync-led batches, starting at
 * the slot the capcode picks. transmission_bits puts the preamble first and sends each codeword
 * most significant bit first.
 */
#include "pocsag/pocsag.h"

#include <bit>
#include <stdexcept>

namespace pagerprog::pocsag {

namespace {

constexpr std::uint32_t kGenerator = 0x769;  // x^10+x^9+x^8+x^6+x^5+x^3+1

// The remainder of the 31-bit word (check bits zero) divided by the generator.
std::uint32_t bch_remainder(std::uint32_t word31) {
    // Division over GF(2): each set bit from 30 down to 10 is cleared by XORing the generator
    // shifted under it, which leaves the 10-bit remainder.
    for (int bit = 30; bit >= 10; --bit) {
        if (word31 & (1u << bit))
            word31 ^= kGenerator << (bit - 10);
    }
    return word31 & 0x3FF;
}

}  // namespace

std::uint32_t make_codeword(std::uint32_t data21) {
    const std::uint32_t shifted = (data21 & 0x1FFFFF) << 10;
    const std::uint32_t word31 = shifted | bch_remainder(shifted);
    // The 31-bit word moves up one bit so bit 0 can hold the parity bit, which makes the count of
    // ones even.
    const std::uint32_t codeword = word31 << 1;
    return codeword | static_cast<std::uint32_t>(std::popcount(codeword) & 1);
}

bool codeword_valid(std::uint32_t codeword) {
    if (std::popcount(codeword) % 2 != 0)
        return false;
    // Shifting right drops the parity bit; a valid word divides evenly, with remainder zero.
    return bch_remainder(codeword >> 1) == 0;
}

std::optional<std::uint8_t> numeric_code(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    switch (c) {
        case 'U':
            return 0xB;
        case ' ':
            return 0xC;
        case '-':
            return 0xD;
        case ']':
            return 0xE;
        case '[':
            return 0xF;
        default:
            return std::nullopt;
    }
}

std::optional<char> first_bad_character(std::string_view message) {
    for (char c : message) {
        if (!numeric_code(c))
            return c;
    }
    return std::nullopt;
}

namespace {

// The 4-bit code with its bit order reversed: characters are sent least significant bit
// first.
std::uint32_t reversed_nibble(std::uint8_t code) {
    return ((code & 1u) << 3) | ((code & 2u) << 1) | ((code & 4u) >> 1) | ((code & 8u) >> 3);
}

std::vector<std::uint32_t> message_codewords(std::string_view message) {
    std::vector<std::uint32_t> words;
    // Each codeword holds five 4-bit characters below the message flag, and a short last group is
    // padded with 0xC. For example, "123" gives one codeword holding 1, 2, 3 and two pads. The
    // dereference always has a value because encode_batches checks the characters first.
    for (std::size_t at = 0; at < message.size(); at += 5) {
        std::uint32_t data = 1u << 20;  // message flag
        for (std::size_t i = 0; i < 5; ++i) {
            const std::uint8_t code =
                at + i < message.size() ? *numeric_code(message[at + i]) : std::uint8_t{0xC};
            data |= reversed_nibble(code) << (16 - 4 * i);
        }
        words.push_back(make_codeword(data));
    }
    return words;
}

}  // namespace

std::vector<std::uint32_t> encode_batches(const Page& page) {
    if (page.capcode > kMaxCapcode)
        throw std::invalid_argument("capcode over 2097151");
    if (page.function < 0 || page.function > 3)
        throw std::invalid_argument("function not 0-3");
    if (first_bad_character(page.message))
        throw std::invalid_argument("character outside the numeric set");

    std::vector<std::uint32_t> payload;
    // The low three capcode bits are dropped here because they choose the frame instead. For
    // example, capcode 13 with function 2 gives (1 << 2) | 2 = 6.
    const std::uint32_t address =
        ((page.capcode >> 3) << 2) | static_cast<std::uint32_t>(page.function);
    payload.push_back(make_codeword(address));
    for (std::uint32_t w : message_codewords(page.message))
        payload.push_back(w);
    // An idle codeword always follows the message: receivers take it as the message's end.
    payload.push_back(kIdleCodeword);

    std::vector<std::uint32_t> out;
    std::size_t slot = 0;  // codeword slot within the current batch's frames, 0..15
    std::size_t next = 0;
    // A frame is two slots, so capcode 13 starts at slot 10 of the first batch.
    const std::size_t start = 2 * (page.capcode % 8);
    bool started = false;
    // The loop stops only when the payload is used up and the batch is full, so the output is
    // whole batches of 17 codewords.
    while (next < payload.size() || slot != 0) {
        if (slot == 0)
            out.push_back(kSyncCodeword);
        if (!started && slot == start)
            started = true;
        // Slots before the start, and after the payload runs out, get idle codewords.
        if (started && next < payload.size())
            out.push_back(payload[next++]);
        else
            out.push_back(kIdleCodeword);
        slot = (slot + 1) % (2 * kFramesPerBatch);
    }
    return out;
}

std::vector<bool> transmission_bits(const Page& page) {
    std::vector<bool> bits;
    for (int i = 0; i < kPreambleBits; ++i)
        bits.push_back(i % 2 == 0);
    for (std::uint32_t w : encode_batches(page)) {
        for (int b = 31; b >= 0; --b)
            bits.push_back((w >> b) & 1u);
    }
    return bits;
}

}  // namespace pagerprog::pocsag
