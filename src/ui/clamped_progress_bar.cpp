#include "ui/clamped_progress_bar.h"

#include <algorithm>

namespace pagerprog::ui {

ClampedProgressBar::ClampedProgressBar(QWidget* parent) : QProgressBar(parent) {}

int ClampedProgressBar::set_position(int position) {
    const int shown = std::clamp(position, minimum(), std::max(minimum(), maximum()));
    setValue(shown);
    return shown;
}

}  // namespace pagerprog::ui
