// A progress bar that takes any position: values past either end show as that end,
// where a plain QProgressBar would ignore them and keep showing a stale position.
// A new position is painted when window events next run, never inside the call: the
// parallel-port link moves the bar between two register accesses of a transfer, which
// must not wait for a repaint (QProgressBar::setValue repaints at once).
#pragma once

#include <QProgressBar>

namespace pagerprog::ui {

class ClampedProgressBar final : public QProgressBar {
    Q_OBJECT
  public:
    explicit ClampedProgressBar(QWidget* parent = nullptr);

    // Shows `position`, clamped to [minimum, maximum]; returns the position shown.
    int set_position(int position);
};

}  // namespace pagerprog::ui
