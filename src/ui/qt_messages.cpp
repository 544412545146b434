#include "ui/qt_messages.h"

#include <QMessageBox>
#include <QTextDocument>

namespace pagerprog::ui {

QtMessages::QtMessages(QString title, QWidget* parent)
    : title_(std::move(title)), parent_(parent) {}

MessageAnswer QtMessages::show(std::string_view text, MessageIcon icon, MessageButtons buttons) {
    QMessageBox::Icon qt_icon = QMessageBox::NoIcon;
    switch (icon) {
        case MessageIcon::Warning:
            qt_icon = QMessageBox::Warning;
            break;
        case MessageIcon::Information:
            qt_icon = QMessageBox::Information;
            break;
        case MessageIcon::None:
            break;
    }
    const bool yes_no = buttons == MessageButtons::YesNo;
    QMessageBox box(
        qt_icon, title_, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
        yes_no ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok, parent_.data());
    box.setDefaultButton(yes_no ? QMessageBox::Yes : QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    if (explanation_) {
        const std::string more = explanation_(text);
        if (!more.empty()) {
            // The message keeps its own text; the explanation stands below it.
            box.setInformativeText(
                Qt::convertFromPlainText(QString::fromStdString(more), Qt::WhiteSpaceNormal));
        }
    }
    // The window the box stands over is drawn as it is now before the box appears: a
    // transfer that let no events run may have changed its label and bar.
    if (QWidget* over = parent_.data(); over != nullptr && over->isVisible()) {
        over->window()->repaint();
    }
    const int answer = run_box_ ? run_box_(box) : box.exec();
    if (!yes_no) {
        return MessageAnswer::Ok;
    }
    // Closing a Yes/No box without choosing counts as No: nothing gets overwritten.
    return answer == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}

}  // namespace pagerprog::ui
