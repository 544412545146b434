/*
 * Lays out the programming dialog from kProgrammingDialogDesign. The Form row sets the title,
 * fixed size and background, PB1 becomes a ClampedProgressBar, Button rows become push buttons and
 * all other rows become labels, each kept by name in widgets_. The constructor caches the named
 * widgets and ends in reset_to_design; after that, the set_pb1_* and set_label1_text setters drive
 * the bar and the activity text. Closing goes through reject, which defers to the close-request
 * handler when one is set.
 */
#include "ui/form2.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "editor/programming_dialog_design.h"
#include "ui/clamped_progress_bar.h"
#include "ui/control_widgets.h"
#include "ui/design_font.h"
#include "ui/twips.h"

namespace pagerprog::ui {

namespace {

// Copies by explicit length, so the view need not be null-terminated.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect design_rect(const DialogControlDesign& d) {
    return twips_rect(d.design.left, d.design.top, d.design.width, d.design.height);
}

// Colours, font and geometry of the design row.
void apply_design(QWidget* widget, const DialogControlDesign& d) {
    widget->setObjectName(qs(d.name));
    widget->setGeometry(design_rect(d));
    // An empty font name keeps the inherited font.
    if (!d.font_name.empty()) {
        widget->setFont(design_font(qs(d.font_name), d.font_size, d.bold));
    }
    // Only labels take the design's colours, with autofill so the back colour is painted; buttons
    // keep the platform look.
    if (d.kind == ControlKind::Label) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, colour_from_bgr(d.fore_color));
        palette.setColor(QPalette::Window, colour_from_bgr(d.back_color));
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
}

QLabel* make_label(QWidget* parent, const DialogControlDesign& d) {
    auto* label = new QLabel(qs(d.text), parent);
    apply_design(label, d);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QPushButton* make_button(QWidget* parent, const DialogControlDesign& d) {
    auto* button = new QPushButton(qs(d.text), parent);
    apply_design(button, d);
    // Enter must not press "Write" by accident: a write only starts on a deliberate press.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

Form2::Form2(QWidget* parent) : QDialog(parent) {
    for (const DialogControlDesign& d : kProgrammingDialogDesign) {
        QWidget* widget = nullptr;
        if (d.kind == ControlKind::Form) {
            setObjectName(qs(d.name));
            setWindowTitle(qs(d.text));
            setFixedSize(twips_size(d.design.width, d.design.height));
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, colour_from_bgr(d.back_color));
            setPalette(palette);
            setAutoFillBackground(true);
            continue;
        }
        // PB1 is matched by name before any kind check, so it always becomes the clamped bar.
        if (d.name == "PB1") {
            PB1_ = new ClampedProgressBar(this);
            apply_design(PB1_, d);
            PB1_->setRange(0, kProgressMaximum);
            PB1_->setTextVisible(false);
            widget = PB1_;
        } else if (d.kind == ControlKind::Button) {
            widget = make_button(this, d);
        } else {
            widget = make_label(this, d);
        }
        widgets_[std::string(d.name)] = widget;
    }
    // These rows must exist with these kinds, since reset_to_design uses the pointers without a
    // null check.
    lblAuto1_ = qobject_cast<QLabel*>(control("lblAuto1"));
    lblAuto2_ = qobject_cast<QLabel*>(control("lblAuto2"));
    Label1_ = qobject_cast<QLabel*>(control("Label1"));
    cmdWrite_ = qobject_cast<QPushButton*>(control("cmdWrite"));
    cmdExit_ = qobject_cast<QPushButton*>(control("cmdExit"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    reset_to_design();
}

QWidget* Form2::control(std::string_view name) const {
    const auto it = widgets_.find(std::string(name));
    return it == widgets_.end() ? nullptr : it->second;
}

void Form2::reset_to_design() {
    set_pb1_maximum(kProgressMaximum);
    set_pb1_colour(kBarPurple);
    PB1_->set_position(0);
    // The Form row has no widget, so control() returns null and the row is skipped; every other
    // row is enabled and shown or hidden by its design flag.
    for (const DialogControlDesign& d : kProgrammingDialogDesign) {
        if (QWidget* widget = control(d.name)) {
            widget->setHidden(!d.visible);
            widget->setEnabled(true);
        }
    }
    lblAuto1_->setText(qs(kLblAuto1Caption));
    lblAuto2_->setText(qs(kLblAuto2Caption));
    Label1_->clear();
}

void Form2::set_pb1_position(int position) {
    PB1_->set_position(position);
}

void Form2::set_pb1_maximum(int maximum) {
    // The value is read before setRange because QProgressBar resets itself when its value falls
    // outside the new range; the saved position then goes back through set_position. A negative
    // maximum becomes 0.
    const int position = PB1_->value();
    PB1_->setRange(0, std::max(0, maximum));
    PB1_->set_position(position);
}

void Form2::set_pb1_colour(BarColour colour) {
    QPalette bar = PB1_->palette();
    // Otherwise rgb is read as 0xRRGGBB: 0x123456 gives red 0x12, green 0x34 and blue 0x56.
    if (colour.system_highlight) {
        bar.setColor(QPalette::Highlight, QApplication::palette().color(QPalette::Highlight));
    } else {
        bar.setColor(QPalette::Highlight, QColor(static_cast<int>((colour.rgb >> 16) & 0xFF),
                                                 static_cast<int>((colour.rgb >> 8) & 0xFF),
                                                 static_cast<int>(colour.rgb & 0xFF)));
    }
    PB1_->setPalette(bar);
}

void Form2::set_pb1_visible(bool visible) {
    PB1_->setVisible(visible);
}

void Form2::set_label1_text(std::string_view text) {
    Label1_->setText(qs(text));
}

void Form2::reject() {
    // With a handler set, the dialog stays open here; it ends only when that side calls done().
    if (close_request_) {
        close_request_();
        return;
    }
    QDialog::reject();
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Escape is accepted and dropped, so QDialog never turns it into a reject.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace pagerprog::ui
