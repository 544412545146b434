// The descriptor at the start of a control's tag that binds it to a bit field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pagerprog {

struct FieldTag {
    std::int16_t address = 0;
    std::uint8_t bit = 0;
    std::uint8_t width = 0;
    std::string kind;  // "chk" or "cbo"; anything else is kept and skipped by the refresh

    bool is_check() const { return kind == "chk"; }
    bool is_list() const { return kind == "cbo"; }
};

// Parses the first four comma-separated fields of a tag: address ("&H" hexadecimal or
// decimal, signed 16-bit), bit, width, kind. Further fields (the layout record) are
// ignored. Fewer than four fields, or numbers that do not parse, mean the control is
// not bound.
std::optional<FieldTag> parse_field_tag(std::string_view tag);

}  // namespace pagerprog
