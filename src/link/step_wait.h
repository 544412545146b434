// Waits out the parallel-port link's steps without holding the processor for all of
// them: it sleeps until a margin before the step's end, then reads the counter until the
// step is over. A step ends on the same reading as a plain busy-wait's would, never
// earlier; a late wake-up can only make it longer.
//
// The margin is what the busy part costs and what it buys: it must cover how late this
// machine wakes a sleeping thread. It is learned from the wake-ups of the run: a wake-up
// later than the margin allows raises it at once to cover that lateness and a guard,
// and while wake-ups come in time it eases back toward what they needed, never below
// kSafeMarginNs. It is kept in memory only, for as long as the link lives.
#pragma once

#include <cstdint>

namespace pagerprog {

class Clock;

class StepWait {
  public:
    // Never less busy-waiting than this at the end of a step.
    static constexpr std::int64_t kSafeMarginNs = 50'000;
    // The margin before anything is learned: more than an idle machine needs.
    static constexpr std::int64_t kFirstMarginNs = 200'000;
    // At most this; a wake-up later than this is the machine busy with something else,
    // which busy-waiting would suffer as much, and half of every step is still slept.
    static constexpr std::int64_t kMaxMarginNs = 300'000;
    // Kept above the lateness seen, for the reading of the counter after the wake-up.
    static constexpr std::int64_t kGuardNs = 20'000;
    // A wake-up in time moves the margin this fraction of the way toward what it needed.
    static constexpr std::int64_t kEaseDivisor = 16;

    struct Stats {
        std::int64_t steps = 0;
        std::int64_t sleeps = 0;
        std::int64_t late_wakeups = 0;  // later than the margin of their step
        std::int64_t longest_lateness_ns = 0;
    };

    // Returns on the first reading of `clock`'s counter that is more than `limit` counts
    // past `start`; `freq` is the counter's frequency (above 0). Sleeps first when the
    // clock can and the end is further away than the margin.
    void wait(Clock& clock, std::int64_t freq, std::int64_t start, std::int64_t limit);

    std::int64_t margin_ns() const { return margin_ns_; }
    const Stats& stats() const { return stats_; }
    void reset_stats() { stats_ = {}; }

    // Takes in one wake-up that came `lateness_ns` after the time asked for.
    void learn(std::int64_t lateness_ns);

  private:
    std::int64_t margin_ns_ = kFirstMarginNs;
    Stats stats_;
};

}  // namespace pagerprog
