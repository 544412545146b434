// Port access through the Linux ppdev driver (/dev/parportN). A legacy base address
// (0x378, 0x278, 0x3BC) is mapped to its device through
// /proc/sys/dev/parport/parportN/base-addr. The device is opened and claimed on the
// first access to its registers and kept until the end. No root is needed, only
// membership of the device's group (usually lp).
//
// A base with no usable device answers as "no board": reads give 0xFF (status bit 3
// set, so DI is never 1) and writes go nowhere; problem() then says why.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/port_io.h"

namespace pagerprog {

// The device of the parallel port whose data register is at `base`: the parportN
// directory under <proc_root>/sys/dev/parport whose base-addr starts with `base`,
// as <dev_root>/parportN. Nothing when no port sits there.
std::optional<std::filesystem::path> ppdev_device_for_base(
    std::uint16_t base, const std::filesystem::path& proc_root = "/proc",
    const std::filesystem::path& dev_root = "/dev");

// Text for the user when `device` (serving the port at `base`) cannot be opened for
// lack of permission: names the device and the group that grants access.
std::string ppdev_permission_explanation(const std::filesystem::path& device, std::uint16_t base);

class PpdevPortIo final : public PortIo {
  public:
    // Opens a device; returns a descriptor, or -1 with errno set. Tests replace it.
    using OpenDevice = std::function<int(const char* path, int flags)>;

    explicit PpdevPortIo(std::filesystem::path proc_root = "/proc",
                         std::filesystem::path dev_root = "/dev", OpenDevice open_device = {});
    ~PpdevPortIo() override;
    PpdevPortIo(const PpdevPortIo&) = delete;
    PpdevPortIo& operator=(const PpdevPortIo&) = delete;

    std::uint8_t Inp32(std::uint16_t port) override;
    void Out32(std::uint16_t port, std::uint8_t value) override;
    std::string problem() const override;

  private:
    struct Port {
        std::uint16_t base = 0;
        int fd = -1;
        bool exists = false;  // the system knows a port at this base
        std::string problem;  // why it cannot be used
    };

    Port* port_at(std::uint16_t base);
    Port& attach(std::uint16_t base);

    std::filesystem::path proc_root_;
    std::filesystem::path dev_root_;
    OpenDevice open_device_;
    std::vector<Port> ports_;
};

}  // namespace pagerprog
