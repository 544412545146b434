// The parallel-port part of `pagerctl ports`.
#pragma once

#include <ostream>

#include "link/port_io.h"

namespace pagerprog::cli {

// The parallel ports the backend `kind` can reach, each with what stands in the way
// when it cannot be used. With ppdev: every port the system shows under
// <proc_root>/sys/dev/parport, with its device under `dev_root` and its address.
void list_parallel_ports(PortIoKind kind, std::ostream& out, const PortIoSettings& roots = {});

}  // namespace pagerprog::cli
