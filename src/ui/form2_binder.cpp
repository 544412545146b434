#include "ui/form2_binder.h"

#include <QLabel>
#include <QPushButton>

#include "editor/programming_dialog.h"
#include "ui/form2.h"

namespace pagerprog::ui {

Form2Binder::Form2Binder(pagerprog::ProgrammingDialog& model, Form2& view)
    : model_(model), view_(view) {
    model_.set_observer(this);
    connect(view_.cmdWrite(), &QPushButton::clicked, this, [this] {
        model_.cmdWrite_Click();
        // A refused press changes nothing; show the model's state either way.
        mirror("cmdWrite");
        mirror("cmdExit");
    });
    connect(view_.cmdExit(), &QPushButton::clicked, this, [this] {
        model_.cmdExit_Click();
        mirror("cmdExit");
    });
    view_.set_close_request([this] {
        // Refused while a transfer runs; otherwise the model closes and says so.
        model_.request_close();
    });
    mirror_all();
}

Form2Binder::~Form2Binder() {
    model_.set_observer(nullptr);
    view_.set_close_request({});
}

void Form2Binder::mirror_all() {
    for (const Control& control : model_.controls()) {
        mirror(control.name);
    }
}

void Form2Binder::mirror_bar() {
    const ProgressBarState& bar = model_.pb1();
    // The maximum first, so that a position above the old maximum is not clipped.
    view_.set_pb1_maximum(bar.maximum);
    view_.set_pb1_position(bar.position);
    view_.set_pb1_colour(bar.colour);
}

void Form2Binder::mirror(const std::string& name) {
    const Control* control = model_.find(name);
    if (control == nullptr) {
        return;
    }
    const QString text = QString::fromStdString(control->text);
    if (control->kind == ControlKind::Form) {
        if (view_.windowTitle() != text) {
            view_.setWindowTitle(text);
        }
        if (model_.closed()) {
            // The run is over (or the person closed the dialog): end the modal loop.
            view_.done(QDialog::Accepted);
        }
        return;
    }
    QWidget* widget = view_.control(name);
    if (widget == nullptr) {
        return;
    }
    if (name == "PB1") {
        mirror_bar();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text() != text) {
            label->setText(text);
        }
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        if (button->text() != text) {
            button->setText(text);
        }
    }
    widget->setHidden(!control->visible);
    widget->setEnabled(control->enabled);
}

}  // namespace pagerprog::ui
