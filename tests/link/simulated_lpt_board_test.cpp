// The simulated board's own side of the protocol, where the link's tests do not
// already show it.
#include "link/simulated_lpt_board.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/lpt_signals.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

constexpr std::uint8_t kDi = 0x08;  // status bit 3, reads 0 when DI = 1

TEST(SimulatedLptBoard, AnswersOnlyOnItsOwnBase) {
    FakeClock clock;
    SimulatedLptBoard board(clock, 632);
    board.Out32(888, 0x55);
    board.Out32(632, 0x30);

    EXPECT_EQ(board.Inp32(888), 0xFF);
    EXPECT_EQ(board.Inp32(889), 0xFF);
    EXPECT_EQ(board.Inp32(632), 0x30);
    EXPECT_EQ(board.Inp32(633) & kDi, 0);  // waiting with D0 low: DI = 1
}

TEST(SimulatedLptBoard, StartHandshakeIsLevelBasedAndEndsWithAPulse) {
    FakeClock clock;
    SimulatedLptBoard board(clock);
    board.set_data_register(0xFD);  // D0 already high when the host begins

    EXPECT_EQ(board.Inp32(889) & kDi, kDi);  // D0 high: DI = 0
    board.Out32(888, 0xFC);
    EXPECT_EQ(board.Inp32(889) & kDi, 0);  // D0 low: DI = 1
    board.Out32(888, 0xFD);
    EXPECT_EQ(board.Inp32(889) & kDi, kDi);  // the pulse, once
    EXPECT_EQ(board.Inp32(889) & kDi, 0);
    EXPECT_EQ(board.Inp32(889) & kDi, 0);
}

TEST(SimulatedLptBoard, AbsentBoardNeverShowsDi) {
    FakeClock clock;
    SimulatedLptBoard board(clock);
    board.set_faults({.absent = true});
    for (const std::uint8_t value : {0xFC, 0xFD, 0xFC, 0xFD}) {
        board.Out32(888, value);
        EXPECT_EQ(board.Inp32(889) & kDi, kDi);
    }
}

TEST(SimulatedLptBoard, WriteWithAWrongChecksumStoresNothingAndKeepsDiLow) {
    FakeClock clock;
    SimulatedLptBoard board(clock);
    PagerImage blank{};
    blank.fill(0xFF);
    board.set_pager(blank);
    test::RecordingMessages messages;
    NullEventPump pump;
    LptLink link(board, clock, messages, pump);
    link.set_LptBase(888);

    ASSERT_TRUE(link.start_signal());
    link.write_command();
    link.write_data(0);  // start word
    link.write_data(1);  // one word
    board.Out32(888, 0xFD);
    ASSERT_TRUE(link.wait_DI(1));
    link.write_data(0x12);
    link.write_data(0x34);
    link.write_data(0x47);  // should be 0x46
    board.Out32(888, 0xFD);

    EXPECT_EQ(board.Inp32(889) & kDi, kDi);
    clock.advance_ms(100);
    EXPECT_EQ(board.Inp32(889) & kDi, kDi);
    EXPECT_EQ(board.stores(), 0);
    EXPECT_EQ(board.pager(), blank);
    EXPECT_EQ(board.last_checksum(), 0x47);
}

TEST(SimulatedLptBoard, StoreHoldsDiLowForTheStoreTime) {
    FakeClock clock(0, 0);  // time moves only when the test says so
    SimulatedLptBoard board(clock);
    board.set_faults({.store_ms = 40});
    test::RecordingMessages messages;
    NullEventPump pump;
    FakeClock link_clock;  // the link's own delays do not move the board's time
    LptLink link(board, link_clock, messages, pump);
    link.set_LptBase(888);

    ASSERT_TRUE(link.start_signal());
    link.write_command();
    link.write_data(2);  // bytes 4 and 5
    link.write_data(1);
    board.Out32(888, 0xFD);
    link.write_data(0xAB);
    link.write_data(0xCD);
    link.write_data(0x78);
    board.Out32(888, 0xFD);

    clock.advance_ms(39);
    EXPECT_EQ(board.Inp32(889) & kDi, kDi);
    clock.advance_ms(1);
    EXPECT_EQ(board.Inp32(889) & kDi, 0);
    EXPECT_EQ(board.stores(), 1);
    EXPECT_EQ(board.pager()[4], 0xAB);
    EXPECT_EQ(board.pager()[5], 0xCD);
    EXPECT_TRUE(board.waiting_for_start());
}

TEST(SimulatedLptBoard, WatchdogReturnsToWaitingAfterFiftyQuietMilliseconds) {
    FakeClock clock(0, 0);
    SimulatedLptBoard board(clock);
    board.Out32(888, 0xFD);
    board.Out32(888, 0xFC);
    board.Out32(888, 0xFD);  // the pulse: now inside an exchange
    board.Out32(888, 0xFC);  // one command bit
    ASSERT_FALSE(board.waiting_for_start());

    clock.advance_ms(49);
    (void)board.Inp32(889);
    EXPECT_FALSE(board.waiting_for_start());
    clock.advance_ms(1);
    EXPECT_EQ(board.Inp32(889) & kDi, 0);  // D0 low: waiting, DI = 1
    EXPECT_TRUE(board.waiting_for_start());
}

// Only an exchange the watchdog ends counts as a trip; quiet time while the board
// waits for a start does not.
TEST(SimulatedLptBoard, WatchdogTripsCountOnlyEndedExchanges) {
    FakeClock clock(0, 0);
    SimulatedLptBoard board(clock);
    clock.advance_ms(200);
    (void)board.Inp32(889);
    EXPECT_EQ(board.watchdog_trips(), 0);
    for (const int trips : {1, 2}) {
        for (const std::uint8_t value : {0xFD, 0xFC, 0xFD, 0xFC}) {  // start, one command bit
            board.Out32(888, value);
        }
        clock.advance_ms(49);
        (void)board.Inp32(889);
        EXPECT_EQ(board.watchdog_trips(), trips - 1);
        clock.advance_ms(1);
        (void)board.Inp32(889);
        EXPECT_EQ(board.watchdog_trips(), trips);
        clock.advance_ms(100);
        (void)board.Inp32(889);
        EXPECT_EQ(board.watchdog_trips(), trips);
    }
}

// A board as slow as a real one, on a clock that moves only when told: DI follows
// each edge 20 µs late, the start pulse lasts 50 µs, a store 5 ms. The host's side is
// played by hand, 100 µs a step.
class SlowBoard : public ::testing::Test {
  protected:
    SlowBoard() { board.set_timing(kRealisticLptTiming); }
    bool di() { return (board.Inp32(889) & kDi) == 0; }
    void after_us(std::int64_t us) { clock.advance_ns(us * 1000); }
    void step(std::uint8_t value) {
        board.Out32(888, value);
        after_us(100);
    }
    void send(std::uint8_t byte) {
        for (unsigned mask = 0x80; mask != 0; mask >>= 1) {
            step((byte & mask) != 0 ? 0xFD : 0xFF);
            step((byte & mask) != 0 ? 0xFC : 0xFE);
        }
    }
    // Start handshake, command code and header (start word 0, `words` words).
    void begin(std::span<const std::uint8_t> command, std::uint8_t words) {
        for (const std::uint8_t value : {0xFD, 0xFC, 0xFD}) {
            step(value);
        }
        for (const std::uint8_t value : command) {
            step(value);
        }
        send(0);
        send(words);
        step(0xFD);  // board ready
    }

    FakeClock clock{0, 0};
    SimulatedLptBoard board{clock};
};

TEST_F(SlowBoard, DiFollowsEachEdgeOfTheStartHandshakeAfterTheReactionTime) {
    ASSERT_TRUE(di());  // waiting with D0 low
    board.Out32(888, 0xFD);
    EXPECT_TRUE(di());
    after_us(19);
    EXPECT_TRUE(di());
    after_us(1);
    EXPECT_FALSE(di());  // D0 high answered

    board.Out32(888, 0xFC);
    after_us(19);
    EXPECT_FALSE(di());
    after_us(1);
    EXPECT_TRUE(di());  // D0 low answered

    board.Out32(888, 0xFD);
    after_us(10);
    EXPECT_TRUE(di());  // the pulse has not begun
    after_us(10);
    EXPECT_FALSE(di());  // it lasts 50 µs however often it is read
    EXPECT_FALSE(di());
    after_us(49);
    EXPECT_FALSE(di());
    after_us(1);
    EXPECT_TRUE(di());
}

TEST_F(SlowBoard, ReadBitsReachDiOnlyAfterTheReactionTime) {
    PagerImage pager{};
    pager[0] = 0x80;
    board.set_pager(pager);
    begin(lpt::kReadCommand, 1);
    ASSERT_TRUE(di());
    ASSERT_EQ(board.commands(), std::vector{BoardCommand::Read});

    step(0xFC);  // bit 7 of 0x80: a 1, where DI already was
    EXPECT_TRUE(di());
    board.Out32(888, 0xFD);
    after_us(100);
    board.Out32(888, 0xFC);  // bit 6: a 0
    after_us(19);
    EXPECT_TRUE(di());  // still the bit before
    after_us(1);
    EXPECT_FALSE(di());
}

TEST_F(SlowBoard, StoreTakesItsTimeAndASlowStoreOverridesIt) {
    for (const std::optional<std::uint32_t> slow :
         {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{40}}) {
        SCOPED_TRACE(slow.value_or(0));
        board.set_faults({.store_ms = slow});
        begin(lpt::kWriteCommand, 1);
        send(0x12);
        send(0x34);
        send(0x46);
        const int stores = board.stores();
        board.Out32(888, 0xFD);  // the closing rise: the store begins

        const std::int64_t store_ns = std::int64_t{slow.value_or(5)} * 1'000'000;
        clock.advance_ns(store_ns - 1);
        EXPECT_FALSE(di());
        EXPECT_EQ(board.stores(), stores);
        clock.advance_ns(1);
        EXPECT_TRUE(di());
        EXPECT_EQ(board.stores(), stores + 1);
        EXPECT_EQ(board.pager()[0], 0x12);
        EXPECT_EQ(board.pager()[1], 0x34);
        board.set_pager(PagerImage{});
        step(0xFC);  // D0 low; the watchdog ends what that began
        clock.advance_ns(60'000'000);
        ASSERT_TRUE(di());
        ASSERT_TRUE(board.waiting_for_start());
    }
}

}  // namespace
}  // namespace pagerprog
