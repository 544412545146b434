/*
 * Implements the bit-field checks and the power-of-two division that the header declares. get_bits
 * and set_bits both pass the field through bit_field_valid first, so a field outside the image
 * never reads or changes a byte. shift_right_long only stores what shifted_right returns, so the
 * two always round the same way.
 */
#include "image/pager_image.h"

namespace pagerprog {

bool bit_field_valid(std::int16_t address, std::uint8_t bit, std::uint8_t width) {
    // bit + width is computed as int, so it cannot wrap: bit 6 with width 3 gives 9, which is more
    // than 8, so the field is refused.
    return address >= 0 && address < kImageSize && width >= 1 && bit + width <= 8;
}

std::optional<std::uint8_t> get_bits(const PagerImage& image, std::int16_t address,
                                     std::uint8_t bit, std::uint8_t width) {
    if (!bit_field_valid(address, bit, width)) {
        return std::nullopt;
    }
    // width is at most 8 here, so the mask fits in a byte; width 3 gives 0b111.
    const unsigned mask = (1u << width) - 1u;
    return static_cast<std::uint8_t>((image[static_cast<std::size_t>(address)] >> bit) & mask);
}

bool set_bits(PagerImage& image, std::int16_t address, std::uint8_t bit, std::uint8_t value,
              std::uint8_t width) {
    if (!bit_field_valid(address, bit, width) || value >= (1u << width)) {
        return false;
    }
    // Example: bit 2 and width 3 give mask 0x1C, and value 5 shifted left by 2 puts 0x14 into
    // those bits while the other five bits keep their values.
    const unsigned mask = ((1u << width) - 1u) << bit;
    auto& byte = image[static_cast<std::size_t>(address)];
    // The & 0xFF trims ~mask, which is widened to unsigned, back to one byte before the cast.
    byte =
        static_cast<std::uint8_t>((byte & ~mask & 0xFFu) | (static_cast<unsigned>(value) << bit));
    return true;
}

void shift_right_long(std::int32_t& x, std::uint8_t n) {
    x = shifted_right(x, n);
}

std::int32_t shifted_right(std::int32_t x, std::uint8_t n) {
    if (n >= 32) {
        return 0;
    }
    // Integer division truncates toward zero, as the operation requires.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(x) / (std::int64_t{1} << n));
}

}  // namespace pagerprog
