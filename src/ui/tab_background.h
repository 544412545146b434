// The main window's background picture `picTabBack`: the grey texture tiled edge to edge
// from the top-left corner, and a signal when the mouse moves over bare background
// (not over a control lying on it) while mouse tracking is on.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace pagerprog::ui {

class TabBackground final : public QWidget {
    Q_OBJECT
  public:
    explicit TabBackground(QWidget* parent = nullptr);

  signals:
    void mouse_moved_over_background();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QPixmap tile_;
};

}  // namespace pagerprog::ui
