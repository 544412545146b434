// The virtual pager of a simulated board kept in a table file between runs
// (--simulate=PAGER.tbl): loaded before the run, written back safely after it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "image/pager_image.h"

namespace pagerprog::setup {

struct SimulatedPagerFile {
    bool ok = false;
    std::string error;
    PagerImage memory{};  // the pager's memory: the file's image, or the image of a
                          // freshly started window when the file does not exist yet
    // Offsets 76 and 77 of the file, kept when the memory names no range.
    std::uint8_t range_position = 3;
    std::uint8_t pll_multiplier = 2;
};

// The image a freshly started window holds (the start-up image with its frequency
// encoded): what a virtual pager without a file holds.
PagerImage fresh_pager_image();

SimulatedPagerFile load_simulated_pager(const std::filesystem::path& file);

// Writes `memory` as a table file; the range position and multiplier are those
// detect_range finds for it, else the ones the file had.
bool save_simulated_pager(const std::filesystem::path& file, const PagerImage& memory,
                          const SimulatedPagerFile& loaded, std::string& error);

}  // namespace pagerprog::setup
