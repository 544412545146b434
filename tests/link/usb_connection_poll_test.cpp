#include "link/usb_connection_poll.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "image/messages.h"
#include "link/usb_frame.h"
#include "usb_rig.h"

namespace pagerprog {
namespace {

using testing::UsbRig;

struct PollRig : UsbRig {
    PollRig() : poll(link, board, observer, clock) {
        board.add_silent_port(1);
        link.set_StartupDetect(true);
        link.find_usb_programmer();
        link.set_StartupDetect(false);
        observer.polling_calls.clear();
    }
    // Every discovery tries the silent COM1 first.
    std::size_t discoveries() const {
        const auto& tried = board.open_attempts();
        return static_cast<std::size_t>(std::count(tried.begin(), tried.end(), 1));
    }
    UsbConnectionPoll poll;
};

TEST(UsbConnectionPoll, ABoardStillListedIsConnected) {
    PollRig rig;
    ASSERT_EQ(rig.link.UsbPort(), 3);
    EXPECT_TRUE(rig.poll.tick());
    EXPECT_EQ(rig.observer.connected, true);
    EXPECT_EQ(rig.observer.polling_calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.link.SerialPortCount(), 2);
    EXPECT_EQ(rig.discoveries(), 1u);  // no new discovery
}

TEST(UsbConnectionPoll, UnplugShowsWithinOneTick) {
    PollRig rig;
    rig.board.unplug();
    EXPECT_FALSE(rig.poll.tick());
    EXPECT_EQ(rig.link.UsbPort(), -1);
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_EQ(rig.link.SerialPortCount(), 1);
    EXPECT_EQ(rig.observer.polling_calls, (std::vector<bool>{false, true}));

    // Nothing changes while the map stays as it is: no discovery is run.
    EXPECT_FALSE(rig.poll.tick());
    EXPECT_EQ(rig.discoveries(), 1u);
}

TEST(UsbConnectionPoll, PluggingInAgainRunsDiscovery) {
    PollRig rig;
    rig.board.unplug();
    rig.poll.tick();
    rig.board.plug_in();
    EXPECT_TRUE(rig.poll.tick());
    EXPECT_EQ(rig.link.UsbPort(), 3);
    EXPECT_EQ(rig.observer.connected, true);
    EXPECT_EQ(rig.discoveries(), 2u);
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbConnectionPoll, ANewPortWhileTheBoardIsKnownRunsNoDiscovery) {
    PollRig rig;
    rig.board.add_silent_port(7);
    EXPECT_TRUE(rig.poll.tick());
    EXPECT_EQ(rig.discoveries(), 1u);
    EXPECT_EQ(rig.link.SerialPortCount(), 3);
}

TEST(UsbConnectionPoll, AFailedDiscoveryIsNotRepeatedBeforeTheRetryInterval) {
    PollRig rig;
    rig.board.unplug();
    rig.poll.tick();
    rig.board.add_silent_port(7);  // something else plugged in
    EXPECT_FALSE(rig.poll.tick());
    EXPECT_EQ(rig.link.SerialPortCount(), 2);
    EXPECT_EQ(rig.discoveries(), 2u);
    EXPECT_FALSE(rig.poll.tick());
    EXPECT_EQ(rig.discoveries(), 2u);
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbConnectionPoll, AnUnreadableMapCountsAsDisconnected) {
    UsbRig rig;
    FixedSerialPortList none;
    rig.link.set_UsbPort(3);
    rig.link.set_SerialPortCount(1);
    UsbConnectionPoll poll(rig.link, none, rig.observer, rig.clock);
    EXPECT_FALSE(poll.tick());
    EXPECT_EQ(rig.link.UsbPort(), -1);
    EXPECT_EQ(rig.link.SerialPortCount(), 0);
    EXPECT_EQ(rig.observer.connected, false);
}

TEST(UsbConnectionPoll, ALostLinkIsFoundAgainAfterReplugging) {
    PollRig rig;
    rig.board.set_faults({.unplug_after_bytes = 30});
    rig.link.ReadSquential();
    ASSERT_EQ(rig.link.UsbPort(), -1);
    EXPECT_FALSE(rig.poll.tick());
    rig.board.plug_in();
    EXPECT_TRUE(rig.poll.tick());
    EXPECT_EQ(rig.observer.connected, true);
}

// Ways to lose the board so that its port is listed again, and the map has the same
// size, by the time the board can answer: the map never grows for it.
struct StillListedCase {
    const char* what;
    void (*lose)(PollRig&);  // ends with the board unknown after a discovery that failed
    void (*bring_back)(PollRig&);

    friend void PrintTo(const StillListedCase& c, std::ostream* os) { *os << c.what; }
};

const StillListedCase kStillListed[] = {
    {"AnswersNothingWhenPluggedIn",
     [](PollRig& rig) {
         rig.board.unplug();
         rig.poll.tick();
         rig.board.set_faults({.silent = true});  // still starting up, or its reply was lost
         rig.board.plug_in();
         rig.poll.tick();  // the map grew: discovery, which fails
     },
     [](PollRig& rig) { rig.board.set_faults({}); }},
    {"IsPluggedInAsAnotherAdapterLeaves",
     [](PollRig& rig) {
         rig.board.unplug();
         rig.poll.tick();
         rig.board.add_silent_port(7);
         rig.poll.tick();  // the map grew: discovery, which fails
     },
     [](PollRig& rig) {
         rig.board.remove_silent_port(7);
         rig.board.plug_in();
     }},
};

class UsbConnectionPollStillListed : public ::testing::TestWithParam<StillListedCase> {};

TEST_P(UsbConnectionPollStillListed, TheBoardComesBackWithinTheRetryInterval) {
    PollRig rig;
    ASSERT_TRUE(rig.poll.tick());
    GetParam().lose(rig);
    ASSERT_EQ(rig.link.UsbPort(), -1);
    ASSERT_EQ(rig.observer.connected, false);
    const std::int16_t count = rig.link.SerialPortCount();
    GetParam().bring_back(rig);
    ASSERT_EQ(rig.board.EnumValues().size(), static_cast<std::size_t>(count));
    const std::size_t tried = rig.discoveries();

    // Timer1 ticks once a second. Until the interval has passed no discovery runs; the
    // tick at its end finds the board.
    constexpr std::uint32_t kTickMs = 1000;
    for (std::uint32_t waited = kTickMs; waited < kUsbRetryIntervalMs; waited += kTickMs) {
        rig.clock.advance_ms(kTickMs);
        EXPECT_FALSE(rig.poll.tick()) << "after " << waited << " ms";
        EXPECT_EQ(rig.observer.connected, false);
    }
    EXPECT_EQ(rig.discoveries(), tried);
    rig.clock.advance_ms(kTickMs);
    EXPECT_TRUE(rig.poll.tick());
    EXPECT_EQ(rig.discoveries(), tried + 1);
    EXPECT_EQ(rig.link.UsbPort(), SimulatedUsbBoard::kDefaultPort);
    EXPECT_EQ(rig.observer.connected, true);
    EXPECT_EQ(rig.link.SerialPortCount(), count);
    EXPECT_TRUE(rig.messages.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Board, UsbConnectionPollStillListed, ::testing::ValuesIn(kStillListed),
                         [](const ::testing::TestParamInfo<StillListedCase>& row) {
                             return std::string(row.param.what);
                         });

TEST(UsbConnectionPoll, RetriesComeOneIntervalAfterTheLastDiscoveryEndedAndShowNothing) {
    PollRig rig;
    rig.board.unplug();
    EXPECT_FALSE(rig.poll.tick());  // disconnected from here on
    std::vector<int> retried_at;    // ticks after the board went
    std::vector<double> retry_ends_ms;
    for (int tick = 1; tick <= 12; ++tick) {
        const std::size_t before = rig.discoveries();
        rig.clock.advance_ms(1000);  // the polling runs again after each tick
        EXPECT_FALSE(rig.poll.tick());
        if (rig.discoveries() > before) {
            retried_at.push_back(tick);
            retry_ends_ms.push_back(rig.elapsed_ms());
        }
    }
    // Every third tick, each a whole interval after the last retry ended: a retry spends
    // 500 ms on the silent COM1, and the ticks come 1000 ms after the last one ended.
    EXPECT_EQ(retried_at, (std::vector<int>{3, 6, 9, 12}));
    for (std::size_t i = 1; i < retry_ends_ms.size(); ++i) {
        EXPECT_NEAR(retry_ends_ms[i] - retry_ends_ms[i - 1], kUsbRetryIntervalMs + 500.0, 1.0);
    }
    EXPECT_EQ(rig.link.SerialPortCount(), 1);
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbConnectionPoll, ABoardThatIsKnownIsNotSearchedFor) {
    PollRig rig;
    for (int second = 1; second <= 10; ++second) {
        rig.clock.advance_ms(1000);
        EXPECT_TRUE(rig.poll.tick());
    }
    EXPECT_EQ(rig.discoveries(), 1u);
}

}  // namespace
}  // namespace pagerprog

namespace pagerprog {
namespace {

// An event pump that delivers a timer tick while the link waits.
class TickingPump final : public EventPump {
  public:
    void pump() override {
        if (poll != nullptr && ticks_left > 0) {
            --ticks_left;
            results.push_back(poll->tick());
        }
    }
    UsbConnectionPoll* poll = nullptr;
    int ticks_left = 1;
    std::vector<bool> results;
};

TEST(UsbConnectionPoll, ATickInsideATransferOrADiscoveryLeavesTheLinkAlone) {
    testing::UsbRig rig;
    TickingPump pump;
    UsbLink link(rig.board, rig.board, rig.clock, rig.messages, pump);
    link.set_observer(&rig.observer);
    UsbConnectionPoll poll(link, rig.board, rig.observer, rig.clock);
    pump.poll = &poll;

    // Discovery with no board known and a grown map: the tick must not start a second
    // discovery inside the first.
    EXPECT_TRUE(link.find_usb_programmer());
    EXPECT_EQ(rig.board.open_attempts(), std::vector<std::int16_t>{3});
    EXPECT_EQ(pump.results, std::vector<bool>{false});
    EXPECT_EQ(rig.observer.connected, std::nullopt);  // nothing reported
    EXPECT_EQ(rig.observer.polling_calls, (std::vector<bool>{false, true}));

    pump.ticks_left = 1;
    link.ReadSquential();
    EXPECT_FALSE(link.TransferError());
    EXPECT_EQ(pump.results, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.board.open_attempts().size(), 2u);
    EXPECT_FALSE(link.busy());
}

TEST(UsbConnectionPoll, ADueRetryWaitsUntilTheTransferHasEnded) {
    testing::UsbRig rig;
    TickingPump pump;
    UsbLink link(rig.board, rig.board, rig.clock, rig.messages, pump);
    link.set_observer(&rig.observer);
    UsbConnectionPoll poll(link, rig.board, rig.observer, rig.clock);
    link.set_SerialPortCount(1);  // the board's port is counted, but no board is known
    EXPECT_FALSE(poll.tick());
    rig.clock.advance_ms(kUsbRetryIntervalMs);
    pump.poll = &poll;

    // A read with no board known fails at its first call; the tick inside it is left out.
    EXPECT_FALSE(link.usb_read(0, kImageUpperBound, kUsbBlockSize));
    EXPECT_EQ(pump.results, std::vector<bool>{false});
    EXPECT_EQ(rig.board.open_attempts(), std::vector<std::int16_t>{-1});
    EXPECT_EQ(rig.messages.shown,
              (std::vector<testing::Shown>{{std::string(msg::kReadError), MessageIcon::None}}));

    // The next tick outside it runs the retry.
    pump.poll = nullptr;
    EXPECT_TRUE(poll.tick());
    EXPECT_EQ(link.UsbPort(), SimulatedUsbBoard::kDefaultPort);
    EXPECT_EQ(rig.messages.shown.size(), 1u);
}

}  // namespace
}  // namespace pagerprog
