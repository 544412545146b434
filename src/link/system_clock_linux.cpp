// Linux: sleeps on CLOCK_MONOTONIC, the clock std::chrono::steady_clock (the counter)
// reads, and the thread set-up for a transfer.
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "link/system_clock.h"

namespace pagerprog {

namespace {

// The calling thread's settings from before begin_precise_waits.
struct SavedThread {
    bool active = false;
    int timer_slack_ns = -1;  // -1: left as it was
    bool scheduler_changed = false;
    int policy = SCHED_OTHER;
    sched_param param{};
};
thread_local SavedThread t_saved;

// The lowest real-time priority: above every normal thread, below the system's own
// real-time threads (interrupt threads, audio).
constexpr int kFifoPriority = 1;

std::string rtprio_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0) {
        return "unknown";
    }
    return limit.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_cur);
}

// Asks for SCHED_FIFO and takes the system's answer: it grants it where RLIMIT_RTPRIO
// allows the priority or the thread has CAP_SYS_NICE, and refuses it otherwise (also
// where a control group has no real-time time to give). Nobody is asked for anything.
// SCHED_DEADLINE would need CAP_SYS_NICE in every case, so it is not tried.
std::string raise_priority(SavedThread& saved) {
    const int policy = sched_getscheduler(0);
    if (policy < 0 || sched_getparam(0, &saved.param) != 0) {
        return "normal (the scheduling could not be read)";
    }
    if (policy == SCHED_FIFO || policy == SCHED_RR) {
        return std::string(policy == SCHED_FIFO ? "SCHED_FIFO " : "SCHED_RR ") +
               std::to_string(saved.param.sched_priority) + " (already)";
    }
    saved.policy = policy;
    sched_param fifo{};
    fifo.sched_priority = kFifoPriority;
    if (sched_setscheduler(0, SCHED_FIFO, &fifo) != 0) {
        return "normal (the system allows no real-time priority here: RLIMIT_RTPRIO " +
               rtprio_limit() + ")";
    }
    saved.scheduler_changed = true;
    return "SCHED_FIFO " + std::to_string(kFifoPriority) + " (RLIMIT_RTPRIO " + rtprio_limit() +
           ")";
}

}  // namespace

bool SystemClock::sleep_until(std::int64_t count) {
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(count / 1'000'000'000);
    deadline.tv_nsec = static_cast<long>(count % 1'000'000'000);
    int result = 0;
    do {
        result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr);
    } while (result == EINTR);
    return result == 0;
}

PreciseWaits SystemClock::begin_precise_waits(bool raise) {
    PreciseWaits waits;
    if (t_saved.active) {
        return waits;
    }
    SavedThread saved;
    saved.active = true;
    // The thread's timer slack lets the system wake it up to 50 µs late by default, to
    // gather wake-ups; a step of 0.6 ms cannot spare that.
    const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    if (slack >= 0 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0) {
        saved.timer_slack_ns = slack;
        waits.timer = "clock_nanosleep, timer slack 1 ns (was " + std::to_string(slack) + " ns)";
    } else {
        waits.timer = "clock_nanosleep, timer slack unchanged";
    }
    waits.priority = raise ? raise_priority(saved) : "normal (not asked for)";
    waits.raised = saved.scheduler_changed;
    t_saved = saved;
    return waits;
}

void SystemClock::end_precise_waits() {
    if (!t_saved.active) {
        return;
    }
    // Going back to a normal policy is always allowed.
    if (t_saved.scheduler_changed) {
        (void)sched_setscheduler(0, t_saved.policy, &t_saved.param);
    }
    if (t_saved.timer_slack_ns >= 0) {
        (void)prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(t_saved.timer_slack_ns), 0, 0, 0);
    }
    t_saved = SavedThread{};
}

}  // namespace pagerprog
