/*
 * Builds a TableView from two readings of one file: the raw bytes from read_table_input, then a
 * headless window that opens the same file and supplies its image and its shown controls.
 */
#include "cli/table_view.h"

#include "cli/exit_status.h"
#include "cli/headless_window.h"
#include "image/table_input.h"

namespace pagerprog::cli {

TableViewResult view_table_file(const std::filesystem::path& file, ConsoleMessages& messages) {
    TableViewResult result;
    const TableInput input = read_table_input(file);
    if (!input.ok) {
        result.status = kExitUsage;
        result.error = input.error;
        return result;
    }
    HeadlessWindow window(messages);
    // A window that cannot be built gives kExitFailed, while an unreadable or unopenable file
    // gives kExitUsage.
    if (!window.ok()) {
        result.status = kExitFailed;
        result.error = window.error();
        return result;
    }
    window.start();
    if (!window.open(file)) {
        result.status = kExitUsage;
        result.error = file.string() + ": the window could not open it";
        return result;
    }
    result.ok = true;
    result.view.file_bytes = input.bytes;
    result.view.image = window.window().image();
    result.view.controls = shown_values(window.window());
    return result;
}

}  // namespace pagerprog::cli
