/*
 * Converts between the logo box text and twelve 4-bit codes from kLogoAddress. trans maps a code
 * to its shown character, and trans1 maps a typed character to its code. encode_logo checks the
 * whole text and collects its codes before put_nibble writes all twelve positions. read_logo
 * decodes every position with trans.
 */
#include "codecs/logo.h"

#include <vector>

#include "codecs/box_text.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

// Position p (1-based) of the logo: its byte and whether it is the high nibble.
std::size_t logo_byte(int p) {
    // (p - 1) / 2 pairs the positions: 1 and 2 go to 0x2A, and 11 and 12 go to 0x2F.
    return static_cast<std::size_t>(kLogoAddress + (p - 1) / 2);
}

void put_nibble(PagerImage& image, int p, std::uint8_t code) {
    auto& byte = image[logo_byte(p)];
    // Odd positions take the high nibble; trans1 codes are at most 15, so the shift fits the byte.
    if (p % 2 == 1) {
        byte = static_cast<std::uint8_t>((byte & 0x0F) | (code << 4));
    } else {
        byte = static_cast<std::uint8_t>((byte & 0xF0) | code);
    }
}

}  // namespace

char trans(std::uint8_t code) {
    // The mask keeps the index inside the 16-entry table whatever byte is passed.
    return kLogoCharacters[code & 0x0F];
}

int trans1(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    switch (c) {
        case 'U':
            return 11;
        case ' ':
            // Space is stored as 12, so code 10 only comes from an image, never from typing.
            return kLogoSpace;
        case '-':
            return 13;
        case ']':
            return 14;
        case '[':
            return 15;
        default:
            return -1;
    }
}

EditResult encode_logo(PagerImage& image, std::string_view text) {
    if (text_length(text) > static_cast<std::size_t>(kLogoLength)) {
        return EditResult::refuse(msg::kLogoTooLong, false);
    }
    // Every accepted character is one byte, so a valid text has at most 12 bytes.
    std::vector<std::uint8_t> codes;
    for (char c : text) {
        const int code = trans1(c);
        if (code < 0) {
            return EditResult::refuse(msg::kLogoInvalidChar, false);
        }
        codes.push_back(static_cast<std::uint8_t>(code));
    }
    for (int p = 1; p <= kLogoLength; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        // Positions past the text are filled with spaces: "12" stores codes 1 and 2, then ten 12s,
        // which is bytes 12 CC CC CC CC CC.
        put_nibble(image, p, i < codes.size() ? codes[i] : kLogoSpace);
    }
    return EditResult::store(false);
}

std::string read_logo(const PagerImage& image) {
    std::string text;
    for (int p = 1; p <= kLogoLength; ++p) {
        const std::uint8_t byte = image[logo_byte(p)];
        // For even p the whole byte is passed, and trans keeps only its low nibble.
        text.push_back(trans(p % 2 == 1 ? static_cast<std::uint8_t>(byte >> 4) : byte));
    }
    // Trailing positions holding code 10 or 12 both show as spaces and are removed here.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace pagerprog
