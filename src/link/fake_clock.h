// A clock for tests: time moves forward by a fixed step on every reading, so a loop
// that waits on the clock ends after a known number of readings and costs no real
// time. It can start anywhere, for example just before the 32-bit millisecond wrap.
// A sleep moves the time to its end at once, plus a wake-up lateness the test scripts.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>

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

    // Moves the time to `count` (unless it is past that already), then on by the next
    // scripted lateness. False, with the time untouched, while sleeping or the counter
    // is switched off.
    bool sleep_until(std::int64_t count) override;
    // Records that the thread was readied; says it got a raised priority when the test
    // allows one (allow_raised_priority) and it was asked for.
    PreciseWaits begin_precise_waits(bool raise_priority) override;
    void end_precise_waits() override;

    void set_step_ns(std::int64_t step_ns) { step_ns_ = step_ns; }
    void set_counter_available(bool available) { counter_available_ = available; }
    void set_can_sleep(bool can_sleep) { can_sleep_ = can_sleep; }
    // How late the coming wake-ups are, one value per sleep; 0 once they are used up.
    void script_wake_lateness(std::initializer_list<std::int64_t> lateness_ns) {
        wake_lateness_.insert(wake_lateness_.end(), lateness_ns);
    }
    void allow_raised_priority(bool allowed) { priority_allowed_ = allowed; }
    void advance_ns(std::int64_t ns) { elapsed_ns_ += ns; }
    void advance_ms(std::uint32_t ms) { elapsed_ns_ += std::int64_t{ms} * 1'000'000; }

    // Time since construction, and how many readings have been taken.
    std::int64_t elapsed_ns() const { return elapsed_ns_; }
    std::uint64_t readings() const { return readings_; }
    // How many sleeps there were, and whether the thread is readied for short sleeps
    // (between begin_precise_waits and end_precise_waits) and how often it was.
    std::uint64_t sleeps() const { return sleeps_; }
    bool precise_waits() const { return precise_waits_; }
    int precise_waits_begun() const { return precise_waits_begun_; }

  private:
    std::int64_t take();

    std::uint32_t start_ms_;
    std::int64_t step_ns_;
    std::int64_t elapsed_ns_ = 0;
    std::uint64_t readings_ = 0;
    bool counter_available_ = true;
    bool can_sleep_ = true;
    std::deque<std::int64_t> wake_lateness_;
    std::uint64_t sleeps_ = 0;
    bool priority_allowed_ = false;
    bool precise_waits_ = false;
    int precise_waits_begun_ = 0;
};

}  // namespace pagerprog
