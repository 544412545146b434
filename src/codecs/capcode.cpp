/*
 * Reads, formats and stores the four 21-bit capcodes. encode_capcode checks box text with
 * numeric_value and then stores through store_capcode, which keeps each slot's enable bit.
 */
#include "codecs/capcode.h"

#include <cstdio>

#include "codecs/numeric.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

std::size_t at(int index, int offset) {
    return static_cast<std::size_t>(capcode_address(index) + offset);
}

}  // namespace

std::uint32_t capcode_value(const PagerImage& image, int index) {
    if (!capcode_index_valid(index)) {
        return 0;
    }
    // Bit 7 is masked off, so the first byte supplies the bits from 16 up: 01 02 03 reads 66051.
    return (static_cast<std::uint32_t>(image[at(index, 0)] & 0x7F) << 16) |
           (static_cast<std::uint32_t>(image[at(index, 1)]) << 8) | image[at(index, 2)];
}

std::string capcode_text(std::uint32_t value) {
    char buffer[16];
    // The * width takes kCapcodeDigits and the 0 flag pads with zeros, so 1234 becomes "0001234",
    // while an eight-digit value prints in full.
    std::snprintf(buffer, sizeof buffer, "%0*lu", kCapcodeDigits,
                  static_cast<unsigned long>(value));
    return buffer;
}

std::array<std::string, kCapcodeCount> read_capcode(const PagerImage& image) {
    std::array<std::string, kCapcodeCount> texts;
    for (int i = 0; i < kCapcodeCount; ++i) {
        texts[static_cast<std::size_t>(i)] = capcode_text(capcode_value(image, i));
    }
    return texts;
}

bool store_capcode(PagerImage& image, int index, std::uint32_t value) {
    if (!capcode_index_valid(index) || value > kCapcodeMax) {
        return false;
    }
    auto& first = image[at(index, 0)];
    // Since value is at most 2097151, value >> 16 is at most 0x1F, so bits 5 and 6 of the first
    // byte end up 0.
    first = static_cast<std::uint8_t>((first & kCapcodeEnableMask) | ((value >> 16) & 0xFF));
    image[at(index, 1)] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    image[at(index, 2)] = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

EditResult encode_capcode(PagerImage& image, int index, std::string_view text) {
    if (!capcode_index_valid(index) || text.empty()) {
        return EditResult::nothing();
    }
    const auto value = numeric_value(text);
    if (!value) {
        return EditResult::refuse(msg::kCapcodeNumeric, true);
    }
    // The range test uses the unrounded number, so "2097151.4" passes and rounds to 2097151, while
    // "-0.5" is refused before rounding.
    if (*value < 0 || *value > kCapcodeMax) {
        return EditResult::refuse(msg::kCapcodeRange, true);
    }
    // 0 <= value <= 2097151, so the rounded value stays in range.
    store_capcode(image, index, static_cast<std::uint32_t>(round_half_even(*value)));
    return EditResult::store(true);
}

}  // namespace pagerprog
