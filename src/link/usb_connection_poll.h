// The connection polling for the USB programmer (one tick a second while the polling
// runs): it watches the serial-port map, runs discovery again when a port has appeared
// while no board is known, and reports the verdict, connected or not, to its observer.
//
// While no board is known it also runs discovery again every kUsbRetryIntervalMs, even
// when the map has not grown: a board whose port stayed listed (after a transient error
// of a transfer, or when another program held the port while it was being plugged in)
// then comes back by itself. Such a retry shows no message, like every discovery outside
// start-up, and costs kUsbProbeWindowMs for every listed port that sends nothing.
#pragma once

#include <cstdint>
#include <optional>

namespace pagerprog {

class Clock;
class LinkObserver;
class SerialPortList;
class UsbLink;

// How long after the poll found no board known, or after its last discovery ended, the
// next discovery is due when the map has not grown.
inline constexpr std::uint32_t kUsbRetryIntervalMs = 3000;

class UsbConnectionPoll {
  public:
    // All references must outlive the poll; normally `ports` is the list the link
    // searches, `observer` the link's and `clock` the link's clock.
    UsbConnectionPoll(UsbLink& link, SerialPortList& ports, LinkObserver& observer, Clock& clock);

    // One tick:
    // 1. Polling paused.
    // 2. Enumerate the map (n entries). When UsbPort < 0 and either n > SerialPortCount
    //    or the retry is due, run discovery; its result is the connection state.
    //    Otherwise the board is connected when some entry names UsbPort.
    // 3. Reports the connection state; not connected: UsbPort -1 first.
    // 4. SerialPortCount = n; polling runs again.
    // Returns the connection state. A tick that comes while the link is busy (its waits
    // let window events run) changes nothing, so that no discovery runs inside a
    // transfer or another discovery; it returns whether a board is known.
    bool tick();

  private:
    bool retry_due();

    UsbLink& link_;
    SerialPortList& ports_;
    LinkObserver& observer_;
    Clock& clock_;
    // While no board is known: when the wait for the next retry began.
    std::optional<std::uint32_t> retry_from_ms_;
};

}  // namespace pagerprog
