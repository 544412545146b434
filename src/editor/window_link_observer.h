// The main window's side of the programmer link's reports: the connection shows in the
// status line and the "Pager" menu (MainWindow::set_link_status), the polling runs the
// window's Timer1 (MainWindow::set_polling). The progress and the activity of a
// transfer belong to the programming dialog, which hears them while it is open and
// passes the rest on to this observer.
//
// Wiring: make it the link's observer (ProgrammerLink::set_observer) and that of the
// connection polling, for the window's lifetime.
#pragma once

#include "link/link_observer.h"

namespace pagerprog {

class MainWindow;

class WindowLinkObserver final : public LinkObserver {
  public:
    // `window` must outlive the observer.
    explicit WindowLinkObserver(MainWindow& window) : window_(window) {}

    void connection(bool connected) override;
    void polling(bool run) override;

  private:
    MainWindow& window_;
};

}  // namespace pagerprog
