#include "ui/clamped_progress_bar.h"

#include <algorithm>

namespace pagerprog::ui {

ClampedProgressBar::ClampedProgressBar(QWidget* parent) : QProgressBar(parent) {}

int ClampedProgressBar::set_position(int position) {
    const int shown = std::clamp(position, minimum(), std::max(minimum(), maximum()));
    if (shown == value()) {
        return shown;
    }
    // With updates off setValue cannot repaint; switching them on again queues an
    // ordinary update.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    setValue(shown);
    setUpdatesEnabled(updates);
    return shown;
}

}  // namespace pagerprog::ui
