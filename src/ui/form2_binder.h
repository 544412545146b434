// Shows the programming dialog's model on the Qt dialog and hands the model what the
// person does there: every change of a control (captions, visibility, the buttons'
// state, the bar of PB1) is mirrored as the model reports it, "Write" and "Exit" go to
// cmdWrite_Click and cmdExit_Click, and the close box asks the model to close. When the
// model closes, the dialog's modal loop ends.
#pragma once

#include <QObject>
#include <string>

#include "editor/model_observer.h"

namespace pagerprog {
class ProgrammingDialog;
}

namespace pagerprog::ui {

class Form2;

class Form2Binder final : public QObject, public ModelObserver {
    Q_OBJECT
  public:
    // Both must outlive the binder; the model's observer is this binder until then.
    Form2Binder(pagerprog::ProgrammingDialog& model, Form2& view);
    ~Form2Binder() override;
    Form2Binder(const Form2Binder&) = delete;
    Form2Binder& operator=(const Form2Binder&) = delete;

    // Shows every control of the model.
    void mirror_all();
    void mirror(const std::string& name);

    void control_changed(const std::string& name) override { mirror(name); }
    void focus_changed(const std::string& /*name*/) override {}

  private:
    void mirror_bar();

    pagerprog::ProgrammingDialog& model_;
    Form2& view_;
};

}  // namespace pagerprog::ui
