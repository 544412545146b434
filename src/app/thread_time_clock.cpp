#include "app/thread_time_clock.h"

#include <ctime>

namespace pagerprog::app {

// A thread's processor time in nanoseconds comes from POSIX clock_gettime; elsewhere
// (Windows counts it in 15 ms steps) there is none.
#if defined(CLOCK_THREAD_CPUTIME_ID)

bool ThreadTimeClock::available() {
    timespec now{};
    return ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0;
}

std::int64_t ThreadTimeClock::counter() {
    timespec now{};
    if (::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        return 0;
    }
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

#else

bool ThreadTimeClock::available() {
    return false;
}

std::int64_t ThreadTimeClock::counter() {
    return 0;
}

#endif

std::uint32_t ThreadTimeClock::milliseconds() {
    return static_cast<std::uint32_t>(counter() / 1'000'000);
}

}  // namespace pagerprog::app
