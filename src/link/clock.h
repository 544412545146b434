// Time for the link: a 32-bit millisecond reading that wraps, and a high-resolution
// counter. Tests use a fake clock so long time-outs cost no real time.
#pragma once

#include <cstdint>
#include <string>

namespace pagerprog {

// How the calling thread waits while a transfer runs its steps, as the clock set it up.
struct PreciseWaits {
    // How a short sleep is timed, for the user ("clock_nanosleep, timer slack 1 ns");
    // empty when the clock cannot sleep (the steps are busy-waited).
    std::string timer;
    // True when the thread's scheduling priority was raised for the transfer.
    bool raised = false;
    // The thread's scheduling for the transfer, for the user ("SCHED_FIFO 1", or why it
    // stays normal).
    std::string priority;
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds since some start, 32 bits; wraps about every 49.7 days.
    virtual std::uint32_t milliseconds() = 0;
    // Counts per second of the high-resolution counter, 0 when there is none.
    virtual std::int64_t counter_frequency() = 0;
    // The high-resolution counter's current value.
    virtual std::int64_t counter() = 0;

    // Blocks the calling thread until the high-resolution counter reads `count` or more;
    // the system may wake it later than that, rarely a little earlier. False, at once,
    // where this clock cannot sleep: the caller then waits by reading the counter.
    virtual bool sleep_until(std::int64_t count) {
        (void)count;
        return false;
    }
    // Readies the calling thread for a run of short sleeps timed to the microsecond (a
    // transfer): a finer timer and, with `raise_priority`, a real-time priority where
    // the system already allows one without asking. end_precise_waits undoes it; the
    // two come in pairs and do not nest.
    virtual PreciseWaits begin_precise_waits(bool raise_priority) {
        (void)raise_priority;
        return {};
    }
    virtual void end_precise_waits() {}
};

// Elapsed milliseconds between two readings, correct across the wrap.
inline std::uint32_t elapsed_ms(std::uint32_t start, std::uint32_t now) {
    return now - start;
}

}  // namespace pagerprog
