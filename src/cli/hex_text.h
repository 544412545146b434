// Bytes as uppercase hexadecimal digits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace pagerprog::cli {

// Two digits a byte, nothing between them ("0A1F").
std::string hex_digits(std::span<const std::uint8_t> bytes);
// One byte, two digits ("0A").
std::string hex_byte(std::uint8_t value);

}  // namespace pagerprog::cli
