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
constexpr ControlName parse_control_name(std::string_view name) {
    ControlName out{name, std::nullopt};
    const std::size_t open = name.find('(');
    if (open == std::string_view::npos || open == 0 || name.back() != ')' ||
        open + 2 >= name.size())
        return out;
    int value = 0;
    for (std::size_t i = open + 1; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c < '0' || c > '9' || value > 9999)
            return out;
        value = value * 10 + (c - '0');
    }
    out.base = name.substr(0, open);
    out.index = value;
    return out;
}

// "chkCtl", 10 -> "chkCtl(10)".
std::string member_name(std::string_view base, int index);

}  // namespace pagerprog
