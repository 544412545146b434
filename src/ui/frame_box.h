// A frame as the design draws it: an etched rectangle whose caption sits on its top
// edge, and whose inner coordinates start at the frame's own top-left corner (the caption
// takes no room of its own, so the design positions inside it hold).
#pragma once

#include <QString>
#include <QWidget>

namespace pagerprog::ui {

class FrameBox final : public QWidget {
    Q_OBJECT
  public:
    explicit FrameBox(QWidget* parent = nullptr);

    const QString& title() const { return title_; }
    void setTitle(const QString& title);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString title_;
};

}  // namespace pagerprog::ui
