// How the link times its steps on a clock that sleeps: no step ends early whatever the
// wake-ups do, the traffic is the busy-wait's, the thread is readied for the steps only
// while they run, and the timing log says how each transfer ran.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link/trace_sink.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

using test::RecordingPortIo;
using test::ScriptedPortIo;

PagerImage pattern_image() {
    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return image;
}

TEST(LptTiming, NoStepEndsEarlyWhateverTheWakeUps) {
    FakeClock clock(0, 1'000);
    // In time, a little late, later than the margin, later than the whole step.
    clock.script_wake_lateness({0, 5'000, 199'000, 260'000, 700'000, 0, 3'000'000, 0, 10'000});
    ScriptedPortIo port;
    RecordingPortIo recorder(port, &clock);
    test::RecordingMessages messages;
    NullEventPump pump;
    LptLink link(recorder, clock, messages, pump);
    link.set_LptBase(888);

    link.write_data(0xA5);
    link.write_data(0x5A);

    const auto& log = recorder.accesses;
    ASSERT_EQ(log.size(), 32U);
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_GT(log[i].ns - log[i - 1].ns, 600'000) << "step " << i;
    }
    EXPECT_EQ(clock.sleeps(), 32U);
    // The three wake-ups later than the margin of their step, and the one after the
    // whole step.
    EXPECT_EQ(link.step_wait().stats().late_wakeups, 4);
}

// The trace without its times, one line an event.
class EventList final : public TraceSink {
  public:
    void mark(std::int64_t, std::string_view what) override {
        lines.push_back("# " + std::string(what));
    }
    void port_out(std::int64_t, std::uint16_t port, std::uint8_t value) override {
        lines.push_back("out " + std::to_string(port) + " " + std::to_string(value));
    }
    void port_in(std::int64_t, std::uint16_t port, std::uint8_t value) override {
        lines.push_back("in " + std::to_string(port) + " " + std::to_string(value));
    }
    std::vector<std::string> lines;
};

// Sleeping takes the place of readings only: a write against a board as slow as a real
// one makes the same traffic as with the steps busy-waited.
TEST(LptTiming, SleepingStepsMakeTheSameTrafficAsBusyWaitedOnes) {
    std::vector<std::string> traces[2];
    for (const bool sleeps : {false, true}) {
        FakeClock clock(0, 10'000);
        clock.set_can_sleep(sleeps);
        clock.script_wake_lateness({0, 120'000, 250'000, 30'000, 900'000});
        SimulatedLptBoard board(clock);
        board.set_timing(kRealisticLptTiming);
        test::RecordingMessages messages;
        NullEventPump pump;
        LptLink link(board, clock, messages, pump);
        EventList trace;
        link.set_trace(&trace);
        link.WriteSeqential(pattern_image());
        EXPECT_EQ(messages.shown, std::vector{test::information(msg::kWriteSuccess)});
        EXPECT_EQ(board.pager(), pattern_image());
        EXPECT_EQ(clock.sleeps() > 0, sleeps);
        traces[sleeps ? 1 : 0] = trace.lines;
    }
    EXPECT_GT(traces[0].size(), 2000U);
    EXPECT_EQ(traces[1], traces[0]);
}

// Records, for every message and every run of window events, whether the thread was
// readied for the steps at that moment.
struct ReadiedAt {
    explicit ReadiedAt(FakeClock& clock) : clock_(clock) {}

    class Messages final : public pagerprog::Messages {
      public:
        explicit Messages(ReadiedAt& log) : log_(log) {}
        MessageAnswer show(std::string_view text, MessageIcon, MessageButtons) override {
            log_.messages.emplace_back(text);
            log_.seen.push_back(log_.clock_.precise_waits());
            return MessageAnswer::Ok;
        }

      private:
        ReadiedAt& log_;
    };
    class Pump final : public EventPump {
      public:
        explicit Pump(ReadiedAt& log) : log_(log) {}
        void pump() override { log_.seen.push_back(log_.clock_.precise_waits()); }

      private:
        ReadiedAt& log_;
    };

    FakeClock& clock_;
    std::vector<std::string> messages;
    std::vector<bool> seen;
};

// Only while its steps run: no message box and no window event runs in a readied thread
// (also not after a failure in the middle of a transfer), and it is given back at the
// end.
TEST(LptTiming, TheThreadIsReadiedOnlyWhileStepsRun) {
    struct Case {
        const char* name;
        SimulatedLptFaults faults;
        std::string message;
        int readied;  // transfers and closing sequences that ran steps
    };
    const Case cases[] = {
        {"good write", {}, std::string(msg::kWriteSuccess), 3},
        {"board stops in the write", {.stop_after_bytes = 10}, std::string(msg::kWriteError), 1},
        {"pager keeps a byte", {.stuck_cell = 5}, std::string(msg::kVerifyError), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(0, 10'000);
        SimulatedLptBoard board(clock);
        board.set_faults(c.faults);
        ReadiedAt log(clock);
        ReadiedAt::Messages messages(log);
        ReadiedAt::Pump pump(log);
        LptLink link(board, clock, messages, pump);

        link.WriteSeqential(pattern_image());

        ASSERT_FALSE(log.messages.empty());
        EXPECT_EQ(log.messages.back(), c.message);
        EXPECT_GT(log.seen.size(), log.messages.size());  // window events ran too
        EXPECT_EQ(std::count(log.seen.begin(), log.seen.end(), true), 0);
        EXPECT_EQ(clock.precise_waits_begun(), c.readied);
        EXPECT_FALSE(clock.precise_waits());
    }
}

// The port as the link reads it, with whether the thread was readied at each status read.
class ReadiedStatusReads final : public PortIo {
  public:
    ReadiedStatusReads(PortIo& inner, FakeClock& clock) : inner_(inner), clock_(clock) {}
    std::uint8_t Inp32(std::uint16_t port) override {
        if (port == 889) {
            reads.push_back({clock_.elapsed_ns(), clock_.precise_waits()});
        }
        return inner_.Inp32(port);
    }
    void Out32(std::uint16_t port, std::uint8_t value) override { inner_.Out32(port, value); }

    struct Read {
        std::int64_t ns;
        bool readied;
    };
    std::vector<Read> reads;

  private:
    PortIo& inner_;
    FakeClock& clock_;
};

// A DI wait that goes on (a slow store, a board that stopped) goes on at the normal
// priority after 20 ms; the steps after it are readied again, and the log has one line.
TEST(LptTiming, ALongDiWaitGoesOnWithoutTheTransfersPriority) {
    for (const bool stops : {false, true}) {
        SCOPED_TRACE(stops ? "board stops" : "slow store");
        FakeClock clock(0, 10'000);
        SimulatedLptBoard board(clock);
        board.set_pager(PagerImage{});
        if (stops) {
            board.set_faults({.stop_after_bytes = 77});  // dead after the checksum
        } else {
            board.set_faults({.store_ms = 100});
        }
        ReadiedStatusReads port(board, clock);
        test::RecordingMessages messages;
        NullEventPump pump;
        LptLink link(port, clock, messages, pump);
        link.set_LptBase(888);
        std::vector<std::string> lines;
        link.set_timing_log([&lines](std::string_view line) { lines.emplace_back(line); });

        link.write_pager(pattern_image(), 0, kImageUpperBound);

        // The closing wait is the last status read, the first one after the frame's last
        // step; the frame's steps before it ran readied.
        ASSERT_GE(port.reads.size(), 3U);
        const auto last = port.reads.back();
        EXPECT_FALSE(last.readied);
        std::int64_t wait_began = 0;
        for (const auto& read : port.reads) {
            if (read.readied) {
                wait_began = std::max(wait_began, read.ns);
            }
        }
        EXPECT_GT(wait_began, 0);
        EXPECT_GE(last.ns - wait_began, 20'000'000);
        EXPECT_LE(last.ns - wait_began, 22'000'000 + (stops ? 3'000'000'000 : 100'000'000));
        EXPECT_EQ(link.TransferError(), stops);
        EXPECT_EQ(clock.precise_waits_begun(), 1);
        EXPECT_FALSE(clock.precise_waits());
        EXPECT_EQ(lines.size(), 1U);
    }
}

// One line per transfer and closing sequence: how its steps were timed, and the priority.
TEST(LptTiming, TimingLogSaysHowEachTransferRan) {
    struct Case {
        const char* name;
        bool counter;
        bool can_sleep;
        bool priority_allowed;
        bool raise_priority;
        std::string steps;     // in every line
        std::string priority;  // ends every line
    };
    const Case cases[] = {
        {"sleeping", true, true, false, true, "slept (fake sleeps) and busy-waited for their last",
         "; priority normal"},
        {"raised", true, true, true, true, "slept (fake sleeps)", "; priority fake real-time"},
        {"not asked", true, true, true, false, "slept (fake sleeps)", "; priority normal"},
        {"no sleeping", true, false, false, true, " steps busy-waited on the counter",
         "; priority normal"},
        {"no counter", false, true, false, true, "steps on the calibrated loop (LoopsPerMs 3)",
         "; priority normal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock(0, 10'000);
        clock.set_counter_available(c.counter);
        clock.set_can_sleep(c.can_sleep);
        clock.allow_raised_priority(c.priority_allowed);
        SimulatedLptBoard board(clock);
        test::RecordingMessages messages;
        NullEventPump pump;
        LptLink link(board, clock, messages, pump);
        link.set_LoopsPerMs(3);
        link.set_raise_priority(c.raise_priority);
        std::vector<std::string> lines;
        link.set_timing_log([&lines](std::string_view line) { lines.emplace_back(line); });

        link.WriteSeqential(pattern_image());

        ASSERT_EQ(messages.shown, std::vector{test::information(msg::kWriteSuccess)});
        ASSERT_EQ(lines.size(), 3U);
        const char* names[] = {"write_pager: ", "read_pager: ", "success_signal: "};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(names[i], 0), 0U) << lines[i];
            EXPECT_NE(lines[i].find(c.steps), std::string::npos) << lines[i];
            EXPECT_TRUE(lines[i].ends_with(c.priority)) << lines[i];
        }
        if (c.counter && c.can_sleep) {
            // The start's step, the command's 7, 79 bytes of 16, the closing steps of the
            // header and of the frame.
            EXPECT_EQ(lines[0].rfind("write_pager: 1274 steps, 1274 slept", 0), 0U) << lines[0];
        }
    }
}

}  // namespace
}  // namespace pagerprog
