// Programming runs for a build without a programmer link: the Pager commands open the
// programming dialog, say that no link is there, and close it again. Start-up finds no
// programmer.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "editor/host.h"
#include "link/host.h"

class QDialog;

namespace pagerprog::ui {

class Form2;

class ShellProgrammingRuns final : public ProgrammingRuns {
  public:
    explicit ShellProgrammingRuns(Messages& messages, QWidget* parent = nullptr);

    void set_parent(QWidget* parent) { parent_ = parent; }
    // Called with the dialog while it is shown, after the notice (tests look at it here).
    void set_on_shown(std::function<void(Form2&)> on_shown) { on_shown_ = std::move(on_shown); }

    void prepare() override {}
    bool detect_programmer() override { return false; }
    void run(PagerCommand command) override;

  private:
    Messages& messages_;
    QPointer<QWidget> parent_;
    std::function<void(Form2&)> on_shown_;
};

}  // namespace pagerprog::ui
