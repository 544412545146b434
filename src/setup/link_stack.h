// Everything behind a program's programmer link, built from its link options
// (link_options.h) the same way in every program:
//   - the clock: the machine's; for the simulated parallel-port board that clock without
//     the pauses the system makes (pause_free_clock.h); a fake clock for tests;
//   - the parallel-port link over the port access of --port-io (the platform's default
//     without it; --parport DEVICE: that one port, at its own address), or over the
//     simulated board;
//   - the USB link over the machine's serial ports, listed through the registry's
//     serial-port map (--serial-port DEVICE: that device only), or over the simulated
//     USB board;
//   - a simulated board's faults (for tests) and its virtual pager: what a freshly
//     started window holds, or the pager file of --simulate=PAGER.tbl, written back at
//     the end;
//   - the trace of --trace FILE.
// The serial library over real ports is the program's (Qt's serial port, for example):
// the program passes a factory for it, so that this layer stays free of Qt.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "editor/link_kind.h"
#include "link/port_io.h"
#include "link/simulated_usb_board.h"
#include "setup/link_options.h"
#include "setup/simulated_pager_file.h"

namespace pagerprog {
class Clock;
class clsRegistryAccess;
class EventPump;
class LptLink;
class Messages;
class ProgrammerLink;
class SerialLib;
class SerialPortList;
class SerialPortMap;
class SimulatedLptBoard;
class TraceFile;
class UsbLink;
class UsbTrace;
}  // namespace pagerprog

namespace pagerprog::setup {

// Makes the serial library that opens the ports `map` lists; `map` outlives it.
using SerialLibFactory = std::function<std::unique_ptr<SerialLib>(SerialPortMap& map)>;

struct LinkStackSettings {
    // The serial library over the machine's serial ports. Without it the USB link can
    // only run on the simulated board.
    SerialLibFactory serial_lib;

    // What tests change; the programs take the defaults.
    Clock* clock = nullptr;                 // null: the clock policy above
    SimulatedUsbBoard::Sleep usb_sleep;     // empty: the simulated USB board sleeps for real
                                            // (on a fake clock: moves it on)
    PortIoSettings port_io;                 // where the port-access backends look
    SerialPortMap* serial_ports = nullptr;  // null: the machine's (system_serial_ports())
    clsRegistryAccess* registry = nullptr;  // null: the platform's registry, owned here
};

class LinkStack {
  public:
    struct Result {
        std::unique_ptr<LinkStack> stack;  // null when the options cannot be carried out
        std::string error;                 // then: why, for the user
    };

    // `messages` and `pump` must outlive the stack, and so must what `settings` points to.
    static Result build(const LinkOptions& options, Messages& messages, EventPump& pump,
                        const LinkStackSettings& settings = {});

    ~LinkStack();
    LinkStack(const LinkStack&) = delete;
    LinkStack& operator=(const LinkStack&) = delete;

    ProgrammerLink& link() { return *link_; }
    LinkKind kind() const { return options_.kind; }
    // The link by kind; null for the other kind.
    LptLink* lpt() { return lpt_; }
    UsbLink* usb() { return usb_; }
    // The serial ports the USB link searches and the polling watches (null for LPT).
    SerialPortList* serial_ports() { return ports_; }
    // The simulated board, when the link runs on one.
    SimulatedLptBoard* lpt_board() { return lpt_board_; }
    SimulatedUsbBoard* usb_board() { return usb_board_.get(); }
    bool simulated() const { return lpt_board_ != nullptr || usb_board_ != nullptr; }
    // The USB link on a real port waits in the serial library, which blocks on the port
    // until bytes come or the slice ends: a host's event pump need not pause as well.
    bool waits_block_on_the_port() const { return kind() == LinkKind::Usb && !simulated(); }
    Clock& clock() { return *clock_; }
    // --serial-port was given: the link starts on the board's port, so no search is
    // needed to find the board.
    bool board_port_given() const { return options_.serial_port.has_value(); }

    // The end of a run: the trace is flushed and the virtual pager written back to its
    // file (--simulate=PAGER.tbl). False with `error` when the file could not be written.
    bool finish(std::string& error);

  private:
    explicit LinkStack(LinkOptions options);
    void choose_clock(const LinkStackSettings& settings);
    std::string build_lpt(Messages& messages, EventPump& pump, const LinkStackSettings& settings);
    std::string build_usb(Messages& messages, EventPump& pump, const LinkStackSettings& settings);

    LinkOptions options_;
    std::unique_ptr<Clock> machine_clock_;
    std::unique_ptr<Clock> own_clock_;
    Clock* clock_ = nullptr;
    SimulatedPagerFile pager_file_;

    // Parallel port.
    std::unique_ptr<PortIo> port_io_;
    SimulatedLptBoard* lpt_board_ = nullptr;
    std::unique_ptr<TraceFile> lpt_trace_;

    // USB.
    std::unique_ptr<clsRegistryAccess> registry_;
    std::unique_ptr<SerialPortList> own_ports_;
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

}  // namespace pagerprog::setup
