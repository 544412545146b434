/*
 * Parses a field tag of the form address,bit,width,kind. The first three fields are decimal or
 * &H-hex numbers, trimmed of spaces and tabs, and the fourth is the kind text. Each number must
 * parse completely and fit its range, or the whole tag is rejected.
 */
#include "image/field_tag.h"

#include <charconv>
#include <vector>

namespace pagerprog {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<long> parse_number(std::string_view text) {
    text = trim(text);
    int base = 10;
    // A hex prefix needs more than two characters, so a bare "&H" stays base 10 and fails to
    // parse.
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, base);
    if (ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    // Hex values from &H8000 to &HFFFF wrap to negative, e.g. &HFFF0 gives 65520 - 65536 = -16.
    if (base == 16 && value > 0x7FFF && value <= 0xFFFF) {
        value -= 0x10000;  // "&HFFFF" is -1 as a signed 16-bit number
    }
    return value;
}

}  // namespace

std::optional<FieldTag> parse_field_tag(std::string_view tag) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // Splitting stops at four fields, so text after a fourth comma is ignored: "1,2,3,a,b" gives
    // the kind "a".
    while (fields.size() < 4) {
        const auto comma = tag.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(tag.substr(start));
            break;
        }
        fields.push_back(tag.substr(start, comma - start));
        start = comma + 1;
    }
    if (fields.size() < 4) {
        return std::nullopt;
    }
    const auto address = parse_number(fields[0]);
    const auto bit = parse_number(fields[1]);
    const auto width = parse_number(fields[2]);
    if (!address || !bit || !width || *address < -32768 || *address > 32767 || *bit < 0 ||
        *bit > 255 || *width < 0 || *width > 255) {
        return std::nullopt;
    }
    FieldTag result;
    result.address = static_cast<std::int16_t>(*address);
    result.bit = static_cast<std::uint8_t>(*bit);
    result.width = static_cast<std::uint8_t>(*width);
    // Unlike the numbers, the kind is kept as written, with spaces included.
    result.kind = std::string(fields[3]);
    return result;
}

}  // namespace pagerprog
