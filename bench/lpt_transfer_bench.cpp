// Timing of the parallel-port link on the real clock against the simulated board:
// a full write + verify against the protocol floor, what it costs in processor time,
// the length of every step, and the board's watchdog trips.
//
// The floor is what the data alone costs at the minimum step: 2 directions x 79 bytes
// (2 header bytes, 76 data bytes, 1 checksum) x 16 steps x 0.6 ms = 1.5168 s. The
// handshakes, the command codes and the closing sequence come on top (about 1 %).
//
// Usage: bench_lpt_transfer [runs] [--load N] [--no-priority]
//   runs           write + verify runs (default 5)
//   --load N       N busy processes run beside the link meanwhile (default none)
//   --no-priority  the link does not ask for a real-time priority
// Targets on an idle machine: wall time at most 1.03 x the floor, processor time at most
// 25 % of the wall time, no step of 600 us or less. The exit status is 2 when a step was
// that short, 1 when no run succeeded.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "link/host.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link/system_clock.h"
#include "link/trace_sink.h"

namespace {

using namespace pagerprog;

class SilentMessages final : public Messages {
  public:
    MessageAnswer show(std::string_view text, MessageIcon, MessageButtons) override {
        last = text;
        ++count;
        return MessageAnswer::Ok;
    }
    std::string last;
    int count = 0;
};

// Keeps the trace in memory, with nanosecond times.
class TraceRecorder final : public TraceSink {
  public:
    struct Event {
        enum Kind { Mark, Out, In } kind;
        std::int64_t ns;
        std::uint16_t port;
        std::string what;
    };
    void mark(std::int64_t ns, std::string_view what) override {
        events.push_back({Event::Mark, ns, 0, std::string(what)});
    }
    void port_out(std::int64_t ns, std::uint16_t port, std::uint8_t) override {
        events.push_back({Event::Out, ns, port, {}});
    }
    void port_in(std::int64_t ns, std::uint16_t port, std::uint8_t) override {
        events.push_back({Event::In, ns, port, {}});
    }
    std::vector<Event> events;
};

// Length of each step: from a data-register write to the next event of the trace.
// The start handshake writes its D0 low and its second D0 high without a delay (the
// DI waits follow at once); those two are left out.
std::vector<double> step_lengths_us(const std::vector<TraceRecorder::Event>& events) {
    std::vector<double> steps;
    int start_writes = -1;  // data writes since "start_signal"; -1 outside it
    for (std::size_t i = 0; i + 1 < events.size(); ++i) {
        const auto& e = events[i];
        if (e.kind == TraceRecorder::Event::Mark) {
            if (e.what == "start_signal") {
                start_writes = 0;
            } else if (e.what.rfind("wait_DI", 0) != 0) {
                start_writes = -1;
            }
            continue;
        }
        if (e.kind != TraceRecorder::Event::Out) {
            continue;
        }
        if (start_writes >= 0 && ++start_writes >= 2) {
            continue;
        }
        steps.push_back(static_cast<double>(events[i + 1].ns - e.ns) / 1000.0);
    }
    return steps;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

// Lets the board's watchdog end an exchange a failed run left open.
void clock_pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double process_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::string load_average() {
    double load[3] = {};
    if (getloadavg(load, 3) != 3) {
        return "unknown";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return text;
}

// Busy processes beside the link, stopped when this goes.
class BusyLoad {
  public:
    explicit BusyLoad(int processes) {
        for (int i = 0; i < processes; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long spin = 0;
                for (;;) {
                    spin = spin + 1;
                }
            }
            if (pid > 0) {
                pids_.push_back(pid);
            }
        }
    }
    ~BusyLoad() {
        for (const pid_t pid : pids_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    BusyLoad(const BusyLoad&) = delete;
    BusyLoad& operator=(const BusyLoad&) = delete;
    std::size_t size() const { return pids_.size(); }

  private:
    std::vector<pid_t> pids_;
};

struct Options {
    int runs = 5;
    int load = 0;
    bool raise_priority = true;
    bool ok = true;
};

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--load" && i + 1 < argc) {
            o.load = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--no-priority") {
            o.raise_priority = false;
        } else if (!arg.empty() && arg[0] != '-') {
            o.runs = std::max(1, std::atoi(argv[i]));
        } else {
            o.ok = false;
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    if (!options.ok) {
        std::fprintf(stderr, "usage: bench_lpt_transfer [runs] [--load N] [--no-priority]\n");
        return 1;
    }
    constexpr double kFloorSeconds = 2.0 * 79 * 16 * 0.6e-3;

    SystemClock clock;
    SimulatedLptBoard board(clock);
    SilentMessages messages;
    NullEventPump pump;
    LptLink link(board, clock, messages, pump);
    link.set_raise_priority(options.raise_priority);
    // How each transfer's steps were timed; the same lines run after run, so each is
    // kept once with the figures of its last run.
    std::map<std::string, std::string> modes;
    link.set_timing_log([&modes](std::string_view line) {
        const std::string text(line);
        modes[text.substr(0, text.find(':'))] = text;
    });

    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }

    std::printf("load average before: %s\n", load_average().c_str());
    BusyLoad load(options.load);
    if (options.load > 0) {
        std::printf("busy processes beside the link: %zu\n", load.size());
    }

    auto started = std::chrono::steady_clock::now();
    if (!link.detect_programmer()) {
        std::printf("no board found: %s\n", messages.last.c_str());
        return 1;
    }
    std::printf("detection (probe of 0x378, two 50 ms waits): %.1f ms\n",
                seconds_since(started) * 1e3);

    std::vector<double> walls;  // of the runs that succeeded
    std::vector<double> cpus;   // processor time of the same runs
    std::vector<double> steps;
    int failed = 0;
    TraceRecorder trace;
    for (int run = 0; run < options.runs; ++run) {
        PagerImage blank{};
        blank.fill(0xFF);
        board.set_pager(blank);
        trace.events.clear();
        trace.events.reserve(20000);
        link.set_trace(&trace);
        started = std::chrono::steady_clock::now();
        const double cpu_started = process_seconds();
        link.set_TransferError(false);
        link.write_pager(image, 0, kImageUpperBound);
        link.lpt_verify(image);
        const double wall = seconds_since(started);
        const double cpu = process_seconds() - cpu_started;
        link.set_trace(nullptr);
        const auto run_steps = step_lengths_us(trace.events);
        steps.insert(steps.end(), run_steps.begin(), run_steps.end());
        if (link.TransferError() || board.pager() != image) {
            // The board gives up on an exchange after 50 ms without a change on the
            // data lines, so a run fails when the process is held off the processor
            // that long (a busy machine).
            std::int64_t gap = 0;
            for (std::size_t i = 1; i < trace.events.size(); ++i) {
                gap = std::max(gap, trace.events[i].ns - trace.events[i - 1].ns);
            }
            std::printf("run %d failed: %s (longest pause between two port events: %.1f ms)\n",
                        run + 1, messages.last.c_str(), static_cast<double>(gap) / 1e6);
            ++failed;
            clock_pause();
            continue;
        }
        walls.push_back(wall);
        cpus.push_back(cpu);
    }
    const int trips = board.watchdog_trips();
    const std::string load_after = load_average();

    std::printf("\nhow the steps were timed (the last run):\n");
    for (const auto& [name, line] : modes) {
        std::printf("  %s\n", line.c_str());
    }
    if (walls.empty()) {
        std::printf("no run succeeded; watchdog trips: %d\n", trips);
        return 1;
    }
    std::printf(
        "\nwrite + verify (write_pager, lpt_verify), %d runs, %d failed, %d busy processes\n",
        options.runs, failed, options.load);
    std::printf("  protocol floor     %.4f s (2 x 79 bytes x 16 steps x 0.6 ms)\n", kFloorSeconds);
    const double best = *std::min_element(walls.begin(), walls.end());
    const double median = percentile(walls, 0.5);
    const double worst = *std::max_element(walls.begin(), walls.end());
    std::printf("  wall time          min %.4f s  median %.4f s  max %.4f s\n", best, median,
                worst);
    std::printf(
        "  against the floor  min %.4f  median %.4f  max %.4f  (goal, idle: at most 1.03)\n",
        best / kFloorSeconds, median / kFloorSeconds, worst / kFloorSeconds);

    std::vector<double> shares;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        shares.push_back(cpus[i] / walls[i]);
    }
    std::printf("  processor time     min %.4f s  median %.4f s  max %.4f s\n",
                *std::min_element(cpus.begin(), cpus.end()), percentile(cpus, 0.5),
                *std::max_element(cpus.begin(), cpus.end()));
    std::printf(
        "  share of the wall  min %.1f %%  median %.1f %%  max %.1f %%  (goal: at most 25 %%)\n",
        *std::min_element(shares.begin(), shares.end()) * 100, percentile(shares, 0.5) * 100,
        *std::max_element(shares.begin(), shares.end()) * 100);

    const auto below =
        std::count_if(steps.begin(), steps.end(), [](double us) { return us <= 600.0; });
    std::printf("\nstep delays, %zu steps (each must exceed 600 us)\n", steps.size());
    std::printf("  min %.2f us  median %.2f us  p99 %.2f us  p99.9 %.2f us  max %.2f us\n",
                percentile(steps, 0.0), percentile(steps, 0.5), percentile(steps, 0.99),
                percentile(steps, 0.999), percentile(steps, 1.0));
    std::printf("  steps of 600 us or less: %ld; steps over 700 us: %ld\n",
                static_cast<long>(below),
                static_cast<long>(std::count_if(steps.begin(), steps.end(),
                                                [](double us) { return us > 700.0; })));
    std::printf("\nwatchdog trips of the board: %d\n", trips);
    std::printf("load average after: %s\n", load_after.c_str());

    started = std::chrono::steady_clock::now();
    board.set_pager(PagerImage{});
    link.lpt_WriteSeqential(image);
    std::printf("\nwhole write entry (detect, write, verify, success): %.4f s, %s\n",
                seconds_since(started), messages.last.c_str());
    return below == 0 ? 0 : 2;
}
