/*
 * Builds the About dialog from the AboutBox model's controls. The Form control supplies the title;
 * every other control becomes a widget through create_control_widget, nested under its container
 * when that container was created earlier, then mirrored and placed at unscaled design size. OK
 * notifies the model and accepts; every reject path, including the close box and Escape, calls
 * Form_Unload first.
 */
#include "ui/frm_about.h"

#include <QLabel>
#include <QPushButton>

#include "editor/about_box.h"
#include "ui/control_widgets.h"
#include "ui/twips.h"

namespace pagerprog::ui {

frmAbout::frmAbout(AboutBox& box, QWidget* parent) : QDialog(parent), box_(box) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About "));
    setModal(true);
    setFixedSize(twips_size(AboutBox::kWidth, AboutBox::kHeight));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const ScaleFactors unscaled{};
    for (const Control& control : box.controls().all()) {
        if (control.kind == ControlKind::Form) {
            setWindowTitle(QString::fromStdString(control.text));
            continue;
        }
        QWidget* parent_widget = this;
        // A container must come before its children in the list; otherwise the child is placed on
        // the dialog itself.
        if (const auto it = widgets_.find(control.container); it != widgets_.end()) {
            parent_widget = it->second;
        }
        QWidget* widget = create_control_widget(control, parent_widget, nullptr);
        // A null widget means the control gets none; it is left out of widgets_, so control()
        // cannot find it.
        if (widget == nullptr) {
            continue;
        }
        widgets_[control.name] = widget;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        mirror_control(widget, control, nullptr);
        place_control(widget, control, unscaled, nullptr);
        if (control.name == "lblTitle") {
            QFont bold = widget->font();
            bold.setBold(true);
            widget->setFont(bold);
        }
    }
    if (auto* ok = qobject_cast<QPushButton*>(control("cmdOK"))) {
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, [this] {
            box_.cmdOK_Click();
            accept();
        });
    }
}

QWidget* frmAbout::control(std::string_view name) const {
    const auto it = widgets_.find(std::string(name));
    return it == widgets_.end() ? nullptr : it->second;
}

void frmAbout::reject() {
    // The close box and Escape end here.
    box_.Form_Unload();
    QDialog::reject();
}

}  // namespace pagerprog::ui
