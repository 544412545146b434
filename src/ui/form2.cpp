#include "ui/form2.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "ui/clamped_progress_bar.h"
#include "ui/design_font.h"
#include "ui/twips.h"

namespace pagerprog::ui {

namespace {

constexpr int kClientWidth = 5205;
constexpr int kClientHeight = 3975;

const QColor kGrey(0xC0, 0xC0, 0xC0);
const QColor kTeal(0x00, 0x80, 0x80);
const QColor kCyan(0x00, 0xFF, 0xFF);

void paint_label(QLabel* label, const QColor& fore, const QColor& back) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::Window, back);
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

QLabel* capcode_label(QWidget* parent, const char* name, const char* caption, int top) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(twips_rect(588, top, 4080, 312));
    label->setFont(design_font(QStringLiteral("Courier New"), 12, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paint_label(label, kCyan, kTeal);
    return label;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, int left) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips_rect(left, 2976, 1116, 432));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Form2::Form2(QWidget* parent)
    : QDialog(parent),
      lblAuto1_(capcode_label(this, "lblAuto1", " 1st capcode : ", 252)),
      lblAuto2_(capcode_label(this, "lblAuto2", " 2nd capcode : ", 696)),
      Label1_(new QLabel(this)),
      PB1_(new ClampedProgressBar(this)),
      cmdWrite_(button(this, "cmdWrite", "Write", 1164)),
      cmdExit_(button(this, "cmdExit", "Exit", 3000)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Pager Program"));
    setModal(true);
    setFixedSize(twips_size(kClientWidth, kClientHeight));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kGrey);
    setPalette(palette);
    setAutoFillBackground(true);

    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setGeometry(twips_rect(588, 1128, 4068, 408));
    Label1_->setFont(design_font(QStringLiteral("Courier New"), 18, true));
    Label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paint_label(Label1_, Qt::white, kGrey);

    PB1_->setObjectName(QStringLiteral("PB1"));
    PB1_->setGeometry(twips_rect(588, 1692, 4080, 312));
    PB1_->setRange(0, kProgressMaximum);
    PB1_->setTextVisible(false);

    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    reset_to_design();
}

void Form2::reset_to_design() {
    set_pb1_maximum(kProgressMaximum);
    set_pb1_colour(kBarPurple);
    lblAuto1_->hide();
    lblAuto2_->hide();
    Label1_->clear();
    PB1_->set_position(0);
    PB1_->hide();
    cmdWrite_->hide();
    cmdExit_->hide();
    cmdWrite_->setEnabled(true);
    cmdExit_->setEnabled(true);
}

}  // namespace pagerprog::ui

namespace pagerprog::ui {

void Form2::set_pb1_position(int position) {
    PB1_->set_position(position);
}

void Form2::set_pb1_maximum(int maximum) {
    PB1_->setRange(0, std::max(0, maximum));
}

void Form2::set_pb1_colour(BarColour colour) {
    QPalette bar = PB1_->palette();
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
    Label1_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

}  // namespace pagerprog::ui
