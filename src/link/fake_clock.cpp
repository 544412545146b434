#include "link/fake_clock.h"

namespace pagerprog {

FakeClock::FakeClock(std::uint32_t start_ms, std::int64_t step_ns)
    : start_ms_(start_ms), step_ns_(step_ns) {}

std::int64_t FakeClock::take() {
    const std::int64_t now = elapsed_ns_;
    elapsed_ns_ += step_ns_;
    ++readings_;
    return now;
}

std::uint32_t FakeClock::milliseconds() {
    const std::int64_t now = take();
    // Wraps like the system's 32-bit millisecond count.
    return static_cast<std::uint32_t>(start_ms_ + static_cast<std::uint64_t>(now / 1'000'000));
}

std::int64_t FakeClock::counter_frequency() {
    return counter_available_ ? 1'000'000'000 : 0;
}

std::int64_t FakeClock::counter() {
    return take();
}

}  // namespace pagerprog
