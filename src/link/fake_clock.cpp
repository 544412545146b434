/*
 * Implements the test clock. take() returns the current fake nanoseconds and then moves them on by
 * the step, so every call to milliseconds() or counter() advances time and counts one reading.
 * sleep_until jumps time forward instead of waiting, and the precise-wait calls only record that
 * they were made.
 */
#include "link/fake_clock.h"

#include <algorithm>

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
    // Example: start_ms 4294967290 with 10 ms already elapsed gives 4294967300, which wraps to 4
    // after the cast.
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

bool FakeClock::sleep_until(std::int64_t count) {
    if (!can_sleep_ || !counter_available_) {
        return false;
    }
    ++sleeps_;
    // max keeps time from going backwards when it is already past count.
    elapsed_ns_ = std::max(elapsed_ns_, count);
    if (!wake_lateness_.empty()) {
        elapsed_ns_ += wake_lateness_.front();
        wake_lateness_.pop_front();
    }
    return true;
}

PreciseWaits FakeClock::begin_precise_waits(bool raise_priority) {
    precise_waits_ = true;
    ++precise_waits_begun_;
    PreciseWaits waits;
    waits.timer = can_sleep_ ? "fake sleeps" : "";
    // A raised priority is reported only when it was asked for and the test allows it.
    waits.raised = raise_priority && priority_allowed_;
    waits.priority = waits.raised ? "fake real-time" : "normal";
    return waits;
}

void FakeClock::end_precise_waits() {
    precise_waits_ = false;
}

}  // namespace pagerprog
