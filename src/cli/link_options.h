// The options of read, write and verify that choose and set up the programmer link.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/arguments.h"
#include "editor/link_kind.h"

namespace pagerprog::cli {

inline constexpr std::array<OptionRule, 6> kLinkOptionRules{{
    {"--link", OptionValue::Required},
    {"--port-io", OptionValue::Required},
    {"--parport", OptionValue::Required},
    {"--serial-port", OptionValue::Required},
    {"--trace", OptionValue::Required},
    {"--simulate", OptionValue::Optional},
}};

// The environment variable that runs a simulated board on a fake clock, so that its
// waits cost no real time (for tests).
inline constexpr std::string_view kFakeClockVariable = "PAGERPROG_FAKE_CLOCK";
// The environment variable with fault switches for the simulated board (for tests).
inline constexpr std::string_view kSimFaultsVariable = "PAGERPROG_SIM_FAULTS";

struct LinkOptions {
    LinkKind kind = LinkKind::Lpt;
    std::optional<std::string> port_io;               // --port-io NAME (parallel port)
    std::optional<std::filesystem::path> parport;     // --parport DEVICE (parallel port)
    std::optional<std::string> serial_port;           // --serial-port DEVICE (USB)
    std::optional<std::filesystem::path> trace;       // --trace FILE
    bool simulate = false;                            // --simulate, or --port-io=sim
    std::optional<std::filesystem::path> pager_file;  // --simulate=PAGER.tbl
    bool fake_clock = false;                          // the variable above, with a simulation
    std::string sim_faults;                           // the variable above, with a simulation
};

struct LinkOptionsResult {
    bool ok = false;
    std::string error;
    LinkOptions options;
};

// Reads the link options out of parsed arguments and the environment and checks that
// they fit together (--port-io and --parport are the parallel port's, --parport goes
// with ppdev only, --serial-port is the USB board's, neither device goes with
// --simulate).
LinkOptionsResult link_options(const Arguments& args,
                               const std::optional<std::string>& fake_clock_variable,
                               const std::optional<std::string>& sim_faults_variable);

}  // namespace pagerprog::cli
