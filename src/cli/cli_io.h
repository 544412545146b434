// The streams and environment a pagerctl command works with. The program passes the
// process's own; nothing else in the command line touches std::cout or getenv.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace pagerprog::cli {

struct CliIo {
    std::ostream& out;  // what the command produces (listings, JSON, progress)
    std::ostream& err;  // the program's messages and every error
    std::istream& in;   // Enter between pagers on the production line
    // The value of an environment variable, nothing when it is not set.
    std::function<std::optional<std::string>(std::string_view)> env;
};

}  // namespace pagerprog::cli
