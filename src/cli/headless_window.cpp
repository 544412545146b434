/*
 * Runs MainWindow without a screen. Its file dialogs answer from one scripted path, and open and
 * save pick the menu item, then treat any new message as failure. save also reads the written file
 * back and compares it with the bytes built from the window's image, range position and
 * multiplier. start runs Form_Load only when the temporary program folder was made.
 */
#include "cli/headless_window.h"

#include <system_error>

#include "image/table_file.h"
#include "image/table_input.h"

namespace pagerprog::cli {

std::optional<std::filesystem::path> ScriptedFileDialogs::open_file(const std::filesystem::path&,
                                                                    std::string_view) {
    auto answer = std::move(next_);
    // A moved-from optional still holds a value; the reset is what makes the next dialog cancel.
    next_.reset();
    return answer;
}

std::optional<std::filesystem::path> ScriptedFileDialogs::save_file(const std::filesystem::path&,
                                                                    std::string_view) {
    auto answer = std::move(next_);
    next_.reset();
    return answer;
}

namespace {

MainWindowSetup setup_for(LinkKind kind, const std::filesystem::path& app_dir) {
    MainWindowSetup setup;
    setup.link_kind = kind;
    setup.app_dir = app_dir;
    return setup;
}

}  // namespace

HeadlessWindow::HeadlessWindow(ConsoleMessages& messages, LinkKind kind, Messages* through)
    : messages_(messages),
      window_(setup_for(kind, app_dir_.path()), through != nullptr ? *through : messages, pump_,
              dialogs_) {}

void HeadlessWindow::start() {
    if (ok())
        window_.Form_Load();
}

bool HeadlessWindow::open(const std::filesystem::path& file) {
    std::error_code ec;
    // open later compares the window's file name with this exact path, so the dialog is given the
    // absolute form. When that conversion fails, the path is passed as given.
    std::filesystem::path chosen = std::filesystem::absolute(file, ec);
    if (ec)
        chosen = file;
    const std::size_t before = messages_.count();
    dialogs_.answer_next(chosen);
    window_.menu("mnuOpen");
    return messages_.count() == before && window_.state().TableFileName == chosen;
}

bool HeadlessWindow::save() {
    const std::size_t before = messages_.count();
    window_.menu("mnuSave");
    if (messages_.count() != before)
        return false;
    const int position = window_.range_position();
    // A negative range position, meaning none was picked, is written as 0xFF.
    const auto expected =
        table_file_bytes(window_.image(), static_cast<std::uint8_t>(position < 0 ? 0xFF : position),
                         window_.state().PllMultiplier);
    const TableInput written = read_table_input(window_.state().TableFileName);
    return written.ok && written.bytes == expected;
}

}  // namespace pagerprog::cli
