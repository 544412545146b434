/*
 * Stores the lock code as four nibbles from kLockAddress and reads it back. encode_lock_code
 * checks the whole text before writing anything, then writes every position through put_position.
 * read_lock1 reads each position through get_position and skips those that hold kLockNoDigit.
 */
#include "codecs/lock_code.h"

#include "codecs/box_text.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

// Position p (0-based): byte 0x18 + p / 2, high nibble for even p.
std::uint8_t get_position(const PagerImage& image, int p) {
    // p / 2 picks the byte: positions 0 and 1 are in 0x18, positions 2 and 3 are in 0x19.
    const std::uint8_t byte = image[static_cast<std::size_t>(kLockAddress + p / 2)];
    return p % 2 == 0 ? static_cast<std::uint8_t>(byte >> 4) : (byte & 0x0F);
}

void put_position(PagerImage& image, int p, std::uint8_t value) {
    auto& byte = image[static_cast<std::size_t>(kLockAddress + p / 2)];
    if (p % 2 == 0) {
        // Keeps the low nibble and replaces the high one; values written here are at most 10, so
        // the shifted value fits the byte.
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (value << 4));
    } else {
        byte = static_cast<std::uint8_t>((byte & 0xF0) | value);
    }
}

}  // namespace

EditResult encode_lock_code(PagerImage& image, std::string_view text) {
    // The length is checked before any character, so "12345x" gets the too-long message rather
    // than the digit message.
    if (text_length(text) > static_cast<std::size_t>(kLockDigits)) {
        return EditResult::refuse(msg::kLockTooLong, false);
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return EditResult::refuse(msg::kLockDigit, false);
        }
    }
    // All characters are ASCII digits here, so the text has at most four bytes.
    for (int p = 0; p < kLockDigits; ++p) {
        const auto i = static_cast<std::size_t>(p);
        // Positions past the typed digits get kLockNoDigit: "7" stores 7, 10, 10, 10, which is
        // bytes 7A AA.
        put_position(image, p,
                     i < text.size() ? static_cast<std::uint8_t>(text[i] - '0') : kLockNoDigit);
    }
    return EditResult::store(false);
}

std::string read_lock1(const PagerImage& image) {
    std::string text;
    for (int p = 0; p < kLockDigits; ++p) {
        const std::uint8_t value = get_position(image, p);
        if (value != kLockNoDigit) {
            // Any other nibble is printed in decimal, so a loaded value from 11 to 15 shows as two
            // characters.
            text += std::to_string(value);
        }
    }
    return text;
}

}  // namespace pagerprog
