// Shows the programming dialog of a Pager command as the modal Qt dialog "Pager Program":
// the dialog model is bound to a fresh Form2, which runs its own modal loop; the model's
// Form_Activate runs once the dialog is on the screen and drawn (so a message of the run
// stands over the painted dialog), and the loop ends when the model closes (at the end of
// the run, on "Exit" or by the close box).
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "editor/dialog_host.h"

namespace pagerprog {
class ProgrammingDialog;
}

namespace pagerprog::ui {

class Form2;
class QtMessages;

class QtDialogHost final : public DialogHost {
  public:
    // Runs while the dialog is shown and its activation has returned with the dialog still
    // open (the auto-increase run waits); a test presses the buttons here.
    using Activated = std::function<void(Form2& view, pagerprog::ProgrammingDialog& model)>;

    explicit QtDialogHost(QWidget* parent = nullptr) : parent_(parent) {}

    void set_parent(QWidget* parent) { parent_ = parent; }
    // Message boxes shown while the dialog is open are centred on it.
    void set_messages(QtMessages* messages) { messages_ = messages; }
    void set_on_activated(Activated activated) { on_activated_ = std::move(activated); }

    void show_modal(pagerprog::ProgrammingDialog& dialog) override;

    // The dialog while one is shown, else null.
    Form2* current() const { return current_; }

  private:
    QPointer<QWidget> parent_;
    QtMessages* messages_ = nullptr;
    Activated on_activated_;
    Form2* current_ = nullptr;
};

}  // namespace pagerprog::ui
