// The phrase-call and music-call codes (boxes `txtControl` 0 and 1): bytes 0x26 and
// 0x27, edited as two hexadecimal digits; 00 means disabled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codecs/edit_result.h"
#include "image/pager_image.h"

namespace pagerprog {

inline constexpr std::int16_t kCallCodeAddress = 0x26;
inline constexpr int kCallCodeCount = 2;
inline constexpr int kCallCodeDigits = 2;  // the box's longest text

// Key-up rule of `txtControl(index)`, the whole text checked first:
// - empty text: nothing happens;
// - longer than 2 characters: "Please do not input over 2 Hex digit", nothing stored;
// - every character a hexadecimal digit (either case): the byte takes the value;
// - otherwise "Please insert a heximal numeric!", nothing stored.
// A refusal asks for READ_CONTROL (redisplay). An invalid index stores nothing.
EditResult encode_call_code(PagerImage& image, int index, std::string_view text);

// Two upper-case hexadecimal digits (5 -> "05", 0xD0 -> "D0").
std::string call_code_text(std::uint8_t value);

// The texts of `txtControl` 0 and 1 from bytes 0x26 and 0x27.
std::array<std::string, kCallCodeCount> READ_CONTROL(const PagerImage& image);

}  // namespace pagerprog
