// Which programmer interface a build drives, and its name where a text needs it.
#pragma once

#include <string_view>

namespace pagerprog {

enum class LinkKind { Lpt, Usb };

// "LPT" or "USB".
constexpr std::string_view link_kind_text(LinkKind kind) {
    return kind == LinkKind::Usb ? "USB" : "LPT";
}

}  // namespace pagerprog
