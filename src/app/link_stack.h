// Everything behind the programs' programmer link, chosen from the command line:
//   pagerprog      the parallel-port link over the port access of --port-io (ppdev by
//                  default on Linux; --parport DEVICE: that one port, at its own
//                  address), or over the simulated board (--simulate or --port-io=sim);
//   pagerprog-usb  the USB link over the machine's serial ports, listed through the
//                  registry's serial-port map (--serial-port adds a device), or over the
//                  simulated USB board (--simulate);
// both with --trace FILE. A simulated board carries a virtual pager that starts out
// holding what a freshly started window holds (fresh_window_image.h).
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "editor/link_kind.h"
#include "link/port_io.h"
#include "link/simulated_usb_board.h"

namespace pagerprog {
class Clock;
class clsRegistryAccess;
class EventPump;
class LptLink;
class Messages;
class ProgrammerLink;
class SerialLib;
class SerialPortList;
class SimulatedLptBoard;
class TraceFile;
class UsbLink;
class UsbTrace;
}  // namespace pagerprog

namespace pagerprog::app {

// What tests change; the programs take the defaults.
struct LinkStackSettings {
    // null: the machine's clock; for the simulated parallel-port board that clock
    // without the pauses the system makes (pause_free_clock.h)
    Clock* clock = nullptr;
    SimulatedUsbBoard::Sleep usb_sleep;  // empty: the simulated USB board sleeps for real
    PortIoSettings port_io;              // where the port-access backends look
};

class LinkStack {
  public:
    struct Result {
        std::unique_ptr<LinkStack> stack;  // null when the options cannot be carried out
        std::string error;                 // then: why, for the user
    };

    // `messages` and `pump` must outlive the stack.
    static Result build(LinkKind kind, const AppOptions& options, Messages& messages,
                        EventPump& pump, const LinkStackSettings& settings = {});

    ~LinkStack();
    LinkStack(const LinkStack&) = delete;
    LinkStack& operator=(const LinkStack&) = delete;

    ProgrammerLink& link() { return *link_; }
    LinkKind kind() const { return kind_; }
    // The link by kind; null for the other kind.
    LptLink* lpt() { return lpt_; }
    UsbLink* usb() { return usb_; }
    // The serial-port map the USB link searches and the polling watches (null for LPT).
    SerialPortList* serial_ports() { return ports_; }
    // The simulated board, when the link runs on one.
    SimulatedLptBoard* lpt_board() { return lpt_board_; }
    SimulatedUsbBoard* usb_board() { return usb_board_.get(); }
    bool simulated() const { return lpt_board_ != nullptr || usb_board_ != nullptr; }
    Clock& clock() { return *clock_; }

  private:
    explicit LinkStack(LinkKind kind);
    std::string build_lpt(const AppOptions& options, Messages& messages, EventPump& pump,
                          const LinkStackSettings& settings);
    std::string build_usb(const AppOptions& options, Messages& messages, EventPump& pump,
                          const LinkStackSettings& settings);

    LinkKind kind_;
    std::unique_ptr<Clock> machine_clock_;
    std::unique_ptr<Clock> own_clock_;
    Clock* clock_ = nullptr;

    // Parallel port.
    std::unique_ptr<PortIo> port_io_;
    SimulatedLptBoard* lpt_board_ = nullptr;
    std::unique_ptr<TraceFile> lpt_trace_;

    // USB.
    std::unique_ptr<clsRegistryAccess> registry_;
    std::unique_ptr<SerialPortList> registry_ports_;
    std::unique_ptr<SerialLib> serial_;
    std::unique_ptr<SimulatedUsbBoard> usb_board_;
    std::unique_ptr<std::ofstream> usb_trace_file_;
    std::unique_ptr<UsbTrace> usb_trace_;
    SerialPortList* ports_ = nullptr;

    // Last, so that it goes first.
    std::unique_ptr<ProgrammerLink> link_;
    LptLink* lpt_ = nullptr;
    UsbLink* usb_ = nullptr;
};

}  // namespace pagerprog::app
