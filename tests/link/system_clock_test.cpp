// The machine's clock on Linux: its sleep and what it does to the thread for a transfer.
// Whether the system grants the real-time priority depends on the machine (RLIMIT_RTPRIO,
// capabilities); these tests hold either way.
#include "link/system_clock.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/prctl.h>

namespace pagerprog {
namespace {

TEST(SystemClock, SleepUntilReturnsNoEarlierThanItsDeadline) {
    SystemClock clock;
    for (const std::int64_t ahead_ns : {-1'000'000, 0, 200'000}) {
        const std::int64_t deadline = clock.counter() + ahead_ns;
        EXPECT_TRUE(clock.sleep_until(deadline));
        EXPECT_GE(clock.counter(), deadline) << ahead_ns;
    }
}

struct ThreadSettings {
    int timer_slack_ns;
    int policy;
    int priority;
    friend bool operator==(const ThreadSettings&, const ThreadSettings&) = default;
};

ThreadSettings thread_settings() {
    sched_param param{};
    sched_getparam(0, &param);
    return {prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), sched_getscheduler(0), param.sched_priority};
}

TEST(SystemClock, PreciseWaitsLeaveTheThreadAsTheyFoundIt) {
    const ThreadSettings before = thread_settings();
    for (const bool raise : {false, true}) {
        SCOPED_TRACE(raise ? "priority asked for" : "priority not asked for");
        SystemClock clock;
        const PreciseWaits waits = clock.begin_precise_waits(raise);
        const ThreadSettings during = thread_settings();
        EXPECT_LE(during.timer_slack_ns, 1);
        EXPECT_EQ(waits.raised, during.policy == SCHED_FIFO);
        if (!raise) {
            EXPECT_EQ(during.policy, before.policy);
        }
        EXPECT_EQ(waits.raised, waits.priority.rfind("SCHED_FIFO 1", 0) == 0) << waits.priority;
        EXPECT_NE(waits.timer.find("clock_nanosleep"), std::string::npos);
        // A second begin before the end changes nothing.
        (void)clock.begin_precise_waits(raise);
        clock.end_precise_waits();
        EXPECT_EQ(thread_settings(), before);
        clock.end_precise_waits();
        EXPECT_EQ(thread_settings(), before);
    }
}

}  // namespace
}  // namespace pagerprog
