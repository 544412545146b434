// The USB link's status line, "Pager" menu and polling timer, kept in the main window's
// model so that every view of the model (the Qt window, tests) shows them.
//
// The model keeps the status line and the "Pager" menu as one verdict (connected or not:
// black "  The Programmed Board Connect !" with the menu enabled, red
// "  The Programmed Board Disconnect !" with it disabled). The link always sets the two
// together, with matching values, so the verdict is taken from whichever comes.
#pragma once

#include <cstdint>
#include <string_view>

#include "link/usb_link_status_view.h"

namespace pagerprog {
class MainWindow;
}

namespace pagerprog::ui {

class WindowLinkStatus final : public LinkStatusView {
  public:
    // `window` must outlive this object.
    explicit WindowLinkStatus(MainWindow& window) : window_(window) {}

    // The disconnect caption or a red colour count as "not connected", anything else as
    // connected.
    void set_lblMsg(std::string_view caption, std::uint32_t fore_colour) override;
    void set_mnuPager_enabled(bool enabled) override;
    // Timer1 of the model; the window's 1000 ms timer follows it.
    void set_Timer1_enabled(bool enabled) override;

  private:
    MainWindow& window_;
};

}  // namespace pagerprog::ui
