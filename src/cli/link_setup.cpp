/*
 * Builds and owns the stack a programmer link runs on, and tears it down in order. make() creates
 * the clock and event pump and loads the virtual pager image. It then calls build_lpt or
 * build_usb, which pick a real or simulated backend, add the optional trace and store the link
 * last. The link is built on references to the other members, so the destructor resets it first.
 * finish() flushes the traces and writes the simulated pager back to its file.
 */
#include "cli/link_setup.h"

#include <system_error>

#include "cli/sim_faults.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link/simulated_usb_board.h"
#include "link/system_clock.h"
#include "link/trace_file.h"
#include "link/usb_link.h"
#include "link/usb_map_port_list.h"
#include "link/usb_trace.h"
#include "registry/serial_port_map.h"
#include "serial/qt_serial_lib.h"

namespace pagerprog::cli {
namespace fs = std::filesystem;

LinkSetup::LinkSetup(LinkOptions options) : options_(std::move(options)) {}

LinkSetup::~LinkSetup() {
    // The link goes before what it runs over.
    link_.reset();
}

LinkSetup::Made LinkSetup::make(const LinkOptions& options, Messages& messages) {
    Made made;
    // The constructor is private, so make_unique cannot reach it and plain new is used.
    std::unique_ptr<LinkSetup> setup(new LinkSetup(options));
    if (options.fake_clock)
        setup->clock_ = std::make_unique<FakeClock>();
    else
        setup->clock_ = std::make_unique<SystemClock>();
    // The pump's flag is the opposite of fake_clock, so it is true only with the machine's clock.
    setup->pump_ = std::make_unique<CliEventPump>(!options.fake_clock);

    // The virtual pager holds what a fresh window holds unless its file says otherwise.
    setup->pager_file_.memory = fresh_pager_image();
    if (options.pager_file) {
        // A successful load replaces the whole pager_file_, fresh image included; on failure make
        // returns a null setup and the load's error.
        setup->pager_file_ = load_simulated_pager(*options.pager_file);
        if (!setup->pager_file_.ok) {
            made.error = setup->pager_file_.error;
            return made;
        }
    }
    // If the build fails, the half-built setup is destroyed when make returns and only made.error
    // reaches the caller.
    const bool built = options.kind == LinkKind::Usb ? setup->build_usb(messages, made.error)
                                                     : setup->build_lpt(messages, made.error);
    if (built)
        made.setup = std::move(setup);
    return made;
}

bool LinkSetup::build_lpt(Messages& messages, std::string& error) {
    // With --simulate the backend "sim" is used whatever --port-io says; otherwise the backend is
    // --port-io or the platform default.
    const std::string name =
        options_.simulate
            ? "sim"
            : options_.port_io.value_or(std::string(port_io_name(default_port_io_kind())));
    PortIoSettings settings;
    if (options_.parport)
        settings.parport = *options_.parport;
    PortIoChoice choice = make_port_io(name, *clock_, settings);
    if (!choice.io) {
        error = choice.error;
        return false;
    }
    lpt_board_ = choice.board;
    port_io_ = std::move(choice.io);
    // Faults and the pager image are applied only when make_port_io returned a board.
    if (lpt_board_ != nullptr) {
        const LptFaultsResult faults = parse_lpt_faults(options_.sim_faults);
        if (!faults.ok) {
            error = faults.error;
            return false;
        }
        lpt_board_->set_faults(faults.faults);
        lpt_board_->set_pager(pager_file_.memory);
    }
    auto link = std::make_unique<LptLink>(*port_io_, *clock_, messages, *pump_);
    link->set_bases(choice.bases);
    if (options_.trace) {
        lpt_trace_ = TraceFile::open(*options_.trace, error);
        if (!lpt_trace_) {
            return false;  // the error already names the file
        }
        link->set_trace(lpt_trace_.get());
    }
    link_ = std::move(link);
    return true;
}

bool LinkSetup::build_usb(Messages& messages, std::string& error) {
    SerialLib* serial = nullptr;
    SerialPortList* ports = nullptr;
    std::optional<std::int16_t> fixed_port;
    if (options_.simulate) {
        SimulatedUsbBoard::Sleep sleep = SimulatedUsbBoard::real_sleep();
        if (options_.fake_clock) {
            // The cast holds because make creates a FakeClock whenever fake_clock is set; the
            // board's sleeps then advance that clock instead of waiting.
            auto* fake = static_cast<FakeClock*>(clock_.get());
            sleep = [fake](std::int64_t ns) { fake->advance_ns(ns); };
        }
        usb_board_ = std::make_unique<SimulatedUsbBoard>(*clock_, std::move(sleep));
        const UsbFaultsResult faults = parse_usb_faults(options_.sim_faults);
        if (!faults.ok) {
            error = faults.error;
            return false;
        }
        usb_board_->set_faults(faults.faults);
        usb_board_->set_pager(pager_file_.memory);
        // The simulated board serves as both the serial library and the port list.
        serial = usb_board_.get();
        ports = usb_board_.get();
    } else {
        SerialPortMap& map = system_serial_ports();
        qt_serial_ = std::make_unique<QtSerialLib>(map);
        serial = qt_serial_.get();
        if (options_.serial_port) {
            // The device given is the board's: find (or give) it a COM number and search
            // nowhere else.
            const std::string device = *options_.serial_port;
            std::error_code ec;
            if (!fs::exists(device, ec)) {
                error = device + ": no such serial device";
                return false;
            }
            // A port matches when its path text is equal or fs::equivalent finds it is the same
            // file; an error from equivalent counts as no match.
            auto number_of = [&]() -> std::optional<std::uint32_t> {
                for (const SerialPortEntry& entry : map.list()) {
                    if (entry.device_path == device ||
                        fs::equivalent(entry.device_path, device, ec))
                        return entry.com_number;
                }
                return std::nullopt;
            };
            std::optional<std::uint32_t> number = number_of();
            // Only an absolute path may be added as an extra port; the lookup then runs again.
            if (!number && fs::path(device).is_absolute() && map.add_extra_port(device))
                number = number_of();
            if (!number) {
                error = device + ": no COM number could be given to this device";
                return false;
            }
            // For example, a device mapped to number 3 pins the link to port 3 and a list holding
            // only "COM3".
            fixed_port = static_cast<std::int16_t>(*number);
            port_list_ = std::make_unique<FixedSerialPortList>(
                std::vector<std::string>{"COM" + std::to_string(*number)});
        } else {
            port_list_ = std::make_unique<MapSerialPortList>(map);
        }
        ports = port_list_.get();
    }
    if (options_.trace) {
        usb_trace_file_ = std::make_unique<std::ofstream>(*options_.trace, std::ios::trunc);
        if (!*usb_trace_file_) {
            error = options_.trace->string() + ": cannot be written";
            return false;
        }
        // The trace sits between the link and the serial library, so every serial call passes
        // through it.
        usb_trace_ = std::make_unique<UsbTrace>(*serial, *clock_, *usb_trace_file_);
        serial = usb_trace_.get();
    }
    auto link = std::make_unique<UsbLink>(*serial, *ports, *clock_, messages, *pump_);
    if (fixed_port)
        link->set_UsbPort(*fixed_port);
    link_ = std::move(link);
    return true;
}

std::string LinkSetup::access_problem() const {
    return link_ ? link_->access_problem() : std::string{};
}

std::string LinkSetup::transfer_problem() const {
    return link_ ? link_->transfer_problem() : std::string{};
}

bool LinkSetup::finish(std::string& error) {
    if (lpt_trace_)
        lpt_trace_->flush();
    if (usb_trace_file_)
        usb_trace_file_->flush();
    // Without a pager file only the flushes happen.
    if (!options_.pager_file)
        return true;
    const PagerImage* memory = nullptr;
    if (lpt_board_ != nullptr)
        memory = &lpt_board_->pager();
    else if (usb_board_)
        memory = &usb_board_->pager();
    // Without a simulated board there is no image to write back.
    if (memory == nullptr)
        return true;
    return save_simulated_pager(*options_.pager_file, *memory, pager_file_, error);
}

}  // namespace pagerprog::cli
