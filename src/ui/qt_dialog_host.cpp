#include "ui/qt_dialog_host.h"

#include <QTimer>

#include "editor/programming_dialog.h"
#include "ui/form2.h"
#include "ui/form2_binder.h"
#include "ui/qt_messages.h"

namespace pagerprog::ui {

void QtDialogHost::show_modal(pagerprog::Form2& dialog) {
    if (dialog.closed()) {
        return;
    }
    Form2 view(parent_.data());
    Form2Binder binder(dialog, view);

    QPointer<QWidget> message_parent;
    if (messages_ != nullptr) {
        message_parent = messages_->parent();
        messages_->set_parent(&view);
    }
    Form2* outer = current_;
    current_ = &view;

    // The run starts once the modal loop has put the dialog on the screen.
    QTimer::singleShot(0, &view, [this, &dialog, &view] {
        dialog.Form_Activate();
        if (!dialog.closed() && on_activated_) {
            on_activated_(view, dialog);
        }
    });
    view.exec();
    // The loop ends only when the model has closed, unless the application is quitting;
    // the caller then unloads the model.

    current_ = outer;
    if (messages_ != nullptr) {
        messages_->set_parent(message_parent.data());
    }
}

}  // namespace pagerprog::ui
