// JSON string literals: quotes, backslashes and control characters escaped; bytes that
// are not valid UTF-8 become U+FFFD, so the output is always valid JSON.
#pragma once

#include <string>
#include <string_view>

namespace pagerprog::cli {

// `text` as a JSON string literal, quotes included.
std::string json_string(std::string_view text);

}  // namespace pagerprog::cli
