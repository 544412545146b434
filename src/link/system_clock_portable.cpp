// Systems without a sleep of our own: SystemClock does not sleep, so the steps are
// busy-waited on the counter, and the thread is left as it is.
#include "link/system_clock.h"

namespace pagerprog {

bool SystemClock::sleep_until(std::int64_t count) {
    (void)count;
    return false;
}

PreciseWaits SystemClock::begin_precise_waits(bool raise_priority) {
    (void)raise_priority;
    return {};
}

void SystemClock::end_precise_waits() {}

}  // namespace pagerprog
