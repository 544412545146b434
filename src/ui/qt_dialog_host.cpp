#include "ui/qt_dialog_host.h"

#include <QEvent>
#include <QTimer>
#include <functional>

#include "editor/programming_dialog.h"
#include "ui/form2.h"
#include "ui/form2_binder.h"
#include "ui/qt_messages.h"

namespace pagerprog::ui {

namespace {

// A dialog that is never painted (a platform that never exposes it) still runs after this.
constexpr int kPaintWaitMs = 1000;

// Runs `start` once, right after the dialog's first paint has been drawn: the window
// system shows the dialog some time after the modal loop begins, and a message the run
// shows must stand over a drawn dialog (label, bar, buttons), never over an empty box.
class AfterFirstPaint final : public QObject {
  public:
    AfterFirstPaint(QWidget& dialog, std::function<void()> start)
        : dialog_(dialog), start_(std::move(start)) {
        dialog_.installEventFilter(this);
        QTimer::singleShot(kPaintWaitMs, this, [this] { run(); });
    }
    ~AfterFirstPaint() override { dialog_.removeEventFilter(this); }
    AfterFirstPaint(const AfterFirstPaint&) = delete;
    AfterFirstPaint& operator=(const AfterFirstPaint&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            // The dialog and its controls are painted and shown in this same pass; the run
            // starts once it is over.
            QTimer::singleShot(0, this, [this] { run(); });
        }
        return false;
    }

  private:
    void run() {
        if (started_) {
            return;
        }
        started_ = true;
        start_();
    }

    QWidget& dialog_;
    std::function<void()> start_;
    bool painted_ = false;
    bool started_ = false;
};

}  // namespace

void QtDialogHost::show_modal(pagerprog::ProgrammingDialog& dialog) {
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

    // The run starts once the modal loop has put the dialog on the screen, drawn.
    const AfterFirstPaint activation(view, [this, &dialog, &view] {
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
