// The connection polling on the real serial path: a board whose port stays listed comes
// back by itself, although the serial-port map never grows for it.
#include <gtest/gtest.h>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/usb_connection_poll.h"
#include "pty_rig.h"

namespace pagerprog {
namespace {

using testing::kPort;
using testing::PtyRig;
using testing::Shown;

// Timer1's period.
constexpr std::uint32_t kTickMs = 1000;

// The rig with the main window's polling. The link waits on the machine's clock; the
// polling's clock is a fake one that moves on by Timer1's period before each tick.
struct PollingPtyRig : PtyRig {
    PollingPtyRig() : poll(link, ports, observer, poll_clock) {}

    // Ticks until the board is connected; returns how many ticks that took, or 0 when
    // it was still not connected after `max_ticks`.
    int ticks_until_connected(int max_ticks) {
        for (int tick = 1; tick <= max_ticks; ++tick) {
            poll_clock.advance_ms(kTickMs);
            if (poll.tick()) {
                return tick;
            }
            EXPECT_EQ(observer.connected, false);
        }
        return 0;
    }
    void expect_connected() {
        EXPECT_EQ(link.UsbPort(), kPort);
        EXPECT_EQ(observer.connected, true);
        EXPECT_EQ(link.SerialPortCount(), 1);  // the map never grew
    }

    FakeClock poll_clock;
    UsbConnectionPoll poll;
};

TEST(UsbBoardComesBack, SwitchedOnAgainOnItsListedPort) {
    PollingPtyRig rig;
    rig.board.set_powered(false);  // the terminal stays, so the port stays listed

    rig.link.set_StartupDetect(true);
    EXPECT_FALSE(rig.link.find_usb_programmer());
    rig.link.set_StartupDetect(false);
    EXPECT_FALSE(rig.poll.tick());  // the map grew from nothing: discovery fails
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_EQ(rig.link.SerialPortCount(), 1);

    rig.board.set_powered(true);
    EXPECT_EQ(rig.ticks_until_connected(10), static_cast<int>(kUsbRetryIntervalMs / kTickMs));
    rig.expect_connected();
    // Only the start-up discovery tells the user; the polling's discoveries show nothing.
    EXPECT_EQ(
        rig.messages.shown,
        (std::vector<Shown>{{std::string(msg::kUsbBoardNotResponding), MessageIcon::Warning}}));

    // And it works.
    rig.link.ReadSquential();
    EXPECT_FALSE(rig.link.TransferError());
}

TEST(UsbBoardComesBack, AfterAnotherProgramHeldItsPortDuringARead) {
    PollingPtyRig rig;
    ASSERT_TRUE(rig.link.find_usb_programmer());
    ASSERT_TRUE(rig.poll.tick());

    QtSerialLib other(rig.map);  // a modem manager probing the port, for example
    ASSERT_EQ(other.sio_open(kPort), 0);
    rig.link.ReadSquential();
    EXPECT_TRUE(rig.link.TransferError());
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(msg::kReadError), MessageIcon::None}}));
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_EQ(rig.link.UsbPort(), -1);
    EXPECT_EQ(rig.link.SerialPortCount(), 1);  // the port is still listed

    // Retries while the port is held find nothing and show nothing.
    EXPECT_EQ(rig.ticks_until_connected(5), 0);
    other.sio_close(kPort);
    const int ticks = rig.ticks_until_connected(10);
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, static_cast<int>(kUsbRetryIntervalMs / kTickMs));
    rig.expect_connected();
    EXPECT_EQ(rig.messages.shown.size(), 1u);
}

}  // namespace
}  // namespace pagerprog
