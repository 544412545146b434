/*
 * Converts bytes to uppercase hex by looking up each half of a byte: 0xA5 gives A then 5, and
 * hex_digits concatenates the pairs.
 */
#include "cli/hex_text.h"

namespace pagerprog::cli {

std::string hex_byte(std::uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::string hex_digits(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes)
        out += hex_byte(b);
    return out;
}

}  // namespace pagerprog::cli
