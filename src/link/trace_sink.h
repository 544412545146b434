// Receiver of the link's trace: every data-register write, every register read whose
// value the link uses, and a marker at the start of each signal and transfer.
// Times are nanoseconds since the trace began, on the link's clock.
#pragma once

#include <cstdint>
#include <string_view>

namespace pagerprog {

class TraceSink {
  public:
    virtual ~TraceSink() = default;
    virtual void mark(std::int64_t ns, std::string_view what) = 0;
    virtual void port_out(std::int64_t ns, std::uint16_t port, std::uint8_t value) = 0;
    virtual void port_in(std::int64_t ns, std::uint16_t port, std::uint8_t value) = 0;
};

}  // namespace pagerprog
