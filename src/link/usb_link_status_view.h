// The main window's side of the USB link: the status line lblMsg, the "Pager" menu and
// the polling timer Timer1. The editor model implements it; tests record it.
#pragma once

#include <cstdint>
#include <string_view>

namespace pagerprog {

// Fore colours of lblMsg, as 0xRRGGBB.
inline constexpr std::uint32_t kStatusBlack = 0x000000;
inline constexpr std::uint32_t kStatusRed = 0xFF0000;

class LinkStatusView {
  public:
    virtual ~LinkStatusView() = default;
    // Caption and fore colour of lblMsg.
    virtual void set_lblMsg(std::string_view caption, std::uint32_t fore_colour) = 0;
    virtual void set_mnuPager_enabled(bool enabled) = 0;
    virtual void set_Timer1_enabled(bool enabled) = 0;
};

// For runs without a main window (the command line).
class NullLinkStatusView final : public LinkStatusView {
  public:
    void set_lblMsg(std::string_view, std::uint32_t) override {}
    void set_mnuPager_enabled(bool) override {}
    void set_Timer1_enabled(bool) override {}
};

}  // namespace pagerprog
