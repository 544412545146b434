/*
 * Runs the periodic connection check for the USB link. While a transfer or a discovery holds the
 * link, a tick only reports whether a port is known. Otherwise it compares the port map with the
 * link's remembered port count and port number. It runs discovery when a new port has appeared or
 * the retry wait has run out, then reports the verdict. retry_from_ms_ holds the start of the
 * retry wait and is empty while a board is connected.
 */
#include "link/usb_connection_poll.h"

#include <algorithm>
#include <limits>

#include "link/clock.h"
#include "link/link_observer.h"
#include "link/usb_link.h"
#include "link/usb_port_list.h"

namespace pagerprog {

UsbConnectionPoll::UsbConnectionPoll(UsbLink& link, SerialPortList& ports, LinkObserver& observer,
                                     Clock& clock)
    : link_(link), ports_(ports), observer_(observer), clock_(clock) {}

bool UsbConnectionPoll::retry_due() {
    return retry_from_ms_ &&
           elapsed_ms(*retry_from_ms_, clock_.milliseconds()) >= kUsbRetryIntervalMs;
}

bool UsbConnectionPoll::tick() {
    observer_.polling(false);
    // Returning here keeps discovery out of a transfer whose waits pump events into this tick.
    if (link_.busy()) {
        observer_.polling(true);
        return link_.UsbPort() >= 0;
    }

    const std::vector<std::string> entries = ports_.EnumValues();
    const auto n = static_cast<std::int16_t>(
        std::min<std::size_t>(entries.size(), std::numeric_limits<std::int16_t>::max()));

    bool connected = false;
    if (link_.UsbPort() < 0 && (n > link_.SerialPortCount() || retry_due())) {
        connected = link_.detect_programmer();
        // The next retry is due one interval after this discovery has ended.
        retry_from_ms_ = clock_.milliseconds();
    } else {
        connected = std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
            const auto port = com_port_number(entry);
            return port && *port == link_.UsbPort();
        });
    }

    if (connected) {
        retry_from_ms_.reset();
        observer_.connection(true);
    } else {
        // The retry wait starts at the first tick that finds no board and is not restarted by
        // later such ticks.
        if (!retry_from_ms_) {
            retry_from_ms_ = clock_.milliseconds();  // no board known from now on
        }
        link_.set_UsbPort(-1);
        observer_.connection(false);
    }
    // The count is stored on every tick, so a grown map triggers discovery once; a map that
    // shrinks and then grows again triggers it again.
    link_.set_SerialPortCount(n);

    observer_.polling(true);
    return connected;
}

}  // namespace pagerprog
