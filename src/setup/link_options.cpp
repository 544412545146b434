/*
 * Checks the link options from any program's command line before anything is opened, and builds
 * the error texts, worded for pagerctl's --link or for the one-link desktop programs. It also
 * splits a --serial-port value into a device path and an optional COM number, and turns the two
 * test environment variables into option fields.
 */
#include "setup/link_options.h"

#include <filesystem>

#include "link/port_io.h"
#include "registry/serial_port_map.h"

namespace pagerprog::setup {

namespace {

// An unset variable, an empty value and "0" all count as off; any other text, such as "no", counts
// as on.
bool variable_set(const std::optional<std::string>& value) {
    return value && !value->empty() && *value != "0";
}

// How to reach the link an option belongs to, in the words of the program.
std::string usb_only(LinkChoice choice) {
    return choice == LinkChoice::ByOption ? "give --link usb too"
                                          : "it belongs to the USB program (pagerprog-usb)";
}
std::string lpt_only(LinkChoice choice) {
    return choice == LinkChoice::ByOption ? "it does not go with --link usb"
                                          : "it belongs to the parallel-port program (pagerprog)";
}

}  // namespace

bool LinkOptions::simulated() const {
    // A --port-io name that is not known maps to no kind and so does not count as simulated.
    return simulate || (port_io && port_io_kind_from_name(*port_io) == PortIoKind::Simulated);
}

void apply_test_environment(LinkOptions& options, const std::optional<std::string>& fake_clock,
                            const std::optional<std::string>& sim_faults) {
    options.fake_clock = variable_set(fake_clock);
    options.sim_faults = sim_faults.value_or(std::string());
}

std::string unknown_port_io_text(std::string_view name) {
    std::string names;
    // The names are joined as a list whose last separator is "or"; with three kinds this gives "A,
    // B or C". With one kind there is no separator at all.
    for (std::size_t i = 0; i < kPortIoKinds.size(); ++i) {
        if (i > 0) {
            names += i + 1 == kPortIoKinds.size() ? " or " : ", ";
        }
        names += port_io_name(kPortIoKinds[i]);
    }
    return "--port-io takes " + names + ", not \"" + std::string(name) + "\"";
}

std::optional<SerialPortOption> parse_serial_port_option(std::string_view value) {
    SerialPortOption option;
    std::string_view device = value;
    // The last '=' splits off the COM name, so a device path that itself contains '=' still parses
    // when a COM name follows. For example, "/dev/ttyUSB0=COM7" gives the device "/dev/ttyUSB0"
    // and the number 7.
    if (const auto equals = value.rfind('='); equals != std::string_view::npos) {
        const auto number = parse_com_name(value.substr(equals + 1));
        if (!number) {
            return std::nullopt;
        }
        option.com_number = *number;
        device = value.substr(0, equals);
    }
    // A relative path such as "ttyUSB0", or an empty one as in "=COM3", is refused.
    if (device.empty() || !std::filesystem::path(device).is_absolute()) {
        return std::nullopt;
    }
    option.device = std::string(device);
    return option;
}

// Only the first problem found is returned, so the order of checks decides the message. An option
// of the other link is reported before its empty or malformed value. The --port-io kind worked out
// first is then used by the --parport and --simulate checks.
std::string link_options_error(const LinkOptions& o) {
    const bool lpt = o.kind == LinkKind::Lpt;
    std::optional<PortIoKind> port_io_kind;
    if (o.port_io) {
        if (!lpt) {
            return "--port-io sets up the parallel port; " + lpt_only(o.choice);
        }
        if (o.port_io->empty()) {
            return std::string(kPortIoNeedsName);
        }
        port_io_kind = port_io_kind_from_name(*o.port_io);
        if (!port_io_kind) {
            return unknown_port_io_text(*o.port_io);
        }
        if (!port_io_kind_available(*port_io_kind)) {
            return "--port-io=" + *o.port_io + " is not available on this machine";
        }
    }
    if (o.parport) {
        if (!lpt) {
            return "--parport names a parallel port; " + lpt_only(o.choice);
        }
        if (port_io_kind && *port_io_kind != PortIoKind::Ppdev) {
            return "--parport names a ppdev device; it does not go with --port-io=" + *o.port_io;
        }
        if (o.parport->empty()) {
            return std::string(kParportNeedsDevice);
        }
    }
    if (o.serial_port) {
        if (lpt) {
            return "--serial-port names the USB board's device; " + usb_only(o.choice);
        }
        if (o.serial_port->empty()) {
            return std::string(kSerialPortNeedsDevice);
        }
    }
    if (o.trace && o.trace->empty()) {
        return std::string(kTraceNeedsFile);
    }
    if (o.simulate) {
        if (o.serial_port) {
            return "--simulate and --serial-port do not go together";
        }
        // Combining --simulate with --port-io=sim is allowed, because both ask for the same board.
        if (port_io_kind && *port_io_kind != PortIoKind::Simulated) {
            return "--simulate and --port-io=" + *o.port_io + " do not go together";
        }
        if (o.parport) {
            return "--simulate and --parport do not go together";
        }
    }
    // The syntax of --serial-port is checked last. LinkStack::build_usb relies on this check and
    // dereferences the parse result without testing it.
    if (o.serial_port && !parse_serial_port_option(*o.serial_port)) {
        return "--serial-port wants an absolute device path, optionally followed by =COMn "
               "(n from 1 to 256), not \"" +
               *o.serial_port + "\"";
    }
    return {};
}

}  // namespace pagerprog::setup
