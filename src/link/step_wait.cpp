/*
 * Waits out a step by sleeping until a margin before its end, then reading the counter until the
 * step is over. Each sleep that succeeds reports how late it woke, and learn() turns that into the
 * margin for the following steps.
 */
#include "link/step_wait.h"

#include <algorithm>

#include "link/clock.h"

namespace pagerprog {

namespace {

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// Rounded up, so that the margin in counts is never less than in nanoseconds.
std::int64_t ns_to_counts(std::int64_t ns, std::int64_t freq) {
    // e.g. 1.5 s at 3 counts per second: 1 * 3 + (1.5e9 + 999'999'999) / 1e9 = 3 + 2 = 5 counts,
    // not 4.
    return (ns / kNsPerSecond) * freq +
           ((ns % kNsPerSecond) * freq + kNsPerSecond - 1) / kNsPerSecond;
}

std::int64_t counts_to_ns(std::int64_t counts, std::int64_t freq) {
    return counts / freq * kNsPerSecond + counts % freq * kNsPerSecond / freq;
}

}  // namespace

void StepWait::wait(Clock& clock, std::int64_t freq, std::int64_t start, std::int64_t limit) {
    ++stats_.steps;
    const std::int64_t margin = ns_to_counts(margin_ns_, freq);
    std::int64_t now = clock.counter();
    // The step is over on the first reading past `last`.
    const std::int64_t last = start + limit;
    // Sleeps only when more than the margin remains.
    if (last - now > margin) {
        const std::int64_t wake = last - margin;
        if (clock.sleep_until(wake)) {
            now = clock.counter();
            ++stats_.sleeps;
            // An early wake-up gives a negative lateness, which learn treats as zero.
            learn(counts_to_ns(now - wake, freq));
        }
    }
    while (now - start <= limit) {
        now = clock.counter();
    }
}

void StepWait::learn(std::int64_t lateness_ns) {
    lateness_ns = std::max<std::int64_t>(lateness_ns, 0);
    stats_.longest_lateness_ns = std::max(stats_.longest_lateness_ns, lateness_ns);
    if (lateness_ns > margin_ns_) {
        ++stats_.late_wakeups;
    }
    const std::int64_t needed = std::clamp(lateness_ns + kGuardNs, kSafeMarginNs, kMaxMarginNs);
    if (needed > margin_ns_) {
        margin_ns_ = needed;
    } else {
        // e.g. margin 200'000 and needed 50'000 give 200'000 - 150'000 / 16 = 190'625.
        margin_ns_ -= (margin_ns_ - needed) / kEaseDivisor;
    }
}

}  // namespace pagerprog
