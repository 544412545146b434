// Table files (.tbl): 76 image bytes, the range position and the multiplier.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/pager_image.h"

namespace pagerprog {

inline constexpr int kTableFileSize = 78;

struct TableReadResult {
    bool ok = false;
    std::vector<std::uint8_t> bytes;  // at most 76: what the file holds from offset 0
    std::string error;                // why the read failed, for the user
};

// Reads what a load uses of a table file: its first 76 bytes (fewer when the file is
// shorter). Nothing is applied anywhere, so a failed read cannot leave a half-loaded image.
TableReadResult read_table_file(const std::filesystem::path& path);

// Puts read bytes into the image from index 0; bytes beyond them keep their values.
void apply_table_bytes(PagerImage& image, const std::vector<std::uint8_t>& bytes);

// The 78 bytes a save writes.
std::array<std::uint8_t, kTableFileSize> table_file_bytes(const PagerImage& image,
                                                          std::uint8_t range_position,
                                                          std::uint8_t pll_multiplier);

struct TableWriteResult {
    bool ok = false;
    std::string error;
};

// Writes a table file safely: the bytes go to a temporary file in the same folder,
// which is flushed and then renamed over the target. A failure at any point leaves
// the old file (if any) whole and removes the temporary file.
TableWriteResult write_table_file(const std::filesystem::path& path, const PagerImage& image,
                                  std::uint8_t range_position, std::uint8_t pll_multiplier);

}  // namespace pagerprog
