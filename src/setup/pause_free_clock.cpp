#include "setup/pause_free_clock.h"

#include <algorithm>

namespace pagerprog::setup {

PauseFreeClock::PauseFreeClock(Clock& inner, std::int64_t max_step_ns)
    : inner_(inner), max_step_ns_(std::max<std::int64_t>(max_step_ns, 1)) {
    last_inner_ns_ = inner_ns();
}

std::int64_t PauseFreeClock::inner_ns() {
    const std::int64_t freq = inner_.counter_frequency();
    if (freq <= 0) {
        return std::int64_t{inner_.milliseconds()} * 1'000'000;
    }
    const std::int64_t count = inner_.counter();
    return count / freq * 1'000'000'000 + count % freq * 1'000'000'000 / freq;
}

std::int64_t PauseFreeClock::read() {
    const std::int64_t raw = inner_ns();
    // A clock that went back (a wrapped millisecond count) counts as no time.
    now_ns_ += std::clamp<std::int64_t>(raw - last_inner_ns_, 0, max_step_ns_);
    last_inner_ns_ = raw;
    return now_ns_;
}

std::int64_t PauseFreeClock::counter() {
    return read();
}

bool PauseFreeClock::sleep_until(std::int64_t count) {
    const std::int64_t freq = inner_.counter_frequency();
    if (freq <= 0) {
        return false;
    }
    // Both clocks run alike from the last reading on.
    const std::int64_t target_ns = last_inner_ns_ + (count - now_ns_);
    constexpr std::int64_t kNs = 1'000'000'000;
    // In the inner clock's counts, rounded up.
    const std::int64_t target = target_ns / kNs * freq + ((target_ns % kNs) * freq + kNs - 1) / kNs;
    return inner_.sleep_until(target);
}

std::uint32_t PauseFreeClock::milliseconds() {
    return static_cast<std::uint32_t>(read() / 1'000'000);
}

}  // namespace pagerprog::setup
