// Small text rules shared by the editor's boxes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pagerprog {

// Number of characters in a UTF-8 text (what a box counts against its longest text),
// not the number of bytes. A stray continuation byte counts as a character of its own.
std::size_t text_length(std::string_view text);

// The key-press rule of the logo and call-code boxes: a typed ASCII letter becomes
// upper case; every other character passes unchanged.
char upper_case_key(char c);

// The same rule over a whole text, for text that arrives without key presses (pasted).
std::string upper_case_text(std::string_view text);

}  // namespace pagerprog
