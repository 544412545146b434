// A clock for tests: time moves forward by a fixed step on every reading, so a loop
// that waits on the clock ends after a known number of readings and costs no real
// time. It can start anywhere, for example just before the 32-bit millisecond wrap.
#pragma once

#include <cstdint>

#include "link/clock.h"

namespace pagerprog {

class FakeClock final : public Clock {
  public:
    // `start_ms` is the first millisecond reading; every reading (milliseconds or
    // counter) advances the time by `step_ns` after it is taken.
    explicit FakeClock(std::uint32_t start_ms = 0, std::int64_t step_ns = 10'000);

    std::uint32_t milliseconds() override;
    // 1 000 000 000 (a nanosecond counter), or 0 while the counter is switched off.
    std::int64_t counter_frequency() override;
    std::int64_t counter() override;

    void set_step_ns(std::int64_t step_ns) { step_ns_ = step_ns; }
    void set_counter_available(bool available) { counter_available_ = available; }
    void advance_ns(std::int64_t ns) { elapsed_ns_ += ns; }
    void advance_ms(std::uint32_t ms) { elapsed_ns_ += std::int64_t{ms} * 1'000'000; }

    // Time since construction, and how many readings have been taken.
    std::int64_t elapsed_ns() const { return elapsed_ns_; }
    std::uint64_t readings() const { return readings_; }

  private:
    std::int64_t take();

    std::uint32_t start_ms_;
    std::int64_t step_ns_;
    std::int64_t elapsed_ns_ = 0;
    std::uint64_t readings_ = 0;
    bool counter_available_ = true;
};

}  // namespace pagerprog
