// Register access to the PC parallel port: read or write one byte at a 16-bit I/O
// address. The link drives the programmer board through this interface only; which
// backend answers is chosen once at start-up (command-line option --port-io=NAME).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog {

class Clock;
class SimulatedLptBoard;

class PortIo {
  public:
    virtual ~PortIo() = default;
    // The byte currently read at `port`.
    virtual std::uint8_t Inp32(std::uint16_t port) = 0;
    // Writes `value` to `port` before returning.
    virtual void Out32(std::uint16_t port, std::uint8_t value) = 0;

    // An exchange with the board begins on the port whose data register is at `base`:
    // takes the port for it, without waiting. False while another program or driver
    // holds the port (problem() then names it); the caller may try again. A port that
    // cannot be used at all is no reason to refuse: its registers answer "no board".
    // Backends whose port nobody else can hold take it at once.
    virtual bool claim(std::uint16_t base) {
        static_cast<void>(base);
        return true;
    }
    // The exchange on the port at `base` has ended: gives the port back, so other
    // programs and drivers (the printer driver) can use it in between.
    virtual void release(std::uint16_t base) { static_cast<void>(base); }
    // Why the hardware could not be reached, in words for the user (which device,
    // what to do about it); empty when nothing went wrong. The program shows it
    // beside its own "not responding" message.
    virtual std::string problem() const { return {}; }
};

// The backends.
enum class PortIoKind {
    Ppdev,      // Linux: /dev/parportN through the ppdev driver, no root needed
    Direct,     // x86 Linux: ioperm and in/out instructions, needs CAP_SYS_RAWIO
    Inpout,     // Windows: inpout32.dll / inpoutx64.dll loaded at run time
    Simulated,  // a simulated programmer board with a virtual pager
};

inline constexpr std::string_view kPortIoOptionPrefix = "--port-io=";
inline constexpr std::string_view kPortIoOptionHelp =
    "--port-io=ppdev|direct|inpout|sim\n"
    "    How the parallel port is reached. ppdev: the Linux parallel-port device\n"
    "    /dev/parportN (default on Linux; needs membership of the device's group,\n"
    "    usually lp). direct: raw port I/O on x86 Linux (needs root or CAP_SYS_RAWIO).\n"
    "    inpout: the inpout32/inpoutx64 library (default on Windows). sim: a simulated\n"
    "    programmer board with a virtual pager on 0x378.";

// Every backend, in the order the option lists their names.
inline constexpr std::array<PortIoKind, 4> kPortIoKinds{PortIoKind::Ppdev, PortIoKind::Direct,
                                                        PortIoKind::Inpout, PortIoKind::Simulated};

// "ppdev", "direct", "inpout" or "sim"; nothing for any other text.
std::optional<PortIoKind> port_io_kind_from_name(std::string_view name);
std::string_view port_io_name(PortIoKind kind);
// The value of a "--port-io=NAME" argument; nothing when `argument` is another option.
std::optional<std::string_view> port_io_option_value(std::string_view argument);
// ppdev on Linux, inpout on Windows, the simulation elsewhere.
PortIoKind default_port_io_kind();
// False for a backend this build does not contain (direct port I/O off x86 Linux, ...).
bool port_io_kind_available(PortIoKind kind);

inline constexpr std::string_view kParportOptionHelp =
    "--parport DEVICE\n"
    "    The programmer board is on the parallel port DEVICE (/dev/parportN, through\n"
    "    ppdev), whatever its address: a PCI or PCIe card or an adapter. Only that port\n"
    "    is searched. Without it the board is looked for at 0x378, 0x278 and 0x3BC.\n"
    "    pagerctl ports lists the ports with their addresses.";

struct PortIoSettings {
    // Roots of the ppdev backend's look-ups (tests point them at a fake tree).
    std::filesystem::path proc_root = "/proc";
    std::filesystem::path dev_root = "/dev";
    // Where the simulated board sits.
    std::uint16_t simulated_base = 888;
    // The one parallel-port device to use (--parport, ppdev only); empty: the ports at
    // the legacy addresses.
    std::filesystem::path parport{};
};

struct PortIoChoice {
    std::unique_ptr<PortIo> io;          // null when the backend cannot be used
    SimulatedLptBoard* board = nullptr;  // the board behind `io` when it is the simulation
    std::string error;                   // why `io` is null, for the user
    // The data-register addresses the board is looked for at, in order: 0x378, 0x278,
    // 0x3BC, or the address of the --parport device.
    std::vector<std::uint16_t> bases{};
};

// A parallel port as a listing of the machine's ports shows it.
struct ReachableParallelPort {
    std::filesystem::path device;  // the device that serves it (ppdev); empty for the others
    std::uint16_t base = 0;        // its data-register address
    std::string problem;           // what stands in the way of using it now; empty: usable
};

// The ports the backend `kind` reaches. ppdev: every port the system shows (under
// settings.proc_root and settings.dev_root), with the address the system gives it, each
// taken for a moment and given back to see whether it is free. direct: the legacy
// addresses, each with the reason when raw port I/O is refused. The other backends, and
// a backend this build lacks: none.
std::vector<ReachableParallelPort> reachable_parallel_ports(PortIoKind kind,
                                                            const PortIoSettings& settings = {});

// Builds the backend. The simulation runs on `clock`, which must outlive it.
PortIoChoice make_port_io(PortIoKind kind, Clock& clock, const PortIoSettings& settings = {});
// The same by option value; an unknown name gives an error naming the valid ones.
PortIoChoice make_port_io(std::string_view name, Clock& clock, const PortIoSettings& settings = {});

}  // namespace pagerprog
