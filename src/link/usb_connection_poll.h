// The main window's connection polling for the USB programmer (the Timer1 tick, once a
// second): it watches the serial-port map, runs discovery again when a port has appeared
// while no board is known, and shows the verdict in the status line and the "Pager" menu.
#pragma once

namespace pagerprog {

class LinkStatusView;
class SerialPortList;
class UsbLink;

class UsbConnectionPoll {
  public:
    // All references must outlive the poll; normally `ports` is the list the link
    // searches and `status` the view it reports to.
    UsbConnectionPoll(UsbLink& link, SerialPortList& ports, LinkStatusView& status);

    // One tick:
    // 1. Timer1 off.
    // 2. Enumerate the map (n entries). When n > SerialPortCount and UsbPort < 0, run
    //    discovery; its result is the connection state. Otherwise the board is connected
    //    when some entry names UsbPort.
    // 3. Connected: black "  The Programmed Board Connect !", "Pager" enabled.
    //    Not connected: UsbPort -1, red "  The Programmed Board Disconnect !", "Pager"
    //    disabled.
    // 4. SerialPortCount = n; Timer1 on.
    // Returns the connection state. A tick that comes while the link is busy (its waits
    // let window events run) changes nothing, so that no discovery runs inside a
    // transfer or another discovery; it returns whether a board is known.
    bool Timer1_Timer();

  private:
    UsbLink& link_;
    SerialPortList& ports_;
    LinkStatusView& status_;
};

}  // namespace pagerprog
