// The lock code (box `txtLock1`): up to four decimal digits as nibbles of bytes
// 0x18-0x19, in the order 0x18 high, 0x18 low, 0x19 high, 0x19 low; 10 marks a
// position without a digit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "codecs/edit_result.h"
#include "image/pager_image.h"

namespace pagerprog {

inline constexpr std::int16_t kLockAddress = 0x18;
inline constexpr int kLockDigits = 4;
inline constexpr std::uint8_t kLockNoDigit = 10;

// Key-up rule of `txtLock1`, the whole text checked first:
// - more than 4 characters: "Please do not input over 4 char", nothing stored;
// - any character not a decimal digit: "Please insert a decimal digit!", nothing stored;
// - otherwise the digits fill the first positions and the rest get 10 (an empty text
//   stores AA AA). A refusal asks for read_lock1 (redisplay).
EditResult encode_lock_code(PagerImage& image, std::string_view text);

// The box text: the decimal text of every position whose value is not 10, in order.
std::string read_lock1(const PagerImage& image);

}  // namespace pagerprog
