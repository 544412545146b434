// Port access through the Linux ppdev driver (/dev/parportN). A legacy base address
// (0x378, 0x278, 0x3BC) is mapped to its device through
// /proc/sys/dev/parport/parportN/base-addr; after use_only() one given device serves
// its own address instead, whatever it is (a PCI or PCIe card, an adapter). No root is
// needed, only membership of the device's group (usually lp).
//
// A device is opened on its first use and kept open, but the port is claimed (PPCLAIM)
// only for an exchange, from claim() to release(), so that other programs and the
// printer driver can use it in between. A register access outside an exchange claims
// the port for that access alone.
//
// PPCLAIM on a port someone else holds blocks until they let go, and while it blocks it
// keeps the driver's lock, so every other ppdev user (the holder too) stalls with it.
// So claim() first asks the kernel who holds the port (devices/active beside
// base-addr) and claims only when nobody does; a claim that blocks all the same (the
// port was taken in between) is interrupted after a few milliseconds and counts as
// busy. A busy port is named by problem() until it has been claimed again.
//
// A base with no usable device answers as "no board": reads give 0xFF (status bit 3
// set, so DI is never 1) and writes go nowhere; problem() then says why.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/port_io.h"

namespace pagerprog {

// A parallel port the system knows: parportN, its device and its data-register address.
struct PpdevPort {
    std::string name;  // "parport0"
    std::filesystem::path device;
    std::uint16_t base = 0;
};

// Every port listed under <proc_root>/sys/dev/parport, by number, with its device under
// `dev_root` (whether or not that exists).
std::vector<PpdevPort> ppdev_ports(const std::filesystem::path& proc_root = "/proc",
                                   const std::filesystem::path& dev_root = "/dev");

// The device of the parallel port whose data register is at `base`: the parportN
// directory under <proc_root>/sys/dev/parport whose base-addr starts with `base`,
// as <dev_root>/parportN. Nothing when no port sits there.
std::optional<std::filesystem::path> ppdev_device_for_base(
    std::uint16_t base, const std::filesystem::path& proc_root = "/proc",
    const std::filesystem::path& dev_root = "/dev");

struct PpdevPortLookup {
    std::optional<PpdevPort> port;
    std::string error;  // why there is none, for the user
};
// The port of `device` (/dev/parportN, or a link to one), with the address the system
// gives it.
PpdevPortLookup ppdev_port_of_device(const std::filesystem::path& device,
                                     const std::filesystem::path& proc_root = "/proc");

// Who holds the port `name` (parportN) now, as the kernel names it ("lp0", "ppdev0");
// empty when nobody does; nothing when the system does not say.
std::optional<std::string> ppdev_port_holder(const std::string& name,
                                             const std::filesystem::path& proc_root = "/proc");

// Text for the user when `device` (serving the port at `base`) cannot be opened for
// lack of permission: names the device and the group that grants access.
std::string ppdev_permission_explanation(const std::filesystem::path& device, std::uint16_t base);

// Runs `call`, a system call that may block in the kernel, with a timer that sends this
// thread a signal every `limit` until it returns: a call blocked that long fails with
// EINTR. The signal is the real-time signal SIGRTMIN + 4, whose handler (installed on
// first use) does nothing. When no timer can be set up the call runs without one.
int call_with_time_limit(const std::function<int()>& call, std::chrono::microseconds limit);

class PpdevPortIo final : public PortIo {
  public:
    // Opens a device; returns a descriptor, or -1 with errno set. Tests replace it.
    using OpenDevice = std::function<int(const char* path, int flags)>;
    // ioctl(fd, request, argument) on an open device; -1 with errno set on failure.
    // Tests replace it.
    using ControlDevice = std::function<int(int fd, unsigned long request, void* argument)>;

    // How long a PPCLAIM may block before it is given up.
    static constexpr std::chrono::microseconds kClaimBlockLimit{20'000};

    explicit PpdevPortIo(std::filesystem::path proc_root = "/proc",
                         std::filesystem::path dev_root = "/dev", OpenDevice open_device = {},
                         ControlDevice control_device = {});
    ~PpdevPortIo() override;
    PpdevPortIo(const PpdevPortIo&) = delete;
    PpdevPortIo& operator=(const PpdevPortIo&) = delete;

    // Serves `port` alone, at its own address, instead of the legacy addresses.
    void use_only(const PpdevPort& port);

    std::uint8_t Inp32(std::uint16_t port) override;
    void Out32(std::uint16_t port, std::uint8_t value) override;
    bool claim(std::uint16_t base) override;
    void release(std::uint16_t base) override;
    std::string problem() const override;

  private:
    struct Port {
        std::uint16_t base = 0;
        std::string name;  // parportN
        std::filesystem::path device;
        int fd = -1;
        bool exists = false;   // the system knows a port at this base
        bool claimed = false;  // taken for the exchange under way
        std::string problem;   // why it cannot be used
        std::string busy;      // who held it at the last attempt to take it
    };

    // The base whose data or status register `port` is, among those served.
    std::optional<std::uint16_t> served_base(std::uint16_t port) const;
    Port* port_at(std::uint16_t base);
    Port& attach(std::uint16_t base);
    // Reads or writes one register of a port, claiming it for the access when no
    // exchange holds it. False when the port cannot be reached.
    bool access(std::uint16_t base, unsigned long request, unsigned char& value);

    std::filesystem::path proc_root_;
    std::filesystem::path dev_root_;
    OpenDevice open_device_;
    ControlDevice control_device_;
    std::optional<PpdevPort> only_;
    std::vector<Port> ports_;
};

}  // namespace pagerprog
