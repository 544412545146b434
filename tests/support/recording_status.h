// The main window's side of the USB link for tests: the status line, the "Pager" menu and
// the polling timer, as the link last set them. The status line starts with the window's
// design caption in a colour the link never gives it, so a test sees what the link changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/usb_link_status_view.h"

namespace pagerprog::test {

class RecordingStatus final : public LinkStatusView {
  public:
    void set_lblMsg(std::string_view text, std::uint32_t colour) override {
        caption = std::string(text);
        fore_colour = colour;
    }
    void set_mnuPager_enabled(bool enabled) override { pager_enabled = enabled; }
    void set_Timer1_enabled(bool enabled) override { timer_calls.push_back(enabled); }

    std::string caption = "Message:";
    std::uint32_t fore_colour = 0x123456;  // neither black nor red
    bool pager_enabled = true;
    std::vector<bool> timer_calls;  // every enable (true) and disable (false), in order
};

}  // namespace pagerprog::test
