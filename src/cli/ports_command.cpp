// pagerctl ports [--port-io=NAME]: the serial ports the USB link can search, with their
// COM numbers, and the parallel ports the port-I/O backend can reach (with ppdev: every
// port the system shows, with its address), each with what stands in the way when it
// cannot be used.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/hex_text.h"
#include "cli/parallel_port_list.h"
#include "link/lpt_signals.h"
#include "link/port_io.h"
#include "registry/serial_port_map.h"
#include "setup/link_options.h"

namespace pagerprog::cli {

namespace {

// Writes "0x", then the high byte and the low byte through hex_byte, so both bytes of the address
// appear.
std::string base_text(std::uint16_t base) {
    return "0x" + hex_byte(static_cast<std::uint8_t>(base >> 8)) +
           hex_byte(static_cast<std::uint8_t>(base & 0xFF));
}

// Why the serial device cannot be opened for reading and writing; empty when it can.
std::string serial_access_problem(const std::string& device) {
#ifndef _WIN32
    // Read and write permission are checked together; success means the port is usable.
    if (::access(device.c_str(), R_OK | W_OK) == 0)
        return {};
    // errno is copied at once, before stat or getgrgid can change it.
    const int error = errno;
    if (error == EACCES) {
        // The group that owns the device is named; "dialout" is named only when that group cannot
        // be found.
        std::string group = "dialout";
        struct stat st {};
        if (::stat(device.c_str(), &st) == 0) {
            if (const struct group* g = ::getgrgid(st.st_gid))
                group = g->gr_name;
        }
        return "no permission to open it; access is granted to the group \"" + group +
               "\": add your user to it (sudo usermod -aG " + group +
               " $USER), then log out and in again";
    }
    // Any other failure, such as a missing device, is reported by its system message.
    return std::strerror(error);
#else
    // On Windows no check is made, so every port is shown as usable.
    static_cast<void>(device);
    return {};
#endif
}

void list_serial_ports(std::ostream& out) {
    out << "Serial ports (--link usb; the board is searched on each):\n";
    const std::vector<SerialPortEntry> ports = system_serial_ports().list();
    if (ports.empty())
        out << "  none found\n";
    for (const SerialPortEntry& entry : ports) {
        const std::string name = entry.port_name();
        // Names are padded to seven columns with at least one space: "COM3" gets three spaces, and
        // a name of seven or more characters gets one.
        out << "  " << name << std::string(name.size() < 7 ? 7 - name.size() : 1, ' ')
            << entry.device_path;
        const std::string problem = serial_access_problem(entry.device_path);
        out << (problem.empty() ? "  usable" : "  " + problem) << '\n';
    }
}

}  // namespace

void list_parallel_ports(PortIoKind kind, std::ostream& out, const PortIoSettings& roots) {
    out << "Parallel ports (--link lpt, --port-io=" << port_io_name(kind) << "):\n";
    // An unavailable backend lists nothing and returns before any port is probed.
    if (!port_io_kind_available(kind)) {
        out << "  this backend is not available on this machine\n";
        return;
    }
    const auto& bases = lpt::kBases;
    switch (kind) {
        case PortIoKind::Simulated:
            // The simulated board is shown only at the first standard base.
            out << "  " << base_text(bases[0]) << "  the simulated programmer board\n";
            return;
        case PortIoKind::Ppdev: {
            // Every port the system shows, with its address. The board is looked for at the
            // legacy addresses, or on the one port given with --parport.
            const std::vector<ReachableParallelPort> ports =
                reachable_parallel_ports(PortIoKind::Ppdev, roots);
            // An empty list still ends with the line that names the default addresses.
            if (ports.empty()) {
                out << "  none: " << (roots.proc_root / "sys/dev/parport").string()
                    << " lists no parallel port (is the port enabled, are the parport_pc and "
                       "ppdev drivers loaded?)\n";
            }
            for (const ReachableParallelPort& port : ports) {
                // A port counts as legacy when its base is one of lpt::kBases; the others are
                // searched only when named with --parport.
                const bool legacy = std::find(bases.begin(), bases.end(), port.base) != bases.end();
                out << "  " << port.device.string() << "  " << base_text(port.base) << "  "
                    << (port.problem.empty() ? "usable" : port.problem);
                if (!legacy)
                    out << "  (searched only with --parport " << port.device.string() << ")";
                out << '\n';
            }
            out << "  Without --parport the board is looked for at " << base_text(bases[0]) << ", "
                << base_text(bases[1]) << " and " << base_text(bases[2]) << ".\n";
            return;
        }
        case PortIoKind::Direct:
            // Each address reachable_parallel_ports returns is listed with its problem, or as
            // reachable when there is none.
            for (const ReachableParallelPort& port : reachable_parallel_ports(kind, roots)) {
                out << "  " << base_text(port.base) << "  "
                    << (port.problem.empty() ? "reachable by raw port I/O" : port.problem) << '\n';
            }
            return;
        case PortIoKind::Inpout:
            out << "  the addresses " << base_text(bases[0]) << ", " << base_text(bases[1])
                << " and " << base_text(bases[2]) << " through the inpout library\n";
            return;
    }
}

int ports_command(const Arguments& parsed, CliIo& io) {
    // Any file argument is a usage error.
    if (!parsed.positional.empty()) {
        io.err << "pagerctl ports: takes no file (pagerctl help ports)\n";
        return kExitUsage;
    }
    // Without --port-io, the platform's default backend is listed; an unknown name is refused with
    // the setup layer's text.
    PortIoKind kind = default_port_io_kind();
    if (const auto name = parsed.value("--port-io")) {
        const auto chosen = port_io_kind_from_name(*name);
        if (!chosen) {
            io.err << "pagerctl ports: " << setup::unknown_port_io_text(*name) << '\n';
            return kExitUsage;
        }
        kind = *chosen;
    }
    // The serial ports are listed first whatever --port-io says, then a blank line, then the
    // parallel ports.
    list_serial_ports(io.out);
    io.out << '\n';
    list_parallel_ports(kind, io.out);
    io.out.flush();
    return kExitOk;
}

}  // namespace pagerprog::cli
