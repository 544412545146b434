// The machine's monotonic clock: milliseconds as a wrapping 32-bit count and a
// nanosecond counter.
#pragma once

#include <cstdint>

#include "link/clock.h"

namespace pagerprog {

class SystemClock final : public Clock {
  public:
    std::uint32_t milliseconds() override;
    std::int64_t counter_frequency() override { return 1'000'000'000; }
    std::int64_t counter() override;
};

}  // namespace pagerprog
