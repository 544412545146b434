// The production line: `pagerctl write IN --auto-increase 1|2|both` writes pager after
// pager like the window's auto-increase run. After every verified write the capcodes are
// raised as set_capcode does and saved into IN at once, so IN always holds the capcodes
// not yet written and a stopped or crashed run resumes without writing one twice.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "cli/cli_io.h"
#include "cli/command_line.h"

namespace pagerprog::cli {

class ProgrammingSession;

inline constexpr std::array<OptionRule, 4> kProductionOptionRules{{
    {"--auto-increase", OptionValue::Required},
    {"--count", OptionValue::Required},
    {"--log", OptionValue::Required},
    {"--no-wait", OptionValue::None},
}};

// The most pagers one run may be asked for.
inline constexpr int kMaxProductionCount = 1'000'000;

struct ProductionOptions {
    bool raise_first = false;   // capcode 1 ("1" or "both")
    bool raise_second = false;  // capcode 2 ("2" or "both")
    std::optional<int> count;   // stop after this many written pagers
    std::optional<std::filesystem::path> log;
    bool wait_for_enter = true;
};

struct ProductionOptionsResult {
    bool ok = false;
    std::string error;
    std::optional<ProductionOptions> options;  // none: a plain write
};

// --count, --log and --no-wait belong to --auto-increase; --no-wait needs --count, so
// that a run that does not wait cannot go on without end.
ProductionOptionsResult production_options(const Arguments& args);

// Runs the line on a started session with IN open. Returns the exit status: 0 when the
// count was reached or the input ended, 1 at the first failure.
int run_production_line(ProgrammingSession& session, const std::filesystem::path& in,
                        const ProductionOptions& options, CliIo& io);

}  // namespace pagerprog::cli
