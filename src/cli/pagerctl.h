// pagerctl's command line: picks the command and answers help and version.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/cli_io.h"

namespace pagerprog::cli {

// `args` are the words after the program's name. Returns the exit status.
int run_pagerctl(std::span<const std::string> args, CliIo& io, std::string_view version);

}  // namespace pagerprog::cli
