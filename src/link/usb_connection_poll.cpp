#include "link/usb_connection_poll.h"

#include <algorithm>
#include <limits>

#include "image/messages.h"
#include "link/usb_link.h"
#include "link/usb_link_status_view.h"
#include "link/usb_port_list.h"

namespace pagerprog {

UsbConnectionPoll::UsbConnectionPoll(UsbLink& link, SerialPortList& ports, LinkStatusView& status)
    : link_(link), ports_(ports), status_(status) {}

bool UsbConnectionPoll::Timer1_Timer() {
    status_.set_Timer1_enabled(false);
    if (link_.busy()) {
        status_.set_Timer1_enabled(true);
        return link_.UsbPort() >= 0;
    }

    const std::vector<std::string> entries = ports_.EnumValues();
    const auto n = static_cast<std::int16_t>(
        std::min<std::size_t>(entries.size(), std::numeric_limits<std::int16_t>::max()));

    bool connected = false;
    if (n > link_.SerialPortCount() && link_.UsbPort() < 0) {
        connected = link_.detect_programmer();
    } else {
        connected = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
            const auto port = com_port_number(entry);
            return port && *port == link_.UsbPort();
        });
    }

    if (connected) {
        status_.set_lblMsg(msg::kBoardConnect, kStatusBlack);
        status_.set_mnuPager_enabled(true);
    } else {
        link_.set_UsbPort(-1);
        status_.set_lblMsg(msg::kBoardDisconnect, kStatusRed);
        status_.set_mnuPager_enabled(false);
    }
    link_.set_SerialPortCount(n);

    status_.set_Timer1_enabled(true);
    return connected;
}

}  // namespace pagerprog
