/*
 * Counts UTF-8 characters and upper-cases ASCII letters for the editor's text boxes.
 */
#include "codecs/box_text.h"

namespace pagerprog {

std::size_t text_length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t step = 1;
        // Lead bytes from 0xF5 up, 0x80 to 0xC1 and ASCII each count as one byte. 0xF0 to 0xF4
        // start four-byte sequences, 0xE0 to 0xEF three-byte ones, and 0xC2 to 0xDF two-byte ones.
        if (lead >= 0xF5) {
            step = 1;
        } else if (lead >= 0xF0) {
            step = 4;
        } else if (lead >= 0xE0) {
            step = 3;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            step = 2;
        }
        // Only whole, well-formed sequences are taken as one character.
        for (std::size_t k = 1; k < step; ++k) {
            // A short or broken sequence counts its lead byte alone: C3 A9 is one character, while
            // C3 41 is two.
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                step = 1;
                break;
            }
        }
        i += step;
        ++count;
    }
    return count;
}

char upper_case_key(char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    return c;
}

std::string upper_case_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = upper_case_key(c);
    }
    return out;
}

}  // namespace pagerprog
