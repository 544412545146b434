/*
 * Converts the two call-code bytes at 0x26 and 0x27 to and from two-digit hexadecimal box text.
 * Entries that are too long or not hexadecimal are refused and leave the image unchanged.
 */
#include "codecs/call_code.h"

#include "codecs/box_text.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

EditResult encode_call_code(PagerImage& image, int index, std::string_view text) {
    if (index < 0 || index >= kCallCodeCount || text.empty()) {
        return EditResult::nothing();
    }
    // Length is counted in characters, so a two-byte UTF-8 character passes this test but then
    // fails the digit test below.
    if (text_length(text) > static_cast<std::size_t>(kCallCodeDigits)) {
        return EditResult::refuse(msg::kCallCodeTooLong, false);
    }
    unsigned value = 0;
    for (char c : text) {
        const int d = hex_digit(c);
        if (d < 0) {
            return EditResult::refuse(msg::kCallCodeHex, false);
        }
        // At most two hex digits reach this point, so value stays within 0 to 255: "d0" gives
        // 13*16 = 208, which is stored as 0xD0.
        value = value * 16 + static_cast<unsigned>(d);
    }
    image[static_cast<std::size_t>(kCallCodeAddress + index)] = static_cast<std::uint8_t>(value);
    return EditResult::store(false);
}

std::string call_code_text(std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // The high nibble comes first: 0x05 gives '0' then '5'.
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::array<std::string, kCallCodeCount> READ_CONTROL(const PagerImage& image) {
    std::array<std::string, kCallCodeCount> texts;
    for (int i = 0; i < kCallCodeCount; ++i) {
        texts[static_cast<std::size_t>(i)] =
            call_code_text(image[static_cast<std::size_t>(kCallCodeAddress + i)]);
    }
    return texts;
}

}  // namespace pagerprog
