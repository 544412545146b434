// The commands of pagerctl. Each takes the words after its name, parsed by its rules in the
// command table (the dispatcher has already answered --help), and returns the exit status.
#pragma once

#include "cli/cli_io.h"
#include "cli/command_line.h"

namespace pagerprog::cli {

int show_command(const Arguments& args, CliIo& io);
int set_command(const Arguments& args, CliIo& io);
int diff_command(const Arguments& args, CliIo& io);
int read_command(const Arguments& args, CliIo& io);
int write_command(const Arguments& args, CliIo& io);
int verify_command(const Arguments& args, CliIo& io);
int ports_command(const Arguments& args, CliIo& io);
int udev_rule_command(const Arguments& args, CliIo& io);
int page_command(const Arguments& args, CliIo& io);

}  // namespace pagerprog::cli
