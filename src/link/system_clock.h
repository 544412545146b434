// The machine's monotonic clock: milliseconds as a wrapping 32-bit count and a
// nanosecond counter, and sleeps timed on that counter.
//
// The sleeps and the set-up of the thread for them are the platform's:
//   Linux    clock_nanosleep on an absolute deadline of CLOCK_MONOTONIC (the clock the
//            counter reads); for a transfer the thread's timer slack goes down to 1 ns
//            and, where RLIMIT_RTPRIO or the thread's capabilities already allow it, the
//            thread runs at SCHED_FIFO 1;
//   Windows  a high-resolution waitable timer where the system has one (no sleeping
//            otherwise); for a transfer the thread runs at THREAD_PRIORITY_HIGHEST;
//   others   no sleeping: the steps are busy-waited.
#pragma once

#include <cstdint>

#include "link/clock.h"

namespace pagerprog {

class SystemClock final : public Clock {
  public:
    std::uint32_t milliseconds() override;
    std::int64_t counter_frequency() override { return 1'000'000'000; }
    std::int64_t counter() override;

    bool sleep_until(std::int64_t count) override;
    // The thread's previous settings are kept per thread until end_precise_waits.
    PreciseWaits begin_precise_waits(bool raise_priority) override;
    void end_precise_waits() override;
};

}  // namespace pagerprog
