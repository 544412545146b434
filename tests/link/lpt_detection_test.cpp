// Finding the port the board hangs on, and what a transfer does before any port has
// been found; against the ideal board and one as slow as a real board.
#include <gtest/gtest.h>

#include <vector>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

using test::RecordingMessages;
using test::RecordingPortIo;
using Bytes = std::vector<std::uint8_t>;

// Wires a simulated board at the given base through a recording port to an LptLink, all on one
// fake clock so each port access carries a time; members are built in declaration order, so each
// must come after the ones it is built from.
struct Bench {
    explicit Bench(std::uint16_t board_base = 888, const SimulatedLptTiming& timing = {})
        : board(clock, board_base) {
        board.set_timing(timing);
    }
    // Each clock reading moves time on by 10,000 ns, so waits that poll the clock make progress.
    FakeClock clock{0, 10'000};
    SimulatedLptBoard board;
    RecordingPortIo port{board, &clock};
    RecordingMessages messages;
    test::CountingPump pump;
    LptLink link{port, clock, messages, pump};
};

class LptDetection : public ::testing::TestWithParam<test::BoardSpeed> {
  protected:
    SimulatedLptTiming timing() const { return GetParam().timing; }
};

TEST_P(LptDetection, FindsTheBoardOnEachBaseAndLeavesLaterBasesUntouched) {
    const std::uint16_t bases[] = {888, 632, 956};
    // The board sits on the first, second and then third base in turn; a probed base (i <= found)
    // is touched, and bases after the board's must never be touched.
    for (std::size_t found = 0; found < 3; ++found) {
        SCOPED_TRACE(bases[found]);
        Bench bench(bases[found], timing());

        ASSERT_TRUE(bench.link.detect_programmer());
        EXPECT_EQ(bench.link.LptBase(), bases[found]);
        EXPECT_TRUE(bench.messages.shown.empty());
        for (std::size_t i = 0; i < 3; ++i) {
            const bool probed = i <= found;
            EXPECT_EQ(bench.port.touched(bases[i]), probed) << bases[i];
            EXPECT_EQ(bench.port.touched(bases[i] + 1), probed) << bases[i] + 1;
            if (probed) {
                // Each probed port is left with 252 on its data register.
                EXPECT_EQ(bench.port.writes_to(bases[i]).back(), 252);
            }
        }
        // Each probe takes its two 50 ms waits, letting window events run.
        EXPECT_GE(bench.clock.elapsed_ns(), static_cast<std::int64_t>(found + 1) * 100'000'000);
        // A positive pump count shows window events were handled during the waits.
        EXPECT_GT(bench.pump.count, 0);
    }
}

TEST_P(LptDetection, ProbeTogglesOnlyD1AndLeavesTheIdleValue) {
    Bench bench(888, timing());
    // The data register starts at 0x30: the probe writes 0x32 (bit 1 set), then 0x30, and finally
    // leaves 0xFC, the idle value 252.
    bench.board.set_data_register(0x30);
    EXPECT_TRUE(bench.link.probe_lpt_port(888));
    EXPECT_EQ(bench.port.writes_to(888), (Bytes{0x32, 0x30, 0xFC}));
    EXPECT_EQ(bench.board.data_register(), 0xFC);
}

TEST_P(LptDetection, NoBoardAnywhereIsReportedAndKeepsThePreviousBase) {
    Bench bench(888, timing());
    // With the board absent all three bases are probed and each is still left at 252, while the
    // base set before the failed detection survives.
    bench.board.set_faults({.absent = true});
    bench.link.set_LptBase(632);

    EXPECT_FALSE(bench.link.detect_programmer());
    EXPECT_EQ(bench.messages.shown, std::vector{test::warning(msg::kBoardNotResponding)});
    EXPECT_EQ(bench.messages.shown[0].text, "The Board is not responding!");
    EXPECT_EQ(bench.link.LptBase(), 632);
    for (const std::uint16_t base : {888, 632, 956}) {
        EXPECT_EQ(bench.port.writes_to(base).back(), 252);
    }
}

// Before any detection LptBase is 0: a transfer looks for the board first and never
// addresses I/O port 0 or 1.
TEST_P(LptDetection, ReadBeforeAnyDetectionFindsTheBoardFirst) {
    Bench bench(632, timing());
    PagerImage pager{};
    pager.fill(0x5A);
    bench.board.set_pager(pager);
    // A fresh link has base 0, so the read has to find the board before it addresses any port.
    ASSERT_EQ(bench.link.LptBase(), 0);

    bench.link.ReadSquential();

    EXPECT_FALSE(bench.link.TransferError());
    EXPECT_EQ(bench.link.LptBase(), 632);
    EXPECT_EQ(bench.messages.shown, std::vector{test::information(msg::kReadSuccess)});
    EXPECT_FALSE(bench.port.touched(0));
    EXPECT_FALSE(bench.port.touched(1));
}

TEST_P(LptDetection, TransfersWithoutAnyBoardFailWithTheDetectionMessageOnly) {
    struct Case {
        const char* name;
        void (*run)(LptLink&);
    };
    // Each call runs against an absent board: read, verify and the success signal set
    // TransferError and show one warning, while idle leaves no error and no message; none of them
    // stores a base or touches ports 0 and 1.
    const Case cases[] = {
        {"read", [](LptLink& l) { l.ReadSquential(); }},
        {"verify", [](LptLink& l) { l.verify(PagerImage{}); }},
        {"success", [](LptLink& l) { l.success_signal(); }},
        {"idle", [](LptLink& l) { l.idle(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench(888, timing());
        bench.board.set_faults({.absent = true});
        c.run(bench.link);

        const bool idle = std::string_view(c.name) == "idle";
        EXPECT_EQ(bench.link.TransferError(), !idle);
        EXPECT_EQ(bench.messages.shown.size(), idle ? 0U : 1U);
        if (!idle) {
            EXPECT_EQ(bench.messages.shown[0], test::warning(msg::kBoardNotResponding));
        }
        EXPECT_EQ(bench.link.LptBase(), 0);
        EXPECT_FALSE(bench.port.touched(0));
        EXPECT_FALSE(bench.port.touched(1));
    }
}

// Runs every test once per board speed, naming each instance after the speed.
INSTANTIATE_TEST_SUITE_P(BoardSpeeds, LptDetection, ::testing::ValuesIn(test::kBoardSpeeds),
                         [](const auto& speed) { return std::string(speed.param.name); });

}  // namespace
}  // namespace pagerprog
