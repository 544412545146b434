/*
 * Open and Save As share one QFileDialog setup that differs only in title and accept mode. The
 * chosen path comes back, or nothing when the dialog is cancelled or returns no name.
 */
#include "ui/qt_file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "ui/file_filter.h"

namespace pagerprog::ui {

std::optional<std::filesystem::path> QtFileDialogs::open_file(
    const std::filesystem::path& initial_dir, std::string_view filter) {
    return run(false, initial_dir, filter);
}

std::optional<std::filesystem::path> QtFileDialogs::save_file(
    const std::filesystem::path& initial_dir, std::string_view filter) {
    return run(true, initial_dir, filter);
}

std::optional<std::filesystem::path> QtFileDialogs::run(bool save,
                                                        const std::filesystem::path& initial_dir,
                                                        std::string_view filter) {
    QFileDialog dialog(parent_.data());
    dialog.setWindowTitle(save ? QStringLiteral("Save As") : QStringLiteral("Open"));
    dialog.setDirectory(QString::fromStdString(initial_dir.string()));
    dialog.setNameFilter(qt_file_filter(filter));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile also for Open: whether the file exists is the command's question.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite prompt and the default suffix are both turned off, so the path comes back
    // exactly as typed.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setDefaultSuffix(QString());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with an empty list or an empty first name still counts as no choice.
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

}  // namespace pagerprog::ui
