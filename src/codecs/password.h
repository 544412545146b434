// The pager's four-digit password (box `txtPass`), one decimal digit per byte in
// bytes 0x04-0x07, most significant first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codecs/edit_result.h"
#include "image/pager_image.h"

namespace pagerprog {

inline constexpr std::int16_t kPasswordAddress = 0x04;
inline constexpr int kPasswordDigits = 4;

// Key-up rule of `txtPass`, the whole text checked first:
// - empty text: nothing happens;
// - not numeric: "Please insert a decimal numeric!", password shown again, focus kept;
// - longer than 4 characters, or a value above 9999 or below 0:
//   "Please insert a number between 0000 to 9999", likewise;
// - numeric but not decimal digits alone (sign, point, exponent, "&H"):
//   "Please insert a decimal numeric!", likewise;
// - otherwise the digits (blanks at the ends removed) are stored right-aligned, one per
//   byte, with leading zero digits ("12" stores 00 00 01 02). The box stays as typed.
EditResult encode_password(PagerImage& image, std::string_view text);

// The box text: the decimal text of bytes 0x04..0x07 one after another ("0012").
std::string read_pass(const PagerImage& image);

}  // namespace pagerprog
