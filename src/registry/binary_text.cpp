// Binary data as text: pairs of hexadecimal digits, separated by blanks.
#include <string>

#include "registry/ascii_text.h"
#include "registry/cls_registry_access.h"

namespace pagerprog {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = upper_ascii(c);
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A pair read as a hexadecimal number, up to its first character that is no digit.
char pair_value(std::string_view pair) {
    int value = 0;
    for (char c : pair) {
        const int d = hex_digit(c);
        if (d < 0) {
            break;
        }
        value = value * 16 + d;
    }
    return static_cast<char>(value);
}

}  // namespace

std::string clsRegistryAccess::StrToBin(std::string_view sBin) {
    const std::string digits = without_char(sBin, ' ');
    // Half the length, rounded to the nearest whole number with halves going to the even
    // one: 5 digits give 2 pairs, 7 give 4, a single digit none.
    const std::size_t half = digits.size() / 2;
    const bool odd = digits.size() % 2 == 1;
    const std::size_t pairs = odd && half % 2 == 1 ? half + 1 : half;
    std::string bytes;
    bytes.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        bytes.push_back(pair_value(std::string_view(digits).substr(2 * i, 2)));
    }
    return bytes;
}

std::string clsRegistryAccess::BinToStr(std::string_view sStr) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(sStr.size() * 3);
    for (char c : sStr) {
        const auto b = static_cast<unsigned char>(c);
        text.push_back(' ');
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

bool clsRegistryAccess::isBinValid(std::string_view sBin) {
    const std::string digits = upper_ascii(without_char(sBin, ' '));
    if (digits.empty()) {
        return false;
    }
    for (char c : digits) {
        if (hex_digit(c) < 0) {
            return false;
        }
    }
    return true;
}

}  // namespace pagerprog
