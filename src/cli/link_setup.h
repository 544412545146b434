// The programmer link a read, write or verify runs over, built from the link options:
// the parallel-port link over the chosen port-I/O backend or the USB link over the
// machine's serial ports, or either over its simulated board with a virtual pager; the
// clock (the machine's, or a fake one for a simulation in tests); the trace.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_event_pump.h"
#include "cli/link_options.h"
#include "cli/simulated_pager_file.h"
#include "link/clock.h"
#include "link/host.h"
#include "link/port_io.h"
#include "link/programmer_link.h"
#include "link/serial_lib.h"
#include "link/usb_port_list.h"

namespace pagerprog {
class LptLink;
class UsbLink;
class SimulatedLptBoard;
class SimulatedUsbBoard;
class SerialPortMap;
class QtSerialLib;
class TraceFile;
class UsbTrace;
}  // namespace pagerprog

namespace pagerprog::cli {

class LinkSetup {
  public:
    ~LinkSetup();
    LinkSetup(const LinkSetup&) = delete;
    LinkSetup& operator=(const LinkSetup&) = delete;

    struct Made {
        std::unique_ptr<LinkSetup> setup;  // null when it could not be built
        std::string error;                 // why, for the user
    };
    // `messages` is where the link shows its messages; it must outlive the setup.
    static Made make(const LinkOptions& options, Messages& messages);

    ProgrammerLink& link() { return *link_; }
    LinkKind kind() const { return options_.kind; }
    // --serial-port: the board is taken to be on that device, no discovery first.
    bool fixed_port() const { return options_.serial_port.has_value(); }
    // Why the hardware could not be reached, for the user; empty when nothing is known.
    std::string access_problem() const;
    // Why the last transfer could not begin (the port held by another program).
    std::string transfer_problem() const;

    // The end of the run: the trace is flushed and the virtual pager written back to its
    // file (--simulate=PAGER.tbl). False with `error` when the file could not be written.
    bool finish(std::string& error);

  private:
    explicit LinkSetup(LinkOptions options);
    bool build_lpt(Messages& messages, std::string& error);
    bool build_usb(Messages& messages, std::string& error);
    bool open_trace(std::string& error);

    LinkOptions options_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<CliEventPump> pump_;
    SimulatedPagerFile pager_file_;

    // Parallel port.
    std::unique_ptr<PortIo> port_io_;
    SimulatedLptBoard* lpt_board_ = nullptr;
    std::unique_ptr<TraceFile> lpt_trace_;
    // USB.
    std::unique_ptr<SimulatedUsbBoard> usb_board_;
    std::unique_ptr<QtSerialLib> qt_serial_;
    std::unique_ptr<SerialPortList> port_list_;
    std::unique_ptr<std::ofstream> usb_trace_file_;
    std::unique_ptr<UsbTrace> usb_trace_;

    std::unique_ptr<ProgrammerLink> link_;
};

}  // namespace pagerprog::cli
