// The checks a table file passes before a command of pagerctl, or a simulated board's
// virtual pager, uses it. The window loads any file (a short one only in part, a long one
// up to its 76th byte); these take only what a save writes, a regular file of exactly 78
// bytes, so that a wrong file is never shown, compared or written into a pager as if it
// were a table.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "image/table_file.h"

namespace pagerprog {

struct TableInput {
    bool ok = false;
    std::array<std::uint8_t, kTableFileSize> bytes{};  // the whole file when ok
    std::string error;                                 // "FILE: why it cannot be used" when not ok
};

// Reads the whole file (at most 78 bytes are read, whatever its size).
TableInput read_table_input(const std::filesystem::path& path);

}  // namespace pagerprog
