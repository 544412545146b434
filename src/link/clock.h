// Time for the link: a 32-bit millisecond reading that wraps, and a high-resolution
// counter. Tests use a fake clock so long time-outs cost no real time.
#pragma once

#include <cstdint>

namespace pagerprog {

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since some start, 32 bits; wraps about every 49.7 days.
    virtual std::uint32_t milliseconds() = 0;
    // Counts per second of the high-resolution counter, 0 when there is none.
    virtual std::int64_t counter_frequency() = 0;
    // The high-resolution counter's current value.
    virtual std::int64_t counter() = 0;
};

// Elapsed milliseconds between two readings, correct across the wrap.
inline std::uint32_t elapsed_ms(std::uint32_t start, std::uint32_t now) {
    return now - start;
}

}  // namespace pagerprog
