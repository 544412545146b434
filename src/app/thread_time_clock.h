// The processor time the program's window thread has used, as a clock for the simulated
// parallel-port board and its link. Both only ever busy-wait on it from that thread, so
// it runs like the machine's clock while a transfer works, but it stands still while the
// system gives the processor to other programs: a busy machine that takes the processor
// away for a while in the middle of a transfer then cannot trip the simulated board's
// 50 ms watchdog, as it would on the wall clock. Not for anything that sleeps or waits
// for another party (the USB board).
#pragma once

#include <cstdint>

#include "link/clock.h"

namespace pagerprog::app {

class ThreadTimeClock final : public Clock {
  public:
    // False where the system cannot tell a thread's processor time finely enough; the
    // machine's clock is used there instead.
    static bool available();

    std::uint32_t milliseconds() override;
    std::int64_t counter_frequency() override { return 1'000'000'000; }
    std::int64_t counter() override;
};

}  // namespace pagerprog::app
