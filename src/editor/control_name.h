// Names of control-array members: "txtAddr(2)" is member 2 of the array "txtAddr".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagerprog {

struct ControlName {
    std::string_view base;     // "txtAddr"
    std::optional<int> index;  // 2; none for a plain name
};

// A name ending in "(digits)" is an array member; anything else is a plain name.
ControlName parse_control_name(std::string_view name);

// "chkCtl", 10 -> "chkCtl(10)".
std::string member_name(std::string_view base, int index);

}  // namespace pagerprog
