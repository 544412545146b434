// What the main window shows for a table file: a fresh window (no "default.tbl"), then
// "Open" of the file. `show` prints it and `diff` compares two of them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/console_messages.h"
#include "cli/shown_controls.h"
#include "image/pager_image.h"
#include "image/table_file.h"

namespace pagerprog::cli {

struct TableView {
    std::array<std::uint8_t, kTableFileSize> file_bytes{};  // the file as it lies on disk
    PagerImage image{};                                     // the window's image after Open
    std::vector<ShownValue> controls;
};

struct TableViewResult {
    bool ok = false;
    int status = 0;     // the exit status when not ok
    std::string error;  // what went wrong when not ok (the window's own message is
                        // already on the error stream when it showed one)
    TableView view;
};

TableViewResult view_table_file(const std::filesystem::path& file, ConsoleMessages& messages);

}  // namespace pagerprog::cli
