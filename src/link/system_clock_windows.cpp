// Windows: sleeps on a high-resolution waitable timer (Windows 10 1803 and later); where
// the system cannot make one, SystemClock does not sleep and the steps are busy-waited.
#include <windows.h>

#include <string>

#include "link/system_clock.h"

// Older headers lack the flag.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace pagerprog {

namespace {

// Each thread sleeps on a timer of its own, made at its first sleep.
class ThreadTimer {
  public:
    ThreadTimer() = default;
    ~ThreadTimer() {
        if (handle_ != nullptr) {
            ::CloseHandle(handle_);
        }
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    // Null where the system has no high-resolution timer.
    HANDLE get() {
        if (!tried_) {
            tried_ = true;
            handle_ = ::CreateWaitableTimerExW(
                nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
        }
        return handle_;
    }

  private:
    HANDLE handle_ = nullptr;
    bool tried_ = false;
};
thread_local ThreadTimer t_timer;

struct SavedThread {
    bool active = false;
    int priority = THREAD_PRIORITY_ERROR_RETURN;  // to go back to; the error value: unchanged
};
thread_local SavedThread t_saved;

}  // namespace

bool SystemClock::sleep_until(std::int64_t count) {
    const HANDLE timer = t_timer.get();
    if (timer == nullptr) {
        return false;
    }
    const std::int64_t remaining_ns = count - counter();
    if (remaining_ns <= 0) {
        return true;
    }
    // A relative due time, in units of 100 ns, rounded up.
    LARGE_INTEGER due;
    due.QuadPart = -((remaining_ns + 99) / 100);
    if (!::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
        return false;
    }
    return ::WaitForSingleObject(timer, INFINITE) == WAIT_OBJECT_0;
}

PreciseWaits SystemClock::begin_precise_waits(bool raise) {
    PreciseWaits waits;
    if (t_saved.active) {
        return waits;
    }
    SavedThread saved;
    saved.active = true;
    if (t_timer.get() != nullptr) {
        waits.timer = "high-resolution waitable timer";
    }
    if (!raise) {
        waits.priority = "normal (not asked for)";
    } else {
        // Any program may raise its threads within its own priority class.
        const HANDLE thread = ::GetCurrentThread();
        const int priority = ::GetThreadPriority(thread);
        if (priority != THREAD_PRIORITY_ERROR_RETURN && priority < THREAD_PRIORITY_HIGHEST &&
            ::SetThreadPriority(thread, THREAD_PRIORITY_HIGHEST)) {
            saved.priority = priority;
            waits.raised = true;
            waits.priority = "THREAD_PRIORITY_HIGHEST";
        } else {
            waits.priority = "unchanged (" + std::to_string(priority) + ")";
        }
    }
    t_saved = saved;
    return waits;
}

void SystemClock::end_precise_waits() {
    if (!t_saved.active) {
        return;
    }
    if (t_saved.priority != THREAD_PRIORITY_ERROR_RETURN) {
        (void)::SetThreadPriority(::GetCurrentThread(), t_saved.priority);
    }
    t_saved = SavedThread{};
}

}  // namespace pagerprog
