// Fault switches of the simulated boards, from a comma-separated list (for tests of
// the failure paths through the program):
//   parallel-port board: absent, wrong-read-checksum, stuck-cell=N, stop-after=N,
//                        di-stuck=0|1
//   USB board:           silent, garbage, bad-checksum, short-reply, unplug-after=N
#pragma once

#include <string>
#include <string_view>

#include "link/simulated_lpt_board.h"
#include "link/usb_board_model.h"

namespace pagerprog::setup {

struct LptFaultsResult {
    bool ok = false;
    std::string error;
    SimulatedLptFaults faults;
};

struct UsbFaultsResult {
    bool ok = false;
    std::string error;
    UsbBoardFaults faults;
};

LptFaultsResult parse_lpt_faults(std::string_view list);
UsbFaultsResult parse_usb_faults(std::string_view list);

}  // namespace pagerprog::setup
