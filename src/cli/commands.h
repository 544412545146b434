// The commands of pagerctl. Each takes the words after its name (options included; the
// dispatcher has already answered --help) and returns the exit status.
#pragma once

#include <span>
#include <string>

#include "cli/cli_io.h"

namespace pagerprog::cli {

int show_command(std::span<const std::string> args, CliIo& io);
int set_command(std::span<const std::string> args, CliIo& io);
int diff_command(std::span<const std::string> args, CliIo& io);
int read_command(std::span<const std::string> args, CliIo& io);
int write_command(std::span<const std::string> args, CliIo& io);
int verify_command(std::span<const std::string> args, CliIo& io);
int ports_command(std::span<const std::string> args, CliIo& io);
int udev_rule_command(std::span<const std::string> args, CliIo& io);

}  // namespace pagerprog::cli
