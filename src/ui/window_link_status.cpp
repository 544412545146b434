/*
 * Maps the link's status-line, menu and timer calls onto two settings of the main window model:
 * whether it is connected, and whether it polls.
 */
#include "ui/window_link_status.h"

#include "editor/main_window.h"
#include "image/messages.h"

namespace pagerprog::ui {

void WindowLinkStatus::set_lblMsg(std::string_view caption, std::uint32_t fore_colour) {
    const bool connected = caption != msg::kBoardDisconnect && fore_colour != kStatusRed;
    window_.set_link_status(connected);
}

void WindowLinkStatus::set_mnuPager_enabled(bool enabled) {
    const Control* menu = window_.find("mnuPager");
    // A missing menu, or a menu already in the asked state, leaves the verdict as it is.
    if (menu != nullptr && menu->enabled != enabled) {
        window_.set_link_status(enabled);
    }
}

void WindowLinkStatus::set_Timer1_enabled(bool enabled) {
    window_.set_polling(enabled);
}

}  // namespace pagerprog::ui
