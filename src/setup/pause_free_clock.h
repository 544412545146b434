// The clock of the simulated parallel-port board and its link in the program: another
// clock (the machine's) with every pause between two readings that is longer than a few
// milliseconds counted as only that long.
//
// During a transfer the link and the board read the clock all the time (every step is a
// busy-wait on it), so real time moves in steps of microseconds there. A longer step
// means the program did not run at all: the system (or the virtual machine under it) gave
// the processor to something else. On the plain machine clock such a pause in the middle
// of a transfer trips the simulated board's 50 ms watchdog and the transfer fails, which
// a real board hanging on the port would not do to a paused host. Not for anything that
// sleeps or waits for another party (the USB board).
#pragma once

#include <cstdint>

#include "link/clock.h"

namespace pagerprog::setup {

class PauseFreeClock final : public Clock {
  public:
    // The longest step between two readings that counts in full.
    static constexpr std::int64_t kMaxStepNs = 5'000'000;

    // `inner` must outlive this clock.
    explicit PauseFreeClock(Clock& inner, std::int64_t max_step_ns = kMaxStepNs);

    std::uint32_t milliseconds() override;
    std::int64_t counter_frequency() override { return 1'000'000'000; }
    std::int64_t counter() override;
    // The inner clock's sleep, to the inner time that matches `count`; and its set-up of
    // the thread.
    bool sleep_until(std::int64_t count) override;
    PreciseWaits begin_precise_waits(bool raise_priority) override {
        return inner_.begin_precise_waits(raise_priority);
    }
    void end_precise_waits() override { inner_.end_precise_waits(); }

  private:
    std::int64_t inner_ns();
    std::int64_t read();

    Clock& inner_;
    std::int64_t max_step_ns_;
    std::int64_t last_inner_ns_ = 0;
    std::int64_t now_ns_ = 0;
};

}  // namespace pagerprog::setup
