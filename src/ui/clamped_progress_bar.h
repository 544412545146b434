// A progress bar that takes any position: values past either end show as that end,
// where a plain QProgressBar would ignore them and keep showing a stale position.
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
