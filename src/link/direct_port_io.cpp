/*
 * Gets this process access to the legacy parallel-port registers with ioperm, then reads and
 * writes them with inb and outb. open asks for each base in kBases in turn, and both a failed open
 * and the destructor give every base back. reachable filters each access, so only the data and
 * status registers of those bases are touched.
 */
#include "link/direct_port_io.h"

#include <sys/io.h>

#include <cerrno>
#include <cstring>

#include "link/lpt_signals.h"

namespace pagerprog {

namespace {

// Data and status register of each legacy base: the only addresses granted.
bool reachable(std::uint16_t port) {
    for (const std::uint16_t base : lpt::kBases) {
        if (port == base || port == base + lpt::kStatusOffset) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<DirectPortIo> DirectPortIo::open(std::string& error) {
    for (const std::uint16_t base : lpt::kBases) {
        // Each grant covers kStatusOffset + 1 ports starting at the base, which is the run from
        // the data register up to the status register.
        if (::ioperm(base, lpt::kStatusOffset + 1, 1) != 0) {
            const int code = errno;
            // Every base is revoked, including ones this loop never reached, which undoes whatever
            // grants it had already made.
            for (const std::uint16_t granted : lpt::kBases) {
                ::ioperm(granted, lpt::kStatusOffset + 1, 0);
            }
            error = std::string("Direct port I/O was refused (") + std::strerror(code) +
                    "): it needs root or the CAP_SYS_RAWIO capability. Use --port-io=ppdev "
                    "instead, which needs only membership of the group lp.";
            return nullptr;
        }
    }
    return std::unique_ptr<DirectPortIo>(new DirectPortIo());
}

DirectPortIo::~DirectPortIo() {
    for (const std::uint16_t base : lpt::kBases) {
        ::ioperm(base, lpt::kStatusOffset + 1, 0);
    }
}

std::uint8_t DirectPortIo::Inp32(std::uint16_t port) {
    // Any other address reads as 0xFF without touching the hardware.
    return reachable(port) ? ::inb(port) : 0xFF;
}

// Note that outb takes the value first and the port second.
void DirectPortIo::Out32(std::uint16_t port, std::uint8_t value) {
    if (reachable(port)) {
        ::outb(value, port);
    }
}

}  // namespace pagerprog
