#include "ui/tab_background.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/background_texture.h"

namespace pagerprog::ui {

TabBackground::TabBackground(QWidget* parent)
    : QWidget(parent), tile_(QPixmap::fromImage(background_texture())) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TabBackground::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int tile_w = tile_.width();
    const int tile_h = tile_.height();
    const int columns = width() / tile_w;
    const int rows = height() / tile_h;
    // Both ends included, so the last partial column and row are covered too.
    for (int i = 0; i <= columns; ++i) {
        for (int j = 0; j <= rows; ++j) {
            painter.drawPixmap(i * tile_w, j * tile_h, tile_);
        }
    }
}

void TabBackground::mouseMoveEvent(QMouseEvent* event) {
    // Moves over a child that does not track the mouse arrive here as well; only the
    // bare background counts.
    if (childAt(event->position().toPoint()) == nullptr) {
        emit mouse_moved_over_background();
    }
    QWidget::mouseMoveEvent(event);
}

}  // namespace pagerprog::ui
