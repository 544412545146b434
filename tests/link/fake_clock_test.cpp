/*
 * Tests FakeClock, whose every reading moves its time on by a fixed step in nanoseconds and whose
 * 32-bit millisecond count wraps, along with the manual advances and the counter switch that tests
 * use.
 */
#include "link/fake_clock.h"

#include <gtest/gtest.h>

namespace pagerprog {
namespace {

TEST(FakeClock, EveryReadingAdvancesByTheStepAndMillisecondsWrap) {
    FakeClock clock(0xFFFFFFFE, 1'000'000);  // one millisecond a reading
    EXPECT_EQ(clock.milliseconds(), 0xFFFFFFFEU);
    EXPECT_EQ(clock.milliseconds(), 0xFFFFFFFFU);
    EXPECT_EQ(clock.milliseconds(), 0U);
    const std::uint32_t now = clock.milliseconds();
    EXPECT_EQ(now, 1U);
    // elapsed_ms takes the wrapped difference: from 0xFFFFFFFE to 1 is 3 ms.
    EXPECT_EQ(elapsed_ms(0xFFFFFFFE, now), 3U);
    // Four millisecond readings of 1,000,000 ns each put the counter at 4,000,000, and the
    // readings count of 5 shows this counter read is counted as a reading too.
    EXPECT_EQ(clock.counter(), 4'000'000);
    EXPECT_EQ(clock.readings(), 5U);
}

TEST(FakeClock, TestsCanAdvanceItAndSwitchTheCounterOff) {
    FakeClock clock(100, 0);
    clock.advance_ms(2500);
    clock.advance_ns(500'000);
    EXPECT_EQ(clock.milliseconds(), 2600U);
    EXPECT_EQ(clock.counter(), 2'500'500'000);
    EXPECT_EQ(clock.counter_frequency(), 1'000'000'000);
    clock.set_counter_available(false);
    EXPECT_EQ(clock.counter_frequency(), 0);
}

}  // namespace
}  // namespace pagerprog
