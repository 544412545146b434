/*
 * Plans and applies the one-step increase of capcodes 1 and 2. capcode_in_box turns the box text
 * into a starting value, plan_capcode_increase checks that value against the 21-bit limit, and
 * set_capcode stores the raised value through store_capcode_increase.
 */
#include "codecs/capcode_increase.h"

#include <limits>

#include "codecs/capcode.h"
#include "codecs/numeric.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

bool increase_index_valid(int index) {
    return index >= 0 && index < kAutoIncreaseCount;
}

}  // namespace

std::uint32_t capcode_in_box(const PagerImage& image, int index, std::string_view box_text) {
    const auto value = numeric_value(box_text);
    if (!value) {
        // Text that is not numeric falls back to the stored capcode, as does a rounded value below
        // zero further down.
        return capcode_value(image, index);
    }
    const double whole = round_half_even(*value);
    if (whole < 0) {
        return capcode_value(image, index);
    }
    constexpr double kTop = std::numeric_limits<std::uint32_t>::max();
    // Very large values saturate at 2^32 - 1 instead of overflowing the cast, and the limit test
    // then refuses them.
    return whole >= kTop ? std::numeric_limits<std::uint32_t>::max()
                         : static_cast<std::uint32_t>(whole);
}

CapcodeIncrease plan_capcode_increase(const PagerImage& image, int index,
                                      std::string_view box_text) {
    CapcodeIncrease outcome;
    if (!increase_index_valid(index)) {
        return outcome;
    }
    const std::uint32_t current = capcode_in_box(image, index, box_text);
    // For index 0, box "2097150" is raised to 2097151, while box "2097151" or anything above gives
    // a warning naming capcode 1.
    if (current >= kCapcodeMax) {
        outcome.warning = std::string(msg::kCapcodeLimitHead) + std::to_string(index + 1) +
                          std::string(msg::kCapcodeLimitTail);
        return outcome;
    }
    outcome.raised = true;
    outcome.value = current + 1;
    outcome.text = std::to_string(outcome.value);
    return outcome;
}

bool store_capcode_increase(PagerImage& image, int index, std::uint32_t value) {
    if (!increase_index_valid(index)) {
        return false;
    }
    // Within 21 bits bits 5 and 6 of the first byte are 0, so the plain store clears
    // them and keeps the enable bit.
    return store_capcode(image, index, value);
}

CapcodeIncrease set_capcode(PagerImage& image, int index, std::string_view box_text) {
    CapcodeIncrease outcome = plan_capcode_increase(image, index, box_text);
    if (outcome.raised) {
        store_capcode_increase(image, index, outcome.value);
    }
    return outcome;
}

}  // namespace pagerprog
