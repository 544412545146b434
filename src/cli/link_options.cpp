#include "cli/link_options.h"

#include "link/port_io.h"

namespace pagerprog::cli {

namespace {

LinkOptionsResult failed(std::string error) {
    LinkOptionsResult r;
    r.error = std::move(error);
    return r;
}

bool variable_set(const std::optional<std::string>& value) {
    return value && !value->empty() && *value != "0";
}

}  // namespace

LinkOptionsResult link_options(const Arguments& args,
                               const std::optional<std::string>& fake_clock_variable,
                               const std::optional<std::string>& sim_faults_variable) {
    LinkOptionsResult result;
    LinkOptions& o = result.options;
    if (const auto link = args.value("--link")) {
        if (*link == "lpt")
            o.kind = LinkKind::Lpt;
        else if (*link == "usb")
            o.kind = LinkKind::Usb;
        else
            return failed("--link takes lpt or usb, not \"" + *link + "\"");
    }
    if (const auto name = args.value("--port-io")) {
        if (o.kind != LinkKind::Lpt)
            return failed("--port-io sets up the parallel port; it does not go with --link usb");
        const auto kind = port_io_kind_from_name(*name);
        if (!kind)
            return failed("--port-io takes ppdev, direct, inpout or sim, not \"" + *name + "\"");
        if (!port_io_kind_available(*kind))
            return failed("--port-io=" + *name + " is not available on this machine");
        o.port_io = *name;
        if (*kind == PortIoKind::Simulated)
            o.simulate = true;
    }
    if (const auto device = args.value("--parport")) {
        if (o.kind != LinkKind::Lpt)
            return failed("--parport names a parallel port; it does not go with --link usb");
        if (o.port_io && port_io_kind_from_name(*o.port_io) != PortIoKind::Ppdev)
            return failed("--parport names a ppdev device; it does not go with --port-io=" +
                          *o.port_io);
        if (device->empty())
            return failed("--parport needs a device, for example /dev/parport1");
        o.parport = std::filesystem::path(*device);
    }
    if (const auto device = args.value("--serial-port")) {
        if (o.kind != LinkKind::Usb)
            return failed("--serial-port names the USB board's device; give --link usb too");
        o.serial_port = *device;
    }
    if (const auto trace = args.value("--trace"))
        o.trace = std::filesystem::path(*trace);
    if (const auto simulate = args.value("--simulate")) {
        if (o.serial_port)
            return failed("--serial-port and --simulate do not go together");
        if (o.port_io && *o.port_io != "sim")
            return failed("--simulate and --port-io=" + *o.port_io + " do not go together");
        if (o.parport)
            return failed("--simulate and --parport do not go together");
        o.simulate = true;
        if (!simulate->empty())
            o.pager_file = std::filesystem::path(*simulate);
    }
    if (o.simulate) {
        o.fake_clock = variable_set(fake_clock_variable);
        if (sim_faults_variable)
            o.sim_faults = *sim_faults_variable;
    }
    result.ok = true;
    return result;
}

}  // namespace pagerprog::cli
