// The machine's clock on Windows: its sleep on a high-resolution waitable timer (where
// the system has one) and the thread's priority for a transfer, given back afterwards.
#include <windows.h>

#include <gtest/gtest.h>

#include "link/system_clock.h"

namespace pagerprog {
namespace {

TEST(SystemClock, SleepsOnAHighResolutionTimerWhereThereIsOne) {
    SystemClock clock;
    const PreciseWaits waits = clock.begin_precise_waits(false);
    clock.end_precise_waits();
    const bool timer = !waits.timer.empty();
    for (const std::int64_t ahead_ns : {-1'000'000, 0, 2'000'000}) {
        const std::int64_t deadline = clock.counter() + ahead_ns;
        EXPECT_EQ(clock.sleep_until(deadline), timer) << ahead_ns;
        if (timer) {
            // The timer counts in its own ticks; a wake-up a little before the counter's
            // deadline is left to the busy-wait that follows every sleep.
            EXPECT_GE(clock.counter(), deadline - 500'000) << ahead_ns;
        }
    }
}

TEST(SystemClock, PreciseWaitsGiveTheThreadPriorityBack) {
    const int before = ::GetThreadPriority(::GetCurrentThread());
    for (const bool raise : {false, true}) {
        SystemClock clock;
        const PreciseWaits waits = clock.begin_precise_waits(raise);
        const int during = ::GetThreadPriority(::GetCurrentThread());
        EXPECT_EQ(waits.raised, during == THREAD_PRIORITY_HIGHEST && before != during);
        if (!raise) {
            EXPECT_EQ(during, before);
        }
        clock.end_precise_waits();
        EXPECT_EQ(::GetThreadPriority(::GetCurrentThread()), before);
    }
}

}  // namespace
}  // namespace pagerprog
