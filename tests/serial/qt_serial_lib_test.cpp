/*
 * Tests the Qt-based serial library through its sio_* calls over pseudo-terminals. The port sits
 * either behind PtyRig's board emulator as COM40 or on a bare openpty pair. Every map here points
 * at a sysfs root that does not exist, so only ports added by hand have numbers. The cases cover a
 * full write and read through the USB link, an unplug mid-transfer, exclusive opening, dropping
 * stale input, and refusing unknown ports and codes. A wait on a closed port is also covered.
 */
#include "serial/qt_serial_lib.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "image/messages.h"
#include "link/system_clock.h"
#include "link/usb_port_list.h"
#include "pty_rig.h"
#include "registry/serial_port_map.h"

namespace pagerprog {
namespace {

using testing::kPort;
using testing::patterned;
using testing::PtyRig;
using testing::Shown;

TEST(QtSerialLib, WriteReadAndVerifyOverThePseudoTerminal) {
    PtyRig rig;
    // Discovery finds the only port in the map, the emulator's terminal as COM40.
    ASSERT_TRUE(rig.link.find_usb_programmer());
    EXPECT_EQ(rig.link.UsbPort(), kPort);
    EXPECT_EQ(rig.link.SerialPortCount(), 1);

    const PagerImage image = patterned(0x17);
    rig.link.WriteSeqential(image);
    EXPECT_FALSE(rig.link.TransferError());
    EXPECT_EQ(rig.board.pager(), image);

    rig.board.set_pager(patterned(0x99));
    rig.link.ReadSquential();
    ASSERT_FALSE(rig.link.TransferError());
    const PagerImage expected = patterned(0x99);
    // Only the image's length of bytes_read is compared.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rig.link.bytes_read().begin()));
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(msg::kWriteSuccess), MessageIcon::Information},
                                  {std::string(msg::kReadSuccess), MessageIcon::Information}}));
    // A negative line status shows the link closed the port after the read.
    EXPECT_LT(rig.serial.sio_lstatus(kPort), 0);  // closed between operations
}

TEST(QtSerialLib, DiscoverySkipsGarbageBeforeTheReply) {
    PtyRig rig({.garbage_before_reply = true});
    EXPECT_TRUE(rig.link.find_usb_programmer());
    EXPECT_EQ(rig.link.UsbPort(), kPort);
}

// One unplug case: which transfer runs, after how many bytes the emulator unplugs, and the message
// expected.
struct UnplugCase {
    std::string what;
    bool read;
    int after_bytes;
    std::string_view message;
};

class QtSerialUnplug : public ::testing::TestWithParam<UnplugCase> {};

TEST_P(QtSerialUnplug, TakesTheLostLinkPath) {
    const UnplugCase& c = GetParam();
    PtyRig rig({.unplug_after_bytes = c.after_bytes});
    // Sets the port and count directly so the transfer runs without discovery.
    rig.link.set_UsbPort(kPort);
    rig.link.set_SerialPortCount(1);
    if (c.read) {
        rig.link.ReadSquential();
    } else {
        rig.link.WriteSeqential(patterned(0x01));
    }
    EXPECT_TRUE(rig.link.TransferError());
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(c.message), MessageIcon::None}}));
    EXPECT_EQ(rig.link.UsbPort(), -1);
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_EQ(rig.link.SerialPortCount(), 0);  // the terminal has gone from the map
    EXPECT_LT(rig.serial.sio_lstatus(kPort), 0);
    EXPECT_TRUE(rig.board.hung_up());
}

INSTANTIATE_TEST_SUITE_P(MidTransfer, QtSerialUnplug,
                         ::testing::Values(UnplugCase{"read", true, 18 + 40, msg::kReadError},
                                           UnplugCase{"write", false, 50, msg::kWriteError}),
                         [](const ::testing::TestParamInfo<UnplugCase>& row) {
                             // Names each instance after its case, "read" or "write".
                             return row.param.what;
                         });

// While one library holds COM40 open, a second library on the same map cannot open it. Its
// open_problem names both COM40 and the terminal's path. Once the first library closes the port,
// the second can open it.
TEST(QtSerialLib, APortHeldByAnotherProgramCannotBeOpened) {
    PtyRig rig;
    ASSERT_EQ(rig.serial.sio_open(kPort), 0);
    QtSerialLib other(rig.map);
    EXPECT_LT(other.sio_open(kPort), 0);
    const std::string why = other.open_problem(kPort);
    EXPECT_NE(why.find("COM40"), std::string::npos) << why;
    EXPECT_NE(why.find(rig.board.slave_path()), std::string::npos) << why;
    EXPECT_EQ(rig.serial.sio_close(kPort), 0);
    EXPECT_EQ(other.sio_open(kPort), 0);  // free again
    EXPECT_EQ(other.sio_close(kPort), 0);
}

TEST(QtSerialLib, StaleBytesAreDroppedOnOpen) {
    int master = -1;
    int slave = -1;
    // A bare pseudo-terminal pair, set raw so bytes pass through unchanged, registered as COM40.
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    const std::string path = ::ttyname(slave);
    SerialPortMap map("/nonexistent-sysfs", "/dev");
    ASSERT_TRUE(map.add_extra_port(path, kPort));
    // Five bytes are already waiting before the port is opened.
    ASSERT_EQ(::write(master, "stale", 5), 5);

    QtSerialLib serial(map);
    ASSERT_EQ(serial.sio_open(kPort), 0);
    // Opening dropped them, so a 50 ms wait for one byte returns 0. A byte written after opening
    // is then seen and read, and nothing is left after it.
    EXPECT_EQ(serial.wait_input(kPort, 1, 50), 0);
    ASSERT_EQ(::write(master, "K", 1), 1);
    EXPECT_EQ(serial.wait_input(kPort, 1, 1000), 1);
    EXPECT_EQ(serial.sio_getch(kPort), 'K');
    EXPECT_EQ(serial.sio_getch(kPort), kSioNoByte);
    serial.sio_close(kPort);
    ::close(master);
    ::close(slave);
}

// COM7 is not in the map: every call on it returns a negative value, and open_problem says so.
TEST(QtSerialLib, UnknownPortsAndCodesAreRefused) {
    SerialPortMap map("/nonexistent-sysfs", "/dev");
    QtSerialLib serial(map);
    EXPECT_LT(serial.sio_open(7), 0);
    EXPECT_EQ(serial.open_problem(7), "COM7: no such port");
    EXPECT_LT(serial.sio_iqueue(7), 0);
    EXPECT_LT(serial.sio_close(7), 0);
    std::uint8_t byte = 0;
    EXPECT_LT(serial.sio_write(7, &byte, 1), 0);

    PtyRig rig;
    ASSERT_EQ(rig.serial.sio_open(kPort), 0);
    // On an open port, a baud code of 13 is refused and kSioBaud9600 is accepted. A flush with 0
    // is refused.
    EXPECT_LT(rig.serial.sio_ioctl(kPort, 13, kSioMode8N1), 0);
    EXPECT_EQ(rig.serial.sio_ioctl(kPort, kSioBaud9600, kSioMode8N1), 0);
    EXPECT_LT(rig.serial.sio_flush(kPort, 0), 0);
    rig.serial.sio_close(kPort);
}

// A wait on a port that is not open fails with a negative value, but only after its timeout has
// passed. The 29 ms bound leaves room for one millisecond of clock rounding.
TEST(QtSerialLib, AWaitOnAClosedPortStillLetsItsTimePass) {
    SerialPortMap map("/nonexistent-sysfs", "/dev");
    QtSerialLib serial(map);
    SystemClock clock;
    const std::uint32_t start = clock.milliseconds();
    EXPECT_LT(serial.wait_input(7, 1, 30), 0);
    EXPECT_GE(elapsed_ms(start, clock.milliseconds()), 29u);
}

}  // namespace
}  // namespace pagerprog
