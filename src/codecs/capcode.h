// The four capcodes (pager addresses) of the image and the entry rule of their boxes.
//
// Capcode i (0 to 3) lives in bytes 0x08 + 4i .. 0x0A + 4i: bit 7 of the first byte is
// the capcode's enable bit (a tagged check box, not handled here), bits 0-6 of the first
// byte and the next two bytes hold the value, most significant byte first. The fourth
// byte of the slot is never touched.
//
// Entry rules decided for this program:
// - Values 0 to 8 are stored like any other value. The hints name 8 and the range warning
//   names 9 as the lowest capcode, but the field holds any value from 0 and nothing else
//   refuses such values, so a pager programmed with one keeps working with this program.
// - A numeric text with a fraction is checked against 0..2097151 as it stands, then
//   rounded to the nearest integer, halves to even ("12.5" stores 12, "13.5" stores 14).
// - Any numeric text counts ("&H1F" stores 31, "1e3" stores 1000), as for every numeric
//   box of the editor.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "codecs/edit_result.h"
#include "image/pager_image.h"

namespace pagerprog {

inline constexpr int kCapcodeCount = 4;
inline constexpr std::uint32_t kCapcodeMax = 2097151;  // 21 bits
inline constexpr int kCapcodeDigits = 7;               // shown with leading zeros
inline constexpr std::uint8_t kCapcodeEnableMask = 0x80;

// First byte of capcode `index`'s slot.
constexpr std::int16_t capcode_address(int index) {
    return static_cast<std::int16_t>(0x08 + 4 * index);
}

constexpr bool capcode_index_valid(int index) {
    return index >= 0 && index < kCapcodeCount;
}

// The stored value of capcode `index`, the enable bit masked off (so FF FF FF reads
// 8388607). An invalid index reads 0.
std::uint32_t capcode_value(const PagerImage& image, int index);

// Decimal text of a value, left-padded with "0" to seven characters (1234 -> "0001234").
// Longer values keep all their digits.
std::string capcode_text(std::uint32_t value);

// The texts of the four capcode boxes, `txtAddr` 0 to 3.
std::array<std::string, kCapcodeCount> read_capcode(const PagerImage& image);

// Stores `value` into capcode `index`, keeping the enable bit; bits 0-6 of the first
// byte and the next two bytes take the value. A value above 2097151 or an invalid index
// is refused: false, image unchanged.
bool store_capcode(PagerImage& image, int index, std::uint32_t value);

// The lost-focus rule of `txtAddr(index)`:
// - empty text: nothing happens, the box stays empty (EditResult::nothing());
// - not numeric: "Please insert a numeric!", stored values shown again, focus back;
// - below 0 or above 2097151: "Please insert a number between 9 to 2097151", likewise;
// - otherwise the value is stored with the enable bit kept and all four capcodes are
//   shown again (redisplay).
// An invalid index stores nothing and asks for nothing.
EditResult encode_capcode(PagerImage& image, int index, std::string_view text);

}  // namespace pagerprog
