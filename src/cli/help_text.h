// The help texts of pagerctl: the overview and one page per command.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pagerprog::cli {

// The overview (pagerctl --help).
std::string general_help();
// The page of `command`; nothing for a name that is no command.
std::optional<std::string> command_help(std::string_view command);

}  // namespace pagerprog::cli
