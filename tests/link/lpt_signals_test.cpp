// The bit-level signals: what goes on the data register, how bits come back, the
// step delay, the calibration and the DI wait.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/lpt_signals.h"
#include "link/simulated_lpt_board.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

using test::RecordingMessages;
using test::RecordingPortIo;
using test::ScriptedPortIo;

using Bytes = std::vector<std::uint8_t>;

// A link on a bare scripted port at 888.
struct BareLink {
    FakeClock clock;
    ScriptedPortIo port;
    RecordingPortIo recorder{port, &clock};
    RecordingMessages messages;
    NullEventPump pump;
    LptLink link{recorder, clock, messages, pump};
    BareLink() { link.set_LptBase(888); }
};

TEST(LptSignals, WriteDataSendsMostSignificantBitFirstWithADelayAfterEachStep) {
    BareLink bare;
    bare.link.write_data(0xA5);

    EXPECT_EQ(bare.recorder.writes_to(888), (Bytes{253, 252, 255, 254, 253, 252, 255, 254, 255, 254,
                                                   253, 252, 255, 254, 253, 252}));
    // Every write is followed by more than 0.6 ms before the next one.
    const auto& log = bare.recorder.accesses;
    for (std::size_t i = 1; i < log.size(); ++i) {
        EXPECT_GT(log[i].ns - log[i - 1].ns, 600'000) << "step " << i;
    }
}

TEST(LptSignals, CommandCodesWriteTheirFixedSequences) {
    struct Case {
        const char* name;
        void (LptLink::*send)();
        Bytes expected;
    };
    const Case cases[] = {
        {"write", &LptLink::write_command, {255, 254, 255, 254, 253, 252, 253}},
        {"read", &LptLink::read_command, {253, 252, 253, 252, 255, 254, 255}},
    };
    for (const auto& c : cases) {
        BareLink bare;
        (bare.link.*c.send)();
        EXPECT_EQ(bare.recorder.writes_to(888), c.expected) << c.name;
    }
}

// The closing sequences and the command codes, each sent after a real start
// handshake, reach a board that decodes them as meant.
TEST(LptSignals, BoardDecodesEveryCommandAfterTheStartHandshake) {
    struct Case {
        const char* name;
        std::function<void(LptLink&)> send;
        Bytes after_handshake;
        BoardCommand decoded;
    };
    const Case cases[] = {
        {"write",
         [](LptLink& l) { l.write_command(); },
         {255, 254, 255, 254, 253, 252, 253},
         BoardCommand::Write},
        {"read",
         [](LptLink& l) { l.read_command(); },
         {253, 252, 253, 252, 255, 254, 255},
         BoardCommand::Read},
        {"success",
         [](LptLink& l) { l.success_signal(); },
         {253, 252, 253, 255, 254, 255, 253, 252, 253, 252},
         BoardCommand::Success},
        {"reset",
         [](LptLink& l) { l.reset_signal(); },
         {255, 254, 255, 255, 254, 255, 255, 254, 255, 252},
         BoardCommand::Reset},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        SimulatedLptBoard board(clock);
        RecordingPortIo recorder(board);
        RecordingMessages messages;
        NullEventPump pump;
        LptLink link(recorder, clock, messages, pump);
        link.set_LptBase(888);

        const bool closing = c.decoded == BoardCommand::Success || c.decoded == BoardCommand::Reset;
        if (!closing) {
            ASSERT_TRUE(link.start_signal());
        }
        c.send(link);

        Bytes expected{253, 252, 253};  // the start handshake
        expected.insert(expected.end(), c.after_handshake.begin(), c.after_handshake.end());
        EXPECT_EQ(recorder.writes_to(888), expected);
        EXPECT_EQ(board.commands(), std::vector<BoardCommand>{c.decoded});
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_FALSE(link.TransferError());
    }
}

TEST(LptSignals, ReceivedByteTakesASampleAtEachClockLow) {
    BareLink bare;
    // Status bit 3 reads 0,1,1,1,1,1,1,0: DI = 1 for the first and last bit.
    for (const std::uint8_t bit3 : {0, 1, 1, 1, 1, 1, 1, 0}) {
        bare.port.status.push_back(bit3 != 0 ? 0x7F : 0x77);
    }
    EXPECT_EQ(bare.link.receive_byte(), 0x81);
    EXPECT_EQ(bare.recorder.writes_to(888), (Bytes{252, 253, 252, 253, 252, 253, 252, 253, 252, 253,
                                                   252, 253, 252, 253, 252, 253}));
    // Each sample is taken between the clock-low write and the clock-high write.
    const auto& log = bare.recorder.accesses;
    ASSERT_EQ(log.size(), 24U);
    for (std::size_t bit = 0; bit < 8; ++bit) {
        EXPECT_EQ(log[bit * 3 + 1].port, 889);
        EXPECT_FALSE(log[bit * 3 + 1].write);
    }
}

TEST(LptSignals, DelayWaitsJustOverSixTenthsOfAMillisecond) {
    FakeClock clock(0, 1'000);  // 1 µs per reading
    ScriptedPortIo port;
    RecordingMessages messages;
    NullEventPump pump;
    LptLink link(port, clock, messages, pump);

    const std::int64_t before = clock.elapsed_ns();
    link.delay();
    const std::int64_t waited = clock.elapsed_ns() - before;
    EXPECT_GT(waited, 600'000);
    EXPECT_LE(waited, 602'000);
}

TEST(LptSignals, DelayWithoutCounterCountsCalibratedLoopPasses) {
    FakeClock clock;
    clock.set_counter_available(false);
    ScriptedPortIo port;
    RecordingMessages messages;
    NullEventPump pump;
    LptLink link(port, clock, messages, pump);
    link.set_LoopsPerMs(5);

    const auto before = clock.readings();
    link.delay();
    // One reading before the loop and one in each of LoopsPerMs + 1 passes.
    EXPECT_EQ(clock.readings() - before, 7U);
}

TEST(LptSignals, DelayWithoutCounterOrCalibrationCalibratesFirst) {
    FakeClock clock(0, 10'000);
    clock.set_counter_available(false);
    ScriptedPortIo port;
    RecordingMessages messages;
    NullEventPump pump;
    LptLink link(port, clock, messages, pump);
    ASSERT_EQ(link.LoopsPerMs(), 0);

    link.delay();
    // 10 µs a pass: the loop ends on the first reading past 200 ms, at 201 ms, after
    // 20100 passes; 100.5 rounds up.
    EXPECT_EQ(link.LoopsPerMs(), 101);
}

// Millisecond readings that put exactly `passes` loop passes into the 200 ms measuring
// time: reading i (the start is reading 0) shows start + i * 201 / passes.
class PassCountClock final : public Clock {
  public:
    PassCountClock(std::uint32_t start, std::int64_t passes) : start_(start), passes_(passes) {}
    std::uint32_t milliseconds() override {
        return static_cast<std::uint32_t>(start_ + (readings_++ * 201) / passes_);
    }
    std::int64_t counter_frequency() override { return 0; }
    std::int64_t counter() override { return 0; }

  private:
    std::uint32_t start_;
    std::int64_t passes_;
    std::int64_t readings_ = 0;
};

TEST(LptSignals, CaltimeRoundsPassesPerMillisecondHalfUp) {
    struct Case {
        std::int64_t passes;
        std::uint32_t start_ms;
        std::int32_t loops_per_ms;
    };
    const Case cases[] = {
        {30000, 1000, 150},
        {30100, 1000, 151},        // 150.5 rounds up
        {30099, 1000, 150},        // 150.495 rounds down
        {30100, 0xFFFFFF9C, 151},  // the measuring time crosses the 32-bit wrap
    };
    for (const auto& c : cases) {
        PassCountClock clock(c.start_ms, c.passes);
        ScriptedPortIo port;
        RecordingMessages messages;
        NullEventPump pump;
        LptLink link(port, clock, messages, pump);
        link.caltime();
        EXPECT_EQ(link.LoopsPerMs(), c.loops_per_ms) << c.passes << " passes";
    }
}

// A wait that starts late in a millisecond still lasts the whole time asked, with the
// high-resolution counter and without it.
TEST(LptSignals, WaitMsWaitsAtLeastTheTimeAskedWhereverItStarts) {
    for (const bool counter : {true, false}) {
        for (const std::int64_t offset_ns : {0, 1, 400'000, 900'000, 999'990}) {
            SCOPED_TRACE(testing::Message() << "counter " << counter << ", " << offset_ns << " ns");
            FakeClock clock(0xFFFFFFF0, 10'000);  // also across the millisecond wrap
            clock.set_counter_available(counter);
            clock.advance_ns(offset_ns);
            ScriptedPortIo port;
            RecordingMessages messages;
            test::CountingPump pump;
            LptLink link(port, clock, messages, pump);

            const std::int64_t before = clock.elapsed_ns();
            link.wait_ms(50);
            const std::int64_t waited = clock.elapsed_ns() - before;
            EXPECT_GE(waited, 50'000'000);
            EXPECT_LT(waited, 51'100'000);
            EXPECT_GT(pump.count, 0);  // window events ran meanwhile
        }
    }
}

TEST(LptSignals, WaitDiReturnsAtOnceWhenTheLevelIsThere) {
    struct Case {
        std::uint8_t level;
        std::uint8_t status;
    };
    for (const Case c : {Case{1, 0x77}, Case{0, 0x7F}, Case{7, 0x0F}}) {
        BareLink bare;
        bare.port.status.push_back(c.status);
        EXPECT_TRUE(bare.link.wait_DI(c.level));
        EXPECT_EQ(bare.recorder.reads_of(889), 1);
        EXPECT_TRUE(bare.recorder.writes_to(888).empty());
    }
}

TEST(LptSignals, WaitDiGivesUpAfterThreeSecondsAlsoAcrossTheMillisecondWrap) {
    for (const std::uint32_t start : {0U, 0xFFFFFFFFU - 1000U, 0xFFFFFFFFU}) {
        SCOPED_TRACE(start);
        FakeClock clock(start, 50'000);
        ScriptedPortIo port;  // status 0xFF: DI is 0 and stays so
        RecordingPortIo recorder(port, &clock);
        RecordingMessages messages;
        NullEventPump pump;
        LptLink link(recorder, clock, messages, pump);
        link.set_LptBase(888);
        link.success_signal();  // sets LinkErrorText; its handshake then waits for DI = 1

        ASSERT_EQ(messages.shown, std::vector{test::warning(msg::kSuccessSignalError)});
        EXPECT_TRUE(link.TransferError());
        // The last sample was taken more than 3000 ms after the wait began, and the
        // wait did not run on long after that.
        const auto& log = recorder.accesses;
        std::int64_t wait_start = 0;
        for (std::size_t i = 0; i < log.size(); ++i) {
            if (log[i].write && log[i].value == 252) {
                wait_start = log[i].ns;  // the handshake's D0 low, then wait_DI(1)
                break;
            }
        }
        const std::int64_t last_sample = log[log.size() - 2].ns;
        EXPECT_GT(last_sample - wait_start, 3'000'000'000);
        EXPECT_LT(last_sample - wait_start, 3'002'000'000);
        // Given up: back to idle.
        EXPECT_TRUE(log.back().write);
        EXPECT_EQ(log.back().value, 252);
    }
}

}  // namespace
}  // namespace pagerprog
