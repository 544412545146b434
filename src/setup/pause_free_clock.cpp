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

std::uint32_t PauseFreeClock::milliseconds() {
    return static_cast<std::uint32_t>(read() / 1'000'000);
}

}  // namespace pagerprog::setup
