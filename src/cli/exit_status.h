// Exit statuses of pagerctl.
#pragma once

namespace pagerprog::cli {

// Everything asked for was done (diff: the files are equal).
inline constexpr int kExitOk = 0;
// The command ran and did not succeed: a warning of the window refused an edit, a
// transfer, verify or detection failed, a file could not be saved (diff: the files differ).
inline constexpr int kExitFailed = 1;
// Nothing was attempted: the command line is wrong, or an input file cannot be used.
inline constexpr int kExitUsage = 2;

}  // namespace pagerprog::cli
