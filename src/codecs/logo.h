// The twelve-character power-up logo (box `txtLogo`).
//
// Bytes 0x2A-0x2F hold twelve 4-bit logo codes; position p (1 to 12) sits in byte
// 0x2A + (p - 1) / 2, the high nibble for odd p and the low nibble for even p.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codecs/edit_result.h"
#include "image/pager_image.h"

namespace pagerprog {

inline constexpr std::int16_t kLogoAddress = 0x2A;
inline constexpr int kLogoLength = 12;  // characters, also the box's longest text
inline constexpr std::uint8_t kLogoSpace = 12;

// The character each logo code shows: the numeric set of POCSAG paging. Code 10 is
// never produced by typing and shows as a space, like code 12.
inline constexpr std::array<char, 16> kLogoCharacters{
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ' ', 'U', ' ', '-', ']', '[',
};

// Code to shown character. Only the low four bits of `code` count.
char trans(std::uint8_t code);

// Typed character to code: "0"-"9", "U", space, "-", "]", "["; -1 for every other
// character (lower-case "u" included: the box turns it into "U" on the key press).
int trans1(char c);

// Key-up rule of `txtLogo`: the whole text is checked first.
// - more than 12 characters: "Please do not input over 12 char", nothing stored;
// - a character without a code: "Please insert a valid char!", nothing stored;
// - otherwise the codes go to positions 1..length and every later position gets a
//   space (an empty text stores an all-space logo).
// A refusal asks for read_logo (redisplay); a store leaves the box as typed.
// Letters are taken as they come: the box upper-cases each typed key (upper_case_key),
// and text that arrives without key presses, such as a paste, is meant to go through
// upper_case_text first, so that a pasted "12-u" stores like a typed one.
EditResult encode_logo(PagerImage& image, std::string_view text);

// The box text of the stored logo: twelve shown characters, trailing spaces removed.
std::string read_logo(const PagerImage& image);

}  // namespace pagerprog
