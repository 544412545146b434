// Picks the port-I/O backend. Which backends exist is decided by the build
// (PAGERPROG_HAVE_PPDEV, PAGERPROG_HAVE_DIRECT_IO, PAGERPROG_HAVE_INPOUT).
#include <array>
#include <utility>

#include "link/lpt_signals.h"
#include "link/port_io.h"
#include "link/simulated_lpt_board.h"

#if PAGERPROG_HAVE_PPDEV
#include "link/ppdev_port_io.h"
#endif
#if PAGERPROG_HAVE_DIRECT_IO
#include "link/direct_port_io.h"
#endif
#if PAGERPROG_HAVE_INPOUT
#include "link/inpout_port_io.h"
#endif

namespace pagerprog {

namespace {

// One table serves both directions of the name lookup, so a name and its kind cannot disagree.
struct NamedKind {
    std::string_view name;
    PortIoKind kind;
};

constexpr std::array<NamedKind, 4> kKinds{{
    {"ppdev", PortIoKind::Ppdev},
    {"direct", PortIoKind::Direct},
    {"inpout", PortIoKind::Inpout},
    {"sim", PortIoKind::Simulated},
}};

}  // namespace

std::optional<PortIoKind> port_io_kind_from_name(std::string_view name) {
    for (const auto& entry : kKinds) {
        if (entry.name == name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

std::string_view port_io_name(PortIoKind kind) {
    for (const auto& entry : kKinds) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    return {};
}

// For example "--port-io=sim" gives "sim", while a bare "--port-io=" gives an empty value that
// port_io_kind_from_name then rejects. Comparing a prefix-length substr also handles arguments
// shorter than the prefix.
std::optional<std::string_view> port_io_option_value(std::string_view argument) {
    if (argument.substr(0, kPortIoOptionPrefix.size()) != kPortIoOptionPrefix) {
        return std::nullopt;
    }
    return argument.substr(kPortIoOptionPrefix.size());
}

// A build with both ppdev and inpout defaults to ppdev.
PortIoKind default_port_io_kind() {
#if PAGERPROG_HAVE_PPDEV
    return PortIoKind::Ppdev;
#elif PAGERPROG_HAVE_INPOUT
    return PortIoKind::Inpout;
#else
    return PortIoKind::Simulated;
#endif
}

// The simulation is part of every build; the final false is reached only by a value outside the
// enum.
bool port_io_kind_available(PortIoKind kind) {
    switch (kind) {
        case PortIoKind::Ppdev:
            return PAGERPROG_HAVE_PPDEV != 0;
        case PortIoKind::Direct:
            return PAGERPROG_HAVE_DIRECT_IO != 0;
        case PortIoKind::Inpout:
            return PAGERPROG_HAVE_INPOUT != 0;
        case PortIoKind::Simulated:
            return true;
    }
    return false;
}

// Three checks run before any backend is built: the backend exists in this build, --parport is
// supported, and --parport is paired only with ppdev. Each failure returns a choice with a null io
// and the error text.
PortIoChoice make_port_io(PortIoKind kind, Clock& clock, const PortIoSettings& settings) {
    PortIoChoice choice;
    if (!port_io_kind_available(kind)) {
        choice.error = "--port-io=" + std::string(port_io_name(kind)) +
                       " is not available in this build of the program.";
        return choice;
    }
    if (!settings.parport.empty() && !port_io_kind_available(PortIoKind::Ppdev)) {
        choice.error =
            "--parport (a Linux ppdev device) is not available in this build of the "
            "program.";
        return choice;
    }
    if (!settings.parport.empty() && kind != PortIoKind::Ppdev) {
        choice.error = "--parport names a ppdev device; it does not go with --port-io=" +
                       std::string(port_io_name(kind)) + ".";
        return choice;
    }
    // The three legacy addresses are the default; only ppdev with --parport narrows them to that
    // device's address.
    choice.bases.assign(lpt::kBases.begin(), lpt::kBases.end());
    switch (kind) {
        case PortIoKind::Simulated: {
            auto board = std::make_unique<SimulatedLptBoard>(clock, settings.simulated_base);
            choice.board = board.get();
            choice.io = std::move(board);
            break;
        }
        case PortIoKind::Ppdev: {
#if PAGERPROG_HAVE_PPDEV
            auto io = std::make_unique<PpdevPortIo>(settings.proc_root, settings.dev_root);
            if (!settings.parport.empty()) {
                const PpdevPortLookup lookup =
                    ppdev_port_of_device(settings.parport, settings.proc_root);
                // A --parport device that cannot be resolved ends here with the lookup's error,
                // without falling back to the legacy addresses.
                if (!lookup.port) {
                    choice.error = lookup.error;
                    return choice;
                }
                io->use_only(*lookup.port);
                choice.bases = {lookup.port->base};
            }
            choice.io = std::move(io);
#endif
            break;
        }
        case PortIoKind::Direct:
#if PAGERPROG_HAVE_DIRECT_IO
            // On failure, open leaves io null and writes its reason into choice.error.
            choice.io = DirectPortIo::open(choice.error);
#endif
            break;
        case PortIoKind::Inpout:
#if PAGERPROG_HAVE_INPOUT
            choice.io = InpoutPortIo::open(choice.error);
#endif
            break;
    }
    return choice;
}

std::vector<ReachableParallelPort> reachable_parallel_ports(PortIoKind kind,
                                                            const PortIoSettings& settings) {
    std::vector<ReachableParallelPort> ports;
    if (!port_io_kind_available(kind)) {
        return ports;
    }
    switch (kind) {
        case PortIoKind::Ppdev:
#if PAGERPROG_HAVE_PPDEV
            for (const PpdevPort& port : ppdev_ports(settings.proc_root, settings.dev_root)) {
                // Each port gets a short-lived object limited to it, so a test claim is released
                // at once and the device is closed when the loop moves on. problem() then carries
                // the permission, open, claim or busy text, or nothing when the port is free.
                PpdevPortIo io(settings.proc_root, settings.dev_root);
                io.use_only(port);
                if (io.claim(port.base)) {
                    io.release(port.base);
                }
                ports.push_back({port.device, port.base, io.problem()});
            }
#endif
            break;
        case PortIoKind::Direct: {
#if PAGERPROG_HAVE_DIRECT_IO
            std::string error;
            // A single open decides for all three addresses: either all are usable or all carry
            // the same error.
            const auto io = DirectPortIo::open(error);
            for (const std::uint16_t base : lpt::kBases) {
                ports.push_back({{}, base, io ? std::string() : error});
            }
#endif
            break;
        }
        case PortIoKind::Inpout:
        case PortIoKind::Simulated:
            break;
    }
    // Keeps settings counted as used in builds where neither branch reads it.
    static_cast<void>(settings);
    return ports;
}

PortIoChoice make_port_io(std::string_view name, Clock& clock, const PortIoSettings& settings) {
    // An unknown name never reaches the kind-based overload, so its error lists the valid names.
    if (const auto kind = port_io_kind_from_name(name)) {
        return make_port_io(*kind, clock, settings);
    }
    PortIoChoice choice;
    choice.error =
        "Unknown --port-io value \"" + std::string(name) + "\": use ppdev, direct, inpout or sim.";
    return choice;
}

}  // namespace pagerprog
