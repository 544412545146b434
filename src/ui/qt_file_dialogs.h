// The file-open and file-save dialogs of the File commands, as Qt file dialogs.
#pragma once

#include <QPointer>
#include <QWidget>

#include "editor/window_host.h"

namespace pagerprog::ui {

class QtFileDialogs final : public FileDialogs {
  public:
    explicit QtFileDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    // Any name may be chosen, existing or not: the Open command checks and asks again.
    std::optional<std::filesystem::path> open_file(const std::filesystem::path& initial_dir,
                                                   std::string_view filter) override;
    // No overwrite question and no added extension: the Save As command asks itself.
    std::optional<std::filesystem::path> save_file(const std::filesystem::path& initial_dir,
                                                   std::string_view filter) override;

  private:
    std::optional<std::filesystem::path> run(bool save, const std::filesystem::path& initial_dir,
                                             std::string_view filter);
    QPointer<QWidget> parent_;
};

}  // namespace pagerprog::ui
