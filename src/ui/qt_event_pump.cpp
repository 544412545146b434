#include "ui/qt_event_pump.h"

#include <QCoreApplication>

namespace pagerprog::ui {

void QtEventPump::pump() {
    // Focus changes arrive as posted events; run them so a box being left validates now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace pagerprog::ui
