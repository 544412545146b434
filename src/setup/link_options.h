// The options every program turns into its link stack, whatever its command line looks
// like, and the rules they follow. pagerprog and pagerprog-usb read them with Qt's parser,
// pagerctl with its own; both hand them over in this one struct, and the texts of the
// mistakes are the same in every program.
//
//   --port-io=NAME        parallel port: how the port is reached (ppdev, direct, inpout,
//                         sim; sim is the simulated board)
//   --parport DEVICE      parallel port: the board is on this ppdev device, at its own address
//   --serial-port DEVICE[=COMn]
//                         USB: the board is on this serial device and no other port is
//                         searched; =COMn asks for that COM number when the device has none
//   --trace FILE          the link's traffic to FILE
//   --simulate[=PAGER.tbl] the simulated board with a virtual pager, kept in PAGER.tbl
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/link_kind.h"

namespace pagerprog::setup {

// How the person at the keyboard picks the link, so that a mistake can say how to pick
// the other one: pagerctl takes --link, the desktop programs are one program per link.
enum class LinkChoice { ByOption, ByProgram };

// The environment variable that runs a simulated board on a fake clock, so that its
// waits cost no real time (for tests).
inline constexpr std::string_view kFakeClockVariable = "PAGERPROG_FAKE_CLOCK";
// The environment variable with fault switches for the simulated board (for tests).
inline constexpr std::string_view kSimFaultsVariable = "PAGERPROG_SIM_FAULTS";

struct LinkOptions {
    LinkKind kind = LinkKind::Lpt;
    LinkChoice choice = LinkChoice::ByOption;
    std::optional<std::string> port_io;      // --port-io NAME
    std::optional<std::string> parport;      // --parport DEVICE
    std::optional<std::string> serial_port;  // --serial-port DEVICE[=COMn]
    std::optional<std::string> trace;        // --trace FILE
    bool simulate = false;                   // --simulate
    std::optional<std::string> pager_file;   // --simulate=PAGER.tbl
    // For tests, from the variables above; they count only with a simulated board.
    bool fake_clock = false;
    std::string sim_faults;

    // The link runs on a simulated board: --simulate, or --port-io=sim.
    bool simulated() const;
    // The simulated board and its link run on a fake clock.
    bool fake_time() const { return fake_clock && simulated(); }
};

// Fills the test aids in from the values of the two variables (nothing: not set).
// The fake clock is on for any value but "" and "0".
void apply_test_environment(LinkOptions& options, const std::optional<std::string>& fake_clock,
                            const std::optional<std::string>& sim_faults);

// What is wrong with the options as given, before anything is opened: an option of the
// other link, an unknown or unavailable port access, options that do not go together, a
// malformed value. Empty when they fit together.
std::string link_options_error(const LinkOptions& options);

// The texts of the mistakes the parsers find themselves: an option given with an empty
// value, and an unknown --port-io name.
inline constexpr std::string_view kPortIoNeedsName = "--port-io needs a backend name";
inline constexpr std::string_view kParportNeedsDevice =
    "--parport needs a device, for example /dev/parport1";
inline constexpr std::string_view kTraceNeedsFile = "--trace needs a file name";
inline constexpr std::string_view kSerialPortNeedsDevice = "--serial-port needs a device path";
std::string unknown_port_io_text(std::string_view name);

// The value of --serial-port taken apart.
struct SerialPortOption {
    std::string device;            // an absolute path
    std::uint32_t com_number = 0;  // from =COMn; 0: none asked for
};
// "DEVICE" or "DEVICE=COMn" (n from 1 to 256, "COM" in any letter case), DEVICE
// absolute; nothing for anything else.
std::optional<SerialPortOption> parse_serial_port_option(std::string_view value);

}  // namespace pagerprog::setup
