/*
 * Validates the password text and stores it as four digit bytes from kPasswordAddress, and reads
 * those bytes back as text. encode_password runs its checks in a fixed order, so the message shown
 * is that of the first failing rule. The bytes are written only after every check has passed.
 */
#include "codecs/password.h"

#include "codecs/box_text.h"
#include "codecs/numeric.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

EditResult encode_password(PagerImage& image, std::string_view text) {
    // Empty text is not numeric, so it is caught first to avoid a warning.
    if (text.empty()) {
        return EditResult::nothing();
    }
    const auto value = numeric_value(text);
    if (!value) {
        return EditResult::refuse(msg::kDecimalNumeric, true);
    }
    // "-1" fails here with the range message. "1.5" and "&H1F", whose value is 31, pass this check
    // and are refused by the digit test below.
    if (text_length(text) > static_cast<std::size_t>(kPasswordDigits) || *value > 9999 ||
        *value < 0) {
        return EditResult::refuse(msg::kPasswordRange, true);
    }
    // Each digit is stored as it is typed, so only plain decimal digits can be taken.
    if (!is_plain_digits(text)) {
        return EditResult::refuse(msg::kDecimalNumeric, true);
    }
    const std::string_view digits = trim_blanks(text);  // 1 to 4 digits here
    // pad counts the leading zero bytes: "12" gives pad 2, which stores 00 00 01 02.
    const std::size_t pad = static_cast<std::size_t>(kPasswordDigits) - digits.size();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPasswordDigits); ++i) {
        image[static_cast<std::size_t>(kPasswordAddress) + i] =
            i < pad ? 0 : static_cast<std::uint8_t>(digits[i - pad] - '0');
    }
    return EditResult::store(false);
}

std::string read_pass(const PagerImage& image) {
    std::string text;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kPasswordDigits); ++i) {
        // Each byte is printed in decimal, so a byte above 9 from a loaded image adds more than
        // one character.
        text += std::to_string(image[static_cast<std::size_t>(kPasswordAddress) + i]);
    }
    return text;
}

}  // namespace pagerprog
