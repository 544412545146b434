// The step wait on a fake clock whose wake-ups come as late as the test says: where a
// step ends, and how the margin learns from the lateness.
#include "link/step_wait.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/fake_clock.h"

namespace pagerprog {
namespace {

constexpr std::int64_t kNsFreq = 1'000'000'000;
constexpr std::int64_t kLimit = 600'000;  // 0.6 ms on a nanosecond counter
constexpr std::int64_t kReadingNs = 1'000;

// The counter reading a wait ended on: the clock moved one reading past it.
std::int64_t last_reading(const FakeClock& clock) {
    return clock.elapsed_ns() - kReadingNs;
}

// However late the wake-up, the step ends on the first reading past its time, as the
// busy-wait's did: never earlier, and no later than the wake-up itself.
TEST(StepWait, EveryStepEndsOnTheFirstReadingPastItsTime) {
    for (const std::int64_t lateness :
         {std::int64_t{0}, std::int64_t{1'000}, std::int64_t{150'000}, std::int64_t{199'000},
          std::int64_t{200'000}, std::int64_t{201'000}, std::int64_t{250'000},
          std::int64_t{2'000'000}}) {
        SCOPED_TRACE(testing::Message() << "woke " << lateness << " ns late");
        FakeClock clock(0, kReadingNs);
        clock.script_wake_lateness({lateness});
        StepWait wait;
        const std::int64_t start = clock.counter();
        wait.wait(clock, kNsFreq, start, kLimit);

        const std::int64_t lasted = last_reading(clock) - start;
        EXPECT_GT(lasted, kLimit);
        EXPECT_LE(lasted, std::max(kLimit + kReadingNs,
                                   kLimit - StepWait::kFirstMarginNs + kReadingNs + lateness));
        EXPECT_EQ(clock.sleeps(), 1U);
    }
}

// A clock that cannot sleep gets the plain busy-wait: the same readings as before.
TEST(StepWait, WithoutSleepingEveryReadingIsTakenAsByABusyWait) {
    FakeClock clock(0, kReadingNs);
    clock.set_can_sleep(false);
    StepWait wait;
    const std::int64_t start = clock.counter();
    wait.wait(clock, kNsFreq, start, kLimit);

    EXPECT_GT(last_reading(clock) - start, kLimit);
    EXPECT_LE(last_reading(clock) - start, kLimit + kReadingNs);
    // The start and one reading a microsecond up to the first past 0.6 ms.
    EXPECT_EQ(clock.readings(), 2U + static_cast<std::uint64_t>(kLimit / kReadingNs));
    EXPECT_EQ(wait.stats().sleeps, 0);
    EXPECT_EQ(wait.margin_ns(), StepWait::kFirstMarginNs);
}

// A step whose end is nearer than the margin is busy-waited all the way.
TEST(StepWait, NoSleepWhenTheEndIsWithinTheMargin) {
    FakeClock clock(0, kReadingNs);
    StepWait wait;
    const std::int64_t start = clock.counter();
    clock.advance_ns(kLimit - StepWait::kFirstMarginNs + 10'000);
    wait.wait(clock, kNsFreq, start, kLimit);
    EXPECT_EQ(clock.sleeps(), 0U);
    EXPECT_GT(last_reading(clock) - start, kLimit);
}

TEST(StepWait, AWakeUpLaterThanTheMarginRaisesItAtOnce) {
    FakeClock clock(0, kReadingNs);
    // Past the margin, then in time, then in time again.
    clock.script_wake_lateness({250'000, 0, 0});
    StepWait wait;
    wait.wait(clock, kNsFreq, clock.counter(), kLimit);
    EXPECT_EQ(wait.margin_ns(), 250'000 + StepWait::kGuardNs);
    EXPECT_EQ(wait.stats().late_wakeups, 1);
    EXPECT_EQ(wait.stats().longest_lateness_ns, 250'000);

    // Wake-ups in time bring it down slowly: the next ones still have the room the late
    // one needed.
    wait.wait(clock, kNsFreq, clock.counter(), kLimit);
    const std::int64_t after_one = wait.margin_ns();
    EXPECT_LT(after_one, 250'000 + StepWait::kGuardNs);
    EXPECT_GT(after_one, 250'000);
    wait.wait(clock, kNsFreq, clock.counter(), kLimit);
    EXPECT_LT(wait.margin_ns(), after_one);
    EXPECT_EQ(wait.stats().late_wakeups, 1);
    EXPECT_EQ(wait.stats().sleeps, 3);
}

// Wake-ups that keep coming equally late settle the margin just above their lateness,
// within the safe margin and the largest one.
TEST(StepWait, MarginSettlesOnTheLatenessOfTheMachine) {
    struct Case {
        std::int64_t lateness;
        std::int64_t settled;
    };
    const Case cases[] = {
        {0, StepWait::kSafeMarginNs},  // never below the safe margin
        {10'000, StepWait::kSafeMarginNs},
        {40'000, 40'000 + StepWait::kGuardNs},
        {120'000, 120'000 + StepWait::kGuardNs},
        {1'000'000, StepWait::kMaxMarginNs},  // at most the largest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "woke " << c.lateness << " ns late");
        FakeClock clock(0, kReadingNs);
        StepWait wait;
        for (int step = 0; step < 400; ++step) {
            clock.script_wake_lateness({c.lateness});
            const std::int64_t start = clock.counter();
            wait.wait(clock, kNsFreq, start, kLimit);
            ASSERT_GT(last_reading(clock) - start, kLimit) << "step " << step;
        }
        EXPECT_GE(wait.margin_ns(), c.settled);
        EXPECT_LT(wait.margin_ns(), c.settled + StepWait::kEaseDivisor);
    }
}

// A counter of another frequency (10 MHz, as Windows' often is): the margin and the
// lateness are converted, the step still ends past its time.
TEST(StepWait, CounterOfAnotherFrequency) {
    // Counts of 100 ns on top of a nanosecond fake clock.
    class TenMhzClock final : public Clock {
      public:
        std::uint32_t milliseconds() override { return fake.milliseconds(); }
        std::int64_t counter_frequency() override { return 10'000'000; }
        std::int64_t counter() override { return fake.counter() / 100; }
        bool sleep_until(std::int64_t count) override { return fake.sleep_until(count * 100); }
        FakeClock fake{0, 100};
    };
    TenMhzClock clock;
    clock.fake.script_wake_lateness({250'000});
    StepWait wait;
    const std::int64_t limit = 6'000;  // 0.6 ms in counts of 100 ns
    const std::int64_t start = clock.counter();
    wait.wait(clock, 10'000'000, start, limit);

    EXPECT_GT(clock.fake.elapsed_ns() - 100 - start * 100, 600'000);
    EXPECT_EQ(wait.stats().late_wakeups, 1);
    EXPECT_GE(wait.margin_ns(), 250'000 + StepWait::kGuardNs);
    EXPECT_LE(wait.margin_ns(), 250'000 + StepWait::kGuardNs + 100);
}

}  // namespace
}  // namespace pagerprog
