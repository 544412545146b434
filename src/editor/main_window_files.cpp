// The File commands: Open, Save, Save As, and the caption that names the current file.
//
// A table file is read whole before anything changes, so a file that cannot be read
// leaves the image, the current file name and the window as they were. A failed read or
// write is told to the user with the file name and the reason.
#include <filesystem>
#include <string>

#include "editor/main_window.h"
#include "editor/window_caption.h"
#include "image/messages.h"
#include "image/table_file.h"

namespace pagerprog {
namespace fs = std::filesystem;

namespace {

bool file_exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string failure_text(std::string_view head, const fs::path& file, const std::string& reason) {
    std::string text(head);
    text += file.string();
    text += ": ";
    text += reason;
    return text;
}

}  // namespace

void MainWindow::put_file_into_caption() {
    controls_.set_text("Form1", caption_with_file(caption(), state_.TableFileName.string()));
}

void MainWindow::mnuOpen_Click() {
    if (state_.InputErrorPending) {
        state_.InputErrorPending = false;
        return;
    }
    if (state_.OpenWithoutDialog) {
        load_table(state_.TableFileName, false);
        return;
    }
    focus_background_first();
    for (;;) {
        const auto chosen = dialogs_.open_file(state_.AppDir, msg::kTableFilter);
        if (!chosen)
            return;
        if (file_exists(*chosen)) {
            load_table(*chosen, true);
            return;
        }
        messages_.show(msg::kFileNotExist, MessageIcon::Warning, MessageButtons::Ok);
    }
}

bool MainWindow::open_file(const fs::path& file) {
    if (state_.InputErrorPending) {
        state_.InputErrorPending = false;
        return false;
    }
    return load_table(file, true);
}

bool MainWindow::load_table(const fs::path& file, bool chosen) {
    const TableReadResult read = read_table_file(file);
    if (!read.ok) {
        warn(failure_text(msg::kCouldNotOpen, file, read.error));
        return false;
    }
    if (chosen) {
        controls_.set_visible("cboChannel", false);  // the refresh shows the right list
        state_.TableFileName = file;
    }
    apply_table_bytes(state_.image, read.bytes);

    detect_range();
    state_.LoadingTable = true;
    init_ctl();
    state_.LoadingTable = false;
    state_.SuppressClick = false;
    put_file_into_caption();
    return true;
}

void MainWindow::mnuSA_Click() {
    focus_background_first();
    if (state_.InputErrorPending) {
        state_.InputErrorPending = false;
        return;
    }
    fs::path file;
    if (state_.OpenWithoutDialog) {
        file = state_.TableFileName;
    } else {
        for (;;) {
            const auto chosen = dialogs_.save_file(state_.AppDir, msg::kTableFilter);
            if (!chosen)
                return;
            if (file_exists(*chosen)) {
                std::string question(msg::kOverwrite1);
                question += "\r\n";
                question += msg::kOverwrite2;
                if (messages_.show(question, MessageIcon::None, MessageButtons::YesNo) !=
                    MessageAnswer::Yes)
                    continue;
            }
            file = *chosen;
            break;
        }
    }

    const int position = range_position();
    const auto range_byte = static_cast<std::uint8_t>(position < 0 ? 0xFF : position);
    const TableWriteResult written =
        write_table_file(file, state_.image, range_byte, state_.PllMultiplier);
    if (!written.ok) {
        warn(failure_text(msg::kCouldNotSave, file, written.error));
        return;
    }
    state_.TableFileName = file;
    put_file_into_caption();
}

void MainWindow::mnuSave_Click() {
    state_.OpenWithoutDialog = true;
    mnuSA_Click();
    state_.OpenWithoutDialog = false;
}

}  // namespace pagerprog
