#include "link/ppdev_port_io.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "link/lpt_signals.h"

namespace pagerprog {

namespace {

constexpr std::uint8_t kNoBoard = 0xFF;  // status bit 3 set: DI is never 1

std::string hex_base(std::uint16_t base) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%03X", static_cast<unsigned>(base));
    return text.data();
}

// The name of the group owning `device`, or "lp" when it cannot be found out.
std::string device_group(const std::filesystem::path& device) {
    struct stat info {};
    if (::stat(device.c_str(), &info) == 0) {
        if (const group* entry = ::getgrgid(info.st_gid); entry != nullptr && entry->gr_name) {
            return entry->gr_name;
        }
    }
    return "lp";
}

}  // namespace

std::optional<std::filesystem::path> ppdev_device_for_base(std::uint16_t base,
                                                           const std::filesystem::path& proc_root,
                                                           const std::filesystem::path& dev_root) {
    const std::filesystem::path ports = proc_root / "sys" / "dev" / "parport";
    std::error_code error;
    std::filesystem::directory_iterator it(ports, error);
    if (error) {
        return std::nullopt;
    }
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("parport", 0) != 0) {
            continue;
        }
        // "888\t1912": the data-register address first, then the ECP registers.
        std::ifstream file(entry.path() / "base-addr");
        long address = -1;
        if (file >> address && address == base) {
            return dev_root / name;
        }
    }
    return std::nullopt;
}

std::string ppdev_permission_explanation(const std::filesystem::path& device, std::uint16_t base) {
    const std::string group = device_group(device);
    return "No permission to open " + device.string() + " (the parallel port at " + hex_base(base) +
           "). Access is granted to the group \"" + group +
           "\": add your user to it (sudo usermod -aG " + group +
           " $USER), then log out and in again. Root is not needed.";
}

PpdevPortIo::PpdevPortIo(std::filesystem::path proc_root, std::filesystem::path dev_root,
                         OpenDevice open_device)
    : proc_root_(std::move(proc_root)),
      dev_root_(std::move(dev_root)),
      open_device_(std::move(open_device)) {
    if (!open_device_) {
        open_device_ = [](const char* path, int flags) { return ::open(path, flags); };
    }
}

PpdevPortIo::~PpdevPortIo() {
    for (const Port& port : ports_) {
        if (port.fd >= 0) {
            ::ioctl(port.fd, PPRELEASE);
            ::close(port.fd);
        }
    }
}

PpdevPortIo::Port* PpdevPortIo::port_at(std::uint16_t base) {
    for (Port& port : ports_) {
        if (port.base == base) {
            return &port;
        }
    }
    return nullptr;
}

// Finds, opens and claims the device of `base` on its first use; a failure is kept
// (with its explanation) so the DI waits do not retry it thousands of times.
PpdevPortIo::Port& PpdevPortIo::attach(std::uint16_t base) {
    if (Port* known = port_at(base)) {
        return *known;
    }
    Port& port = ports_.emplace_back();
    port.base = base;
    const auto device = ppdev_device_for_base(base, proc_root_, dev_root_);
    if (!device) {
        return port;
    }
    port.exists = true;
    const int fd = open_device_(device->c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) {
            port.problem = ppdev_permission_explanation(*device, base);
        } else if (error == ENOENT) {
            port.problem = "The parallel port at " + hex_base(base) + " has no device " +
                           device->string() +
                           ": the ppdev driver is not loaded (sudo modprobe ppdev).";
        } else {
            port.problem = "Cannot open " + device->string() + ": " + std::strerror(error);
        }
        return port;
    }
    if (::ioctl(fd, PPCLAIM) != 0) {
        const int error = errno;
        port.problem = "Cannot claim " + device->string() + " (the parallel port at " +
                       hex_base(base) + "): " + std::strerror(error) +
                       ". Another program or driver (such as the printer driver lp) may be "
                       "using it.";
        ::close(fd);
        return port;
    }
    port.fd = fd;
    return port;
}

std::uint8_t PpdevPortIo::Inp32(std::uint16_t port) {
    for (const std::uint16_t base : lpt::kBases) {
        if (port == base || port == base + lpt::kStatusOffset) {
            const Port& device = attach(base);
            if (device.fd < 0) {
                return kNoBoard;
            }
            unsigned char value = kNoBoard;
            const auto request = port == base ? PPRDATA : PPRSTATUS;
            if (::ioctl(device.fd, request, &value) != 0) {
                return kNoBoard;
            }
            return value;
        }
    }
    return kNoBoard;
}

void PpdevPortIo::Out32(std::uint16_t port, std::uint8_t value) {
    for (const std::uint16_t base : lpt::kBases) {
        if (port == base) {
            const Port& device = attach(base);
            if (device.fd >= 0) {
                unsigned char byte = value;
                ::ioctl(device.fd, PPWDATA, &byte);
            }
            return;
        }
    }
}

std::string PpdevPortIo::problem() const {
    std::string text;
    bool any_tried_port = false;
    for (const Port& port : ports_) {
        any_tried_port = any_tried_port || port.exists;
        if (!port.problem.empty()) {
            if (!text.empty()) {
                text += '\n';
            }
            text += port.problem;
        }
    }
    if (ports_.empty() || any_tried_port) {
        return text;
    }
    // None of the bases asked for has a port: say what the system has instead.
    for (const std::uint16_t base : lpt::kBases) {
        if (ppdev_device_for_base(base, proc_root_, dev_root_)) {
            return text;  // a legacy port exists, it just was not asked for
        }
    }
    const std::filesystem::path listing = proc_root_ / "sys" / "dev" / "parport";
    std::string known;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(listing, error)) {
        const std::string name = entry.path().filename().string();
        long address = -1;
        if (name.rfind("parport", 0) == 0 && std::ifstream(entry.path() / "base-addr") >> address) {
            known += (known.empty() ? "" : ", ") + name + " at " +
                     hex_base(static_cast<std::uint16_t>(address));
        }
    }
    if (known.empty()) {
        return "No parallel port is known to the system (" + listing.string() +
               " lists none). Check that the port is enabled and the parport_pc and ppdev "
               "drivers are loaded.";
    }
    return "The system's parallel ports (" + known +
           ") are not at 0x378, 0x278 or 0x3BC, where the programmer board is looked for.";
}

}  // namespace pagerprog
