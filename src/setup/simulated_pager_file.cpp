/*
 * Keeps a simulated board's pager memory in a table file between runs: loading takes the image and
 * the two bytes after it, or a fresh window image when no file is there. Saving writes the memory
 * back with the range position and multiplier detected in it, else the loaded ones.
 */
#include "setup/simulated_pager_file.h"

#include <algorithm>
#include <system_error>

#include "editor/fresh_window_image.h"
#include "image/startup_tables.h"
#include "image/table_file.h"
#include "image/table_input.h"

namespace pagerprog::setup {

PagerImage fresh_pager_image() {
    return fresh_window_image();
}

SimulatedPagerFile load_simulated_pager(const std::filesystem::path& file) {
    SimulatedPagerFile pager;
    std::error_code ec;
    // symlink_status lets a dangling link count as present; a status that cannot be read counts as
    // missing, so the run starts from a fresh image.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        pager.memory = fresh_pager_image();
        pager.ok = true;
        return pager;
    }
    const TableInput input = read_table_input(file);
    if (!input.ok) {
        pager.error = input.error;
        return pager;
    }
    std::copy_n(input.bytes.begin(), kImageSize, pager.memory.begin());
    // These two bytes are written back unchanged when detect_range finds no range in the memory.
    pager.range_position = input.bytes[kImageSize];
    pager.pll_multiplier = input.bytes[kImageSize + 1];
    pager.ok = true;
    return pager;
}

bool save_simulated_pager(const std::filesystem::path& file, const PagerImage& memory,
                          const SimulatedPagerFile& loaded, std::string& error) {
    const RangeDecision range = detect_range(memory);
    const auto position =
        range.position ? static_cast<std::uint8_t>(*range.position) : loaded.range_position;
    const std::uint8_t multiplier = range.multiplier.value_or(loaded.pll_multiplier);
    const TableWriteResult written = write_table_file(file, memory, position, multiplier);
    if (!written.ok) {
        error = file.string() + ": " + written.error;
        return false;
    }
    return true;
}

}  // namespace pagerprog::setup
