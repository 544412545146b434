/*
 * Builds and owns the whole link for a program: the clock, then either the parallel-port access or
 * the serial library with its port list, an optional trace layer, and the ProgrammerLink on top.
 * build() validates the options first and sets up the simulated pager image. It then picks the
 * clock before building either kind of link, because both builders dereference clock_. A build
 * that fails part-way returns only an error, and the stack built so far is destroyed. finish()
 * flushes the traces and writes a simulated board's pager back to the file given with --simulate.
 */
#include "setup/link_stack.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/serial_lib.h"
#include "link/simulated_lpt_board.h"
#include "link/system_clock.h"
#include "link/trace_file.h"
#include "link/usb_link.h"
#include "link/usb_trace.h"
#include "registry/cls_registry_access.h"
#include "registry/serial_port_map.h"
#include "setup/pause_free_clock.h"
#include "setup/sim_faults.h"
#include "setup/usb_map_port_list.h"
#include "setup/usb_registry_port_list.h"

namespace pagerprog::setup {

namespace fs = std::filesystem;

namespace {

// The board's device of --serial-port as `map` lists it, with its COM number: the
// device's own entry (or the entry of the device it leads to), else an entry made for
// it, with the number asked for when that is free.
struct BoardPort {
    // The device path as it appears in the map, which can differ from the path given when both
    // name the same device. The link's port list is restricted to this path.
    std::string listed_path;
    std::uint32_t com_number = 0;
    std::string error;
};

// Both filesystem calls use an error_code, so a missing or unreadable path gives an error text
// instead of throwing.
BoardPort board_port(SerialPortMap& map, const SerialPortOption& option) {
    BoardPort port;
    std::error_code ec;
    if (!fs::exists(option.device, ec)) {
        port.error = option.device + ": no such serial device";
        return port;
    }
    const auto listed = [&]() -> bool {
        for (const SerialPortEntry& entry : map.list()) {
            std::error_code same_ec;
            // fs::equivalent also matches a symbolic link given on the command line to the device
            // the map lists, in either direction.
            if (entry.device_path == option.device ||
                fs::equivalent(entry.device_path, option.device, same_ec)) {
                port.listed_path = entry.device_path;
                port.com_number = entry.com_number;
                return true;
            }
        }
        return false;
    };
    // A device the map does not yet list is added with the COM number asked for (0: none), and the
    // list is searched again. The lambda fills `port` on a match.
    if (listed() || (map.add_extra_port(option.device, option.com_number) && listed())) {
        return port;
    }
    port.error = option.device + ": no COM number could be given to this device";
    return port;
}

}  // namespace

LinkStack::LinkStack(LinkOptions options) : options_(std::move(options)) {}

LinkStack::~LinkStack() {
    // The link goes before what it talks to; the trace before the file it writes.
    if (lpt_ != nullptr) {
        lpt_->set_trace(nullptr);
    }
    // The link is reset explicitly while the port access, serial library and trace objects it uses
    // still exist.
    link_.reset();
}

LinkStack::Result LinkStack::build(const LinkOptions& options, Messages& messages, EventPump& pump,
                                   const LinkStackSettings& settings) {
    if (std::string error = link_options_error(options); !error.empty()) {
        return {nullptr, std::move(error)};
    }
    // The constructor is private, which rules out make_unique here.
    std::unique_ptr<LinkStack> stack(new LinkStack(options));
    // The virtual pager holds what a fresh window holds unless its file says otherwise.
    stack->pager_file_.memory = fresh_pager_image();
    // A pager file is read only for a simulated board; without one, the image stays what a fresh
    // window holds.
    if (options.pager_file && options.simulated()) {
        stack->pager_file_ = load_simulated_pager(*options.pager_file);
        if (!stack->pager_file_.ok) {
            return {nullptr, stack->pager_file_.error};
        }
    }
    stack->choose_clock(settings);
    std::string error = options.kind == LinkKind::Usb ? stack->build_usb(messages, pump, settings)
                                                      : stack->build_lpt(messages, pump, settings);
    if (!error.empty()) {
        return {nullptr, std::move(error)};
    }
    return {std::move(stack), {}};
}

// A clock passed in by the caller is used but not owned. A fake clock has priority over the
// pause-free clock. machine_clock_ is declared before own_clock_, so the PauseFreeClock is
// destroyed before the clock it wraps.
void LinkStack::choose_clock(const LinkStackSettings& settings) {
    if (settings.clock != nullptr) {
        clock_ = settings.clock;
        return;
    }
    if (options_.fake_time()) {
        own_clock_ = std::make_unique<FakeClock>();
    } else if (options_.kind == LinkKind::Lpt && options_.simulated()) {
        machine_clock_ = std::make_unique<SystemClock>();
        own_clock_ = std::make_unique<PauseFreeClock>(*machine_clock_);
    } else {
        own_clock_ = std::make_unique<SystemClock>();
    }
    clock_ = own_clock_.get();
}

std::string LinkStack::build_lpt(Messages& messages, EventPump& pump,
                                 const LinkStackSettings& settings) {
    // Precedence is the simulated board first, then the --port-io name, then the platform default.
    // value_or only guards a name that link_options_error has already accepted.
    PortIoKind backend = default_port_io_kind();
    if (options_.simulated()) {
        backend = PortIoKind::Simulated;
    } else if (options_.port_io) {
        backend = port_io_kind_from_name(*options_.port_io).value_or(backend);
    }
    PortIoSettings port_settings = settings.port_io;
    if (options_.parport) {
        port_settings.parport = fs::path(*options_.parport);
    }
    PortIoChoice choice = make_port_io(backend, *clock_, port_settings);
    if (!choice.io) {
        return choice.error.empty() ? std::string("The parallel port cannot be reached.")
                                    : choice.error;
    }
    port_io_ = std::move(choice.io);
    lpt_board_ = choice.board;
    // A board is handed back only when the port access is a simulated one; faults and the pager
    // image apply only to it.
    if (lpt_board_ != nullptr) {
        const LptFaultsResult faults = parse_lpt_faults(options_.sim_faults);
        if (!faults.ok) {
            return faults.error;
        }
        lpt_board_->set_faults(faults.faults);
        lpt_board_->set_pager(pager_file_.memory);
    }

    auto link = std::make_unique<LptLink>(*port_io_, *clock_, messages, pump);
    link->set_bases(choice.bases);
    if (options_.trace) {
        std::string error;
        lpt_trace_ = TraceFile::open(fs::path(*options_.trace), error);
        if (!lpt_trace_) {
            return error;
        }
        link->set_trace(lpt_trace_.get());
    }
    lpt_ = link.get();
    link_ = std::move(link);
    return {};
}

std::string LinkStack::build_usb(Messages& messages, EventPump& pump,
                                 const LinkStackSettings& settings) {
    SerialLib* serial = nullptr;
    std::optional<std::uint32_t> board_com;
    if (options_.simulated()) {
        SimulatedUsbBoard::Sleep sleep = settings.usb_sleep;
        // The cast holds because choose_clock makes a FakeClock exactly when fake_time() is true
        // and no clock was passed in, which is the condition tested here. On that clock the
        // board's sleeps advance fake time instead of waiting.
        if (!sleep && options_.fake_time() && settings.clock == nullptr) {
            auto* fake = static_cast<FakeClock*>(clock_);
            sleep = [fake](std::int64_t ns) { fake->advance_ns(ns); };
        }
        usb_board_ = std::make_unique<SimulatedUsbBoard>(
            *clock_, sleep ? std::move(sleep) : SimulatedUsbBoard::real_sleep());
        const UsbFaultsResult faults = parse_usb_faults(options_.sim_faults);
        if (!faults.ok) {
            return faults.error;
        }
        usb_board_->set_faults(faults.faults);
        usb_board_->set_pager(pager_file_.memory);
        // The simulated board serves both as the serial library and as the port list the link
        // searches.
        serial = usb_board_.get();
        ports_ = usb_board_.get();
    } else {
        if (!settings.serial_lib) {
            return "This program cannot reach serial ports: use --simulate.";
        }
        SerialPortMap& map =
            settings.serial_ports != nullptr ? *settings.serial_ports : system_serial_ports();
        if (options_.serial_port) {
            // The board is on the device given: the link searches nowhere else.
            const BoardPort port =
                board_port(map, *parse_serial_port_option(*options_.serial_port));
            if (!port.error.empty()) {
                return port.error;
            }
            // The COM number the board was found or registered under. The link is set to start on
            // it, and OneDevicePortList keeps the search to that one device.
            board_com = port.com_number;
            own_ports_ = std::make_unique<OneDevicePortList>(map, port.listed_path);
        } else {
            // The serial-port map as the registry shows it.
            clsRegistryAccess* registry = settings.registry;
            if (registry == nullptr) {
                registry_ = std::make_unique<clsRegistryAccess>();
                registry = registry_.get();
            }
            own_ports_ = std::make_unique<RegistrySerialPortList>(*registry);
        }
        ports_ = own_ports_.get();
        // The factory receives the same map the port list was built from, so a COM number added by
        // board_port is also known to the serial library.
        serial_ = settings.serial_lib(map);
        serial = serial_.get();
    }
    if (options_.trace) {
        usb_trace_file_ = std::make_unique<std::ofstream>(fs::path(*options_.trace),
                                                          std::ios::out | std::ios::trunc);
        if (!*usb_trace_file_) {
            return "Cannot write the trace file " + *options_.trace;
        }
        // The trace wraps whichever serial library was chosen, so the link's traffic passes
        // through it on a real port and on the simulated board alike.
        usb_trace_ = std::make_unique<UsbTrace>(*serial, *clock_, *usb_trace_file_);
        serial = usb_trace_.get();
    }
    auto link = std::make_unique<UsbLink>(*serial, *ports_, *clock_, messages, pump);
    if (board_com) {
        // COM numbers come from the map as unsigned 32-bit values and are narrowed to the link's
        // 16-bit port numbers.
        link->set_UsbPort(static_cast<std::int16_t>(*board_com));
    }
    usb_ = link.get();
    link_ = std::move(link);
    return {};
}

// The traces are flushed even when no pager file is written. Without --simulate=FILE, or without a
// simulated board, the result is true. The parallel-port board is checked first; a stack holds
// only one kind of board.
bool LinkStack::finish(std::string& error) {
    if (lpt_trace_) {
        lpt_trace_->flush();
    }
    if (usb_trace_file_) {
        usb_trace_file_->flush();
    }
    if (!options_.pager_file) {
        return true;
    }
    const PagerImage* memory = nullptr;
    if (lpt_board_ != nullptr) {
        memory = &lpt_board_->pager();
    } else if (usb_board_) {
        memory = &usb_board_->pager();
    }
    if (memory == nullptr) {
        return true;
    }
    return save_simulated_pager(*options_.pager_file, *memory, pager_file_, error);
}

}  // namespace pagerprog::setup
