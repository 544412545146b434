/*
 * Paints the frame itself: an etched rectangle shifted down by half a text line when a title
 * exists, with the title drawn over a window-coloured patch that breaks the top edge. setTitle
 * repaints only on a real change.
 */
#include "ui/frame_box.h"

#include <QPainter>

namespace pagerprog::ui {

FrameBox::FrameBox(QWidget* parent) : QWidget(parent) {}

void FrameBox::setTitle(const QString& title) {
    if (title_ != title) {
        title_ = title;
        update();
    }
}

void FrameBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = title_.isEmpty() ? 0 : metrics.height() / 2;
    // The two pixels taken off leave room for the light copy drawn one pixel right and one pixel
    // down.
    const QRect box(0, top, width() - 2, height() - top - 2);
    // Etched edge: a shadow line with a light line just inside and below it.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(box.translated(1, 1));
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box);
    if (title_.isEmpty()) {
        return;
    }
    const int indent = metrics.averageCharWidth();
    const int text_width = metrics.horizontalAdvance(title_);
    // The caption width is capped so it stays an indent short of the frame's right side.
    const QRect caption(indent, 0, std::min(text_width + indent, width() - 2 * indent),
                        metrics.height());
    // The caption interrupts the top edge.
    painter.fillRect(caption, palette().brush(QPalette::Window));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption.adjusted(indent / 2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     title_);
}

}  // namespace pagerprog::ui
