// The auto-increase of the 1st and 2nd capcode after every good write.
//
// `set_capcode(index)` reads the capcode box as a whole number and, below 2097151, raises
// it by one in the box and in the image. The box is not always a valid capcode when a
// write ends: it can be empty (its got-focus cleared it and it was left without typing,
// which stores nothing). Such a box stands for the capcode stored in the image, which is
// what the pager was just given, so the increase starts from the stored value. The same
// holds for text that is not numeric or is below 0, which the box's own validation never
// lets through.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "image/pager_image.h"

namespace pagerprog {

// Only the 1st and 2nd capcode have an auto-increase.
inline constexpr int kAutoIncreaseCount = 2;

struct CapcodeIncrease {
    bool raised = false;  // the box and the image take `text` / `value`
    std::string text;     // new box text: plain decimal, no leading zeros
    std::uint32_t value = 0;
    std::string warning;  // the limit message when not raised; empty otherwise
};

// The value capcode box `index` stands for: its text as a whole number (halves to even),
// or the stored capcode when the text is empty, not numeric or below 0. Values above the
// 21-bit range are kept as they are (capped at 2^32 - 1) so the limit test sees them.
std::uint32_t capcode_in_box(const PagerImage& image, int index, std::string_view box_text);

// What set_capcode(index) does with the box text; nothing is changed. At 2097151 or above
// the warning is "Capcode " + "1"/"2" + " > 2097151 so can not be increase!" and nothing
// is raised. An index other than 0 or 1 raises nothing and warns nothing.
CapcodeIncrease plan_capcode_increase(const PagerImage& image, int index,
                                      std::string_view box_text);

// The store of an increased capcode: byte 8 + 4*index keeps its enable bit (bit 7),
// bits 5 and 6 become 0, bits 0-4 take value bits 16-20; the next two bytes take bits
// 8-15 and 0-7. A value above 2097151 or an index other than 0 or 1 is refused.
bool store_capcode_increase(PagerImage& image, int index, std::uint32_t value);

// plan_capcode_increase, then store_capcode_increase when raised. The caller puts
// `text` into the box (raised) or shows `warning` (not raised).
CapcodeIncrease set_capcode(PagerImage& image, int index, std::string_view box_text);

}  // namespace pagerprog
