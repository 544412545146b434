#include "link/system_clock.h"

#include <chrono>

namespace pagerprog {

namespace {
std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

std::uint32_t SystemClock::milliseconds() {
    // The low 32 bits of the millisecond count: wraps like a 32-bit tick counter.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(steady_ns() / 1'000'000));
}

std::int64_t SystemClock::counter() {
    return steady_ns();
}

}  // namespace pagerprog
