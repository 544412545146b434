/*
 * Forwards the link's connection and polling reports to the main window's set_link_status and
 * set_polling.
 */
#include "editor/window_link_observer.h"

#include "editor/main_window.h"

namespace pagerprog {

void WindowLinkObserver::connection(bool connected) {
    window_.set_link_status(connected);
}

void WindowLinkObserver::polling(bool run) {
    window_.set_polling(run);
}

}  // namespace pagerprog
