#include "app/link_stack.h"

#include "app/pause_free_clock.h"

#include "editor/fresh_window_image.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link/system_clock.h"
#include "link/trace_file.h"
#include "link/usb_link.h"
#include "link/usb_registry_port_list.h"
#include "link/usb_trace.h"
#include "registry/cls_registry_access.h"
#include "registry/serial_port_map.h"
#include "serial/qt_serial_lib.h"

namespace pagerprog::app {

namespace {

std::string text(const QString& value) {
    return value.toStdString();
}

bool simulates_lpt(const AppOptions& options) {
    return options.simulate ||
           port_io_kind_from_name(text(options.port_io)) == PortIoKind::Simulated;
}

}  // namespace

LinkStack::LinkStack(LinkKind kind) : kind_(kind) {}

LinkStack::~LinkStack() {
    // The link goes before what it talks to; the trace before the file it writes.
    if (lpt_ != nullptr) {
        lpt_->set_trace(nullptr);
    }
    link_.reset();
}

LinkStack::Result LinkStack::build(LinkKind kind, const AppOptions& options, Messages& messages,
                                   EventPump& pump, const LinkStackSettings& settings) {
    std::unique_ptr<LinkStack> stack(new LinkStack(kind));
    if (settings.clock != nullptr) {
        stack->clock_ = settings.clock;
    } else if (kind == LinkKind::Lpt && simulates_lpt(options)) {
        stack->machine_clock_ = std::make_unique<SystemClock>();
        stack->own_clock_ = std::make_unique<PauseFreeClock>(*stack->machine_clock_);
        stack->clock_ = stack->own_clock_.get();
    } else {
        stack->own_clock_ = std::make_unique<SystemClock>();
        stack->clock_ = stack->own_clock_.get();
    }
    const std::string error = kind == LinkKind::Usb
                                  ? stack->build_usb(options, messages, pump, settings)
                                  : stack->build_lpt(options, messages, pump, settings);
    if (!error.empty()) {
        return {nullptr, error};
    }
    return {std::move(stack), {}};
}

std::string LinkStack::build_lpt(const AppOptions& options, Messages& messages, EventPump& pump,
                                 const LinkStackSettings& settings) {
    if (!options.serial_port.isEmpty()) {
        return "--serial-port belongs to the USB program (pagerprog-usb).";
    }
    PortIoKind backend = default_port_io_kind();
    if (!options.port_io.isEmpty()) {
        const auto named = port_io_kind_from_name(text(options.port_io));
        if (!named) {
            return "Unknown --port-io value \"" + text(options.port_io) +
                   "\": use ppdev, direct, inpout or sim.";
        }
        if (options.simulate && *named != PortIoKind::Simulated) {
            return "--simulate and --port-io=" + text(options.port_io) + " do not go together.";
        }
        backend = *named;
    }
    if (options.simulate) {
        backend = PortIoKind::Simulated;
    }
    PortIoSettings port_settings = settings.port_io;
    if (!options.parport.isEmpty()) {
        if (backend == PortIoKind::Simulated) {
            return "--simulate and --parport do not go together.";
        }
        port_settings.parport = std::filesystem::path(text(options.parport));
    }
    PortIoChoice choice = make_port_io(backend, *clock_, port_settings);
    if (!choice.io) {
        return choice.error.empty() ? std::string("The parallel port cannot be reached.")
                                    : choice.error;
    }
    port_io_ = std::move(choice.io);
    lpt_board_ = choice.board;
    if (lpt_board_ != nullptr) {
        lpt_board_->set_pager(fresh_window_image());
    }

    auto link = std::make_unique<LptLink>(*port_io_, *clock_, messages, pump);
    link->set_bases(choice.bases);
    if (!options.trace_file.isEmpty()) {
        std::string error;
        lpt_trace_ = TraceFile::open(std::filesystem::path(text(options.trace_file)), error);
        if (!lpt_trace_) {
            return error.empty() ? "Cannot write the trace file " + text(options.trace_file)
                                 : error;
        }
        link->set_trace(lpt_trace_.get());
    }
    lpt_ = link.get();
    link_ = std::move(link);
    return {};
}

std::string LinkStack::build_usb(const AppOptions& options, Messages& messages, EventPump& pump,
                                 const LinkStackSettings& settings) {
    if (!options.port_io.isEmpty()) {
        return "--port-io belongs to the parallel-port program (pagerprog).";
    }
    if (!options.parport.isEmpty()) {
        return "--parport belongs to the parallel-port program (pagerprog).";
    }
    if (options.simulate && !options.serial_port.isEmpty()) {
        return "--simulate and --serial-port do not go together.";
    }
    SerialLib* serial = nullptr;
    if (options.simulate) {
        usb_board_ = std::make_unique<SimulatedUsbBoard>(
            *clock_, settings.usb_sleep ? settings.usb_sleep : SimulatedUsbBoard::real_sleep());
        usb_board_->set_pager(fresh_window_image());
        serial = usb_board_.get();
        ports_ = usb_board_.get();
    } else {
        SerialPortMap& map = system_serial_ports();
        if (!options.serial_port.isEmpty() && !map.add_extra_ports(text(options.serial_port))) {
            return "--serial-port wants an absolute device path, optionally followed by =COMn "
                   "(n from 1 to 256), not \"" +
                   text(options.serial_port) + "\".";
        }
        // The registry object of the program: the serial-port map is read through it.
        registry_ = std::make_unique<clsRegistryAccess>();
        registry_ports_ = std::make_unique<RegistrySerialPortList>(*registry_);
        ports_ = registry_ports_.get();
        serial_ = std::make_unique<QtSerialLib>(map);
        serial = serial_.get();
    }
    if (!options.trace_file.isEmpty()) {
        usb_trace_file_ = std::make_unique<std::ofstream>(
            std::filesystem::path(text(options.trace_file)), std::ios::out | std::ios::trunc);
        if (!*usb_trace_file_) {
            return "Cannot write the trace file " + text(options.trace_file);
        }
        usb_trace_ = std::make_unique<UsbTrace>(*serial, *clock_, *usb_trace_file_);
        serial = usb_trace_.get();
    }
    auto link = std::make_unique<UsbLink>(*serial, *ports_, *clock_, messages, pump);
    usb_ = link.get();
    link_ = std::move(link);
    return {};
}

}  // namespace pagerprog::app
