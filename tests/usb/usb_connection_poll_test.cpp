/*
 * Tests the USB connection poll's timer tick against a simulated board and a recording status
 * view. Each tick reads the serial port list, compares it with the link's stored port count, and
 * sets the status caption, colour and Pager menu; discovery runs again only when the list grew
 * while no board is known. PollRig builds the starting state: a silent COM1 beside the board on
 * port 3, one start-up discovery, and cleared timer calls. discoveries() counts attempts on port
 * 1, since every discovery tries it first. The last test drives ticks from inside the link's own
 * waits through a custom event pump.
 */
#include "link/usb_connection_poll.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "image/messages.h"
#include "usb_rig.h"

namespace pagerprog {
namespace {

using testing::UsbRig;

// StartupDetect is on only around the first discovery, and timer_calls is cleared afterwards, so
// each test sees just the calls made by its own ticks.
struct PollRig : UsbRig {
    PollRig() : poll(link, board, status) {
        board.add_silent_port(1);
        link.set_StartupDetect(true);
        link.find_usb_programmer();
        link.set_StartupDetect(false);
        status.timer_calls.clear();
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
    // Port 3 is the board, found behind the silent COM1.
    ASSERT_EQ(rig.link.UsbPort(), 3);
    EXPECT_TRUE(rig.poll.Timer1_Timer());
    EXPECT_EQ(rig.status.caption, msg::kBoardConnect);
    EXPECT_EQ(rig.status.fore_colour, kStatusBlack);
    EXPECT_TRUE(rig.status.pager_enabled);
    // The tick stops the timer and then starts it again, and the stored count stays at 2 because
    // the list still holds COM1 and the board.
    EXPECT_EQ(rig.status.timer_calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.link.SerialPortCount(), 2);
    EXPECT_EQ(rig.discoveries(), 1u);  // no new discovery
}

TEST(UsbConnectionPoll, UnplugShowsWithinOneTick) {
    PollRig rig;
    rig.board.unplug();
    EXPECT_FALSE(rig.poll.Timer1_Timer());
    EXPECT_EQ(rig.link.UsbPort(), -1);
    EXPECT_EQ(rig.status.caption, msg::kBoardDisconnect);
    EXPECT_EQ(rig.status.fore_colour, kStatusRed);
    EXPECT_FALSE(rig.status.pager_enabled);
    // The list shrank to the silent COM1 alone, so the count follows it down to 1.
    EXPECT_EQ(rig.link.SerialPortCount(), 1);
    EXPECT_EQ(rig.status.timer_calls, (std::vector<bool>{false, true}));

    // Nothing changes while the map stays as it is: no discovery is run.
    EXPECT_FALSE(rig.poll.Timer1_Timer());
    EXPECT_EQ(rig.discoveries(), 1u);
}

TEST(UsbConnectionPoll, PluggingInAgainRunsDiscovery) {
    PollRig rig;
    rig.board.unplug();
    rig.poll.Timer1_Timer();
    rig.board.plug_in();
    EXPECT_TRUE(rig.poll.Timer1_Timer());
    EXPECT_EQ(rig.link.UsbPort(), 3);
    EXPECT_EQ(rig.status.caption, msg::kBoardConnect);
    EXPECT_EQ(rig.status.fore_colour, kStatusBlack);
    EXPECT_TRUE(rig.status.pager_enabled);
    // The list grew back from 1 to 2 with no board known, so a second discovery ran, found port 3
    // and showed no message.
    EXPECT_EQ(rig.discoveries(), 2u);
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbConnectionPoll, ANewPortWhileTheBoardIsKnownRunsNoDiscovery) {
    PollRig rig;
    rig.board.add_silent_port(7);
    EXPECT_TRUE(rig.poll.Timer1_Timer());
    // A board is already known, so a growing list only updates the stored count (2 to 3) and tries
    // no port.
    EXPECT_EQ(rig.discoveries(), 1u);
    EXPECT_EQ(rig.link.SerialPortCount(), 3);
}

TEST(UsbConnectionPoll, AFailedDiscoveryIsNotRepeatedUntilTheMapGrowsAgain) {
    PollRig rig;
    rig.board.unplug();
    rig.poll.Timer1_Timer();
    rig.board.add_silent_port(7);  // something else plugged in
    // The first tick after the new port records count 2 and runs a discovery that finds only
    // silent ports; the next tick sees the same count and does not try again.
    EXPECT_FALSE(rig.poll.Timer1_Timer());
    EXPECT_EQ(rig.link.SerialPortCount(), 2);
    EXPECT_FALSE(rig.poll.Timer1_Timer());
    EXPECT_EQ(rig.status.caption, msg::kBoardDisconnect);
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbConnectionPoll, AnUnreadableMapCountsAsDisconnected) {
    UsbRig rig;
    // A default FixedSerialPortList stands for a list that cannot be read: the tick then clears
    // both the port and the count.
    FixedSerialPortList none;
    rig.link.set_UsbPort(3);
    rig.link.set_SerialPortCount(1);
    UsbConnectionPoll poll(rig.link, none, rig.status);
    EXPECT_FALSE(poll.Timer1_Timer());
    EXPECT_EQ(rig.link.UsbPort(), -1);
    EXPECT_EQ(rig.link.SerialPortCount(), 0);
    EXPECT_FALSE(rig.status.pager_enabled);
}

TEST(UsbConnectionPoll, ALostLinkIsFoundAgainAfterReplugging) {
    PollRig rig;
    // The board drops off after 30 bytes of the read, so the link has already lost its port before
    // any tick runs.
    rig.board.set_faults({.unplug_after_bytes = 30});
    rig.link.ReadSquential();
    ASSERT_EQ(rig.link.UsbPort(), -1);
    EXPECT_FALSE(rig.poll.Timer1_Timer());
    rig.board.plug_in();
    EXPECT_TRUE(rig.poll.Timer1_Timer());
    EXPECT_TRUE(rig.status.pager_enabled);
}

}  // namespace
}  // namespace pagerprog

namespace pagerprog {
namespace {

// An event pump that delivers a timer tick while the link waits.
class TickingPump final : public EventPump {
  public:
    // Runs the poll's tick only while ticks_left is above zero and records what each tick
    // returned, so a test can count the ticks fired inside the link's waits.
    void pump() override {
        if (poll != nullptr && ticks_left > 0) {
            --ticks_left;
            results.push_back(poll->Timer1_Timer());
        }
    }
    UsbConnectionPoll* poll = nullptr;
    int ticks_left = 1;
    std::vector<bool> results;
};

// The pump is wired into this link, so any wait during discovery or a transfer fires one tick on
// the same link.
TEST(UsbConnectionPoll, ATickInsideATransferOrADiscoveryLeavesTheLinkAlone) {
    testing::UsbRig rig;
    TickingPump pump;
    UsbLink link(rig.board, rig.board, rig.clock, rig.messages, pump);
    link.set_status_view(&rig.status);
    UsbConnectionPoll poll(link, rig.board, rig.status);
    pump.poll = &poll;

    // Discovery with no board known and a grown map: the tick must not start a second
    // discovery inside the first.
    EXPECT_TRUE(link.find_usb_programmer());
    // Only port 3 was opened: the nested tick started no discovery of its own, returned false, and
    // left the design caption in place.
    EXPECT_EQ(rig.board.open_attempts(), std::vector<std::int16_t>{3});
    EXPECT_EQ(pump.results, std::vector<bool>{false});
    EXPECT_EQ(rig.status.caption, "Message:");
    EXPECT_EQ(rig.status.timer_calls, (std::vector<bool>{false, true}));

    pump.ticks_left = 1;
    // A tick during the read returns true without breaking the transfer, and only one more open
    // attempt is recorded.
    link.ReadSquential();
    EXPECT_FALSE(link.TransferError());
    EXPECT_EQ(pump.results, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.board.open_attempts().size(), 2u);
    EXPECT_FALSE(link.busy());
}

}  // namespace
}  // namespace pagerprog
