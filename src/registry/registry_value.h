// One value as EnumValues hands it out: a string, a 32-bit number, or nothing (binary data
// come as hexadecimal text, other types as nothing).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace pagerprog {

using RegistryValue = std::variant<std::monostate, std::string, std::int32_t>;

}  // namespace pagerprog
