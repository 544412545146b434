// The 76-byte configuration image of a pager and the bit-field operations on it.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace pagerprog {

inline constexpr int kImageSize = 76;
inline constexpr int kImageUpperBound = kImageSize - 1;

using PagerImage = std::array<std::uint8_t, kImageSize>;

// True when (address, bit, width) names a field inside the image.
bool bit_field_valid(std::int16_t address, std::uint8_t bit, std::uint8_t width);

// Reads the field of `width` bits whose lowest bit is `bit` in byte `address`.
// Returns nothing for a field outside the image.
std::optional<std::uint8_t> get_bits(const PagerImage& image, std::int16_t address,
                                     std::uint8_t bit, std::uint8_t width);

// Writes `value` into the field; note the argument order address, bit, value, width.
// A call outside the field's limits (or a value that does not fit) is refused:
// it returns false and leaves the image unchanged.
bool set_bits(PagerImage& image, std::int16_t address, std::uint8_t bit, std::uint8_t value,
              std::uint8_t width);

// Multiplication and division by a power of two, in place.
template <typename T>
void shift_left(T& x, std::uint8_t n) {
    if constexpr (std::is_floating_point_v<T>) {
        x = static_cast<T>(x * std::ldexp(1.0, n));
    } else {
        x = static_cast<T>(static_cast<std::int64_t>(x) * (std::int64_t{1} << n));
    }
}

// x := x \ 2^n: x is first rounded to the nearest integer (ties to even), then the
// quotient is truncated toward zero.
template <typename T>
void shift_right(T& x, std::uint8_t n) {
    const double whole = std::nearbyint(static_cast<double>(x));
    const double q = std::trunc(whole / std::ldexp(1.0, n));
    x = static_cast<T>(q);
}

// 32-bit x := x / 2^n, truncated toward zero.
void shift_right_long(std::int32_t& x, std::uint8_t n);

// x / 2^n truncated toward zero; x unchanged.
std::int32_t shifted_right(std::int32_t x, std::uint8_t n);

}  // namespace pagerprog
