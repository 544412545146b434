// The options of read, write and verify that choose and set up the programmer link, read
// into the options the link-stack builder takes (setup/link_options.h).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "cli/command_line.h"
#include "setup/link_options.h"

namespace pagerprog::cli {

inline constexpr std::array<OptionRule, 6> kLinkOptionRules{{
    {"--link", OptionValue::Required},
    {"--port-io", OptionValue::Required},
    {"--parport", OptionValue::Required},
    {"--serial-port", OptionValue::Required},
    {"--trace", OptionValue::Required},
    {"--simulate", OptionValue::Optional},
}};

struct LinkOptionsResult {
    bool ok = false;
    std::string error;
    setup::LinkOptions options;
};

// Reads the link options out of parsed arguments and the test aids out of the values of
// the environment variables setup::kFakeClockVariable and setup::kSimFaultsVariable, and
// checks them by the builder's rules, so that a mistake is reported before any file is
// looked at.
LinkOptionsResult link_options(const Arguments& args,
                               const std::optional<std::string>& fake_clock_variable,
                               const std::optional<std::string>& sim_faults_variable);

}  // namespace pagerprog::cli
