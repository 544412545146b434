/*
 * Checks how UsbLink finds the board. It takes a port number from each entry of the port map and
 * opens those ports one at a time. On each it sends the identify request and waits up to 500 ms
 * for a reply whose sum and leading bytes match, then closes the port. The tests cover the order
 * and cost of the attempts, faulty replies, and entries that name no port. They also cover what
 * discovery shows and tells its observer at start-up and afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/messages.h"
#include "image/startup_tables.h"
#include "link/usb_port_list.h"
#include "usb_rig.h"

namespace pagerprog {
namespace {

using testing::Shown;
using testing::UsbRig;

TEST(UsbDiscovery, SendsTheIdentifyRequestAndKeepsThePortClosed) {
    UsbRig rig;
    // Starts from a stale count; a found board replaces it with the map's size, here 1.
    rig.link.set_SerialPortCount(7);
    ASSERT_TRUE(rig.link.find_usb_programmer());

    EXPECT_EQ(rig.link.UsbPort(), 3);
    EXPECT_EQ(rig.link.SerialPortCount(), 1);
    EXPECT_FALSE(rig.board.is_open(3));
    // The last two bytes are the sum of every byte from index 10 on: 0x35 + 0x52 + 0x03 = 0x008A,
    // high byte first.
    const std::vector<std::uint8_t> identify{'K', 'e',  's',  't',  'r',  'a',  'w',  'n',  'i',
                                             'x', 0x35, 0x52, 0x03, 0x00, 0x00, 0x00, 0x00, 0x8A};
    EXPECT_EQ(rig.board.host_bytes(), identify);
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbDiscovery, SpendsHalfASecondOnEveryPortThatDoesNotAnswer) {
    UsbRig rig(12);
    rig.board.add_silent_port(1);
    rig.board.add_silent_port(4);
    ASSERT_TRUE(rig.link.find_usb_programmer());

    EXPECT_EQ(rig.link.UsbPort(), 12);
    EXPECT_EQ(rig.link.SerialPortCount(), 3);
    // Each silent port is tried before the board's port, and the search ends at the first port
    // that answers.
    const std::vector<std::int16_t> tried{1, 4, 12};
    EXPECT_EQ(rig.board.open_attempts(), tried);
    EXPECT_FALSE(rig.board.is_open(1));
    EXPECT_FALSE(rig.board.is_open(4));
    // Two silent windows of 500 ms, then 18 + 17 bytes at 9600 baud.
    EXPECT_GE(rig.elapsed_ms(), 1000.0 + 35 * 1.04);
    // The lower bound works out to 1036.4 ms, since a byte at 9600 baud with ten bits takes about
    // 1.04 ms. This bound allows under 10 ms more.
    EXPECT_LT(rig.elapsed_ms(), 1000.0 + 35 * 1.04 + 10.0);
}

TEST(UsbDiscovery, ReplyFaults) {
    struct Case {
        std::string what;
        UsbBoardFaults faults;
        bool found;
    };
    // Only the garbage case finds the board, because bytes ahead of the reply are skipped.
    const std::vector<Case> cases{
        {"garbage before the reply is skipped", {.garbage_before_reply = true}, true},
        {"bad checksum", {.bad_checksum = true}, false},
        {"short reply", {.short_reply = true}, false},
        {"silent", {.silent = true}, false},
    };
    for (const auto& c : cases) {
        UsbRig rig;
        rig.board.set_faults(c.faults);
        rig.link.set_SerialPortCount(5);
        EXPECT_EQ(rig.link.find_usb_programmer(), c.found) << c.what;
        EXPECT_EQ(rig.link.UsbPort(), c.found ? 3 : -1) << c.what;
        // A failed discovery leaves the count at its earlier 5, while a found board sets it to 1.
        EXPECT_EQ(rig.link.SerialPortCount(), c.found ? 1 : 5) << c.what;
        EXPECT_FALSE(rig.board.is_open(3)) << c.what;
        // A started reply that never completes costs both windows, at most.
        EXPECT_LE(rig.elapsed_ms(), 1010.0) << c.what;
    }
}

TEST(UsbDiscovery, AReplyWithAnotherCommandCountsAsSilent) {
    // A board that answers the identify request with a well-summed frame of another
    // command: the first 13 bytes differ from the expected reply.
    class WrongReply final : public SerialLib {
      public:
        int sio_open(std::int16_t) override { return 0; }
        int sio_ioctl(std::int16_t, int, int) override { return 0; }
        int sio_close(std::int16_t) override { return 0; }
        int sio_flush(std::int16_t, int) override { return 0; }
        // Ignores what it was sent and queues the same reply for any request: the name, the
        // differing command bytes, then 0x00 and 0x41 + 0x52 + 0x02 + 0x05 + 0x03 = 0x9D. The sum
        // check passes, so only the content can make discovery refuse it.
        int sio_write(std::int16_t, const std::uint8_t*, int length) override {
            queue_ = {'K', 'e', 's', 't', 'r', 'a', 'w', 'n', 'i', 'x', 'A', 'R', 0x02, 0x05, 0x03};
            queue_.push_back(0x00);
            queue_.push_back(0x41 + 0x52 + 0x02 + 0x05 + 0x03);
            return length;
        }
        int sio_read(std::int16_t, std::uint8_t* buffer, int length) override {
            const int n = std::min<int>(length, static_cast<int>(queue_.size()));
            std::copy_n(queue_.begin(), n, buffer);
            queue_.erase(queue_.begin(), queue_.begin() + n);
            return n;
        }
        int sio_getch(std::int16_t port) override {
            std::uint8_t byte = 0;
            return sio_read(port, &byte, 1) == 1 ? byte : kSioNoByte;
        }
        int sio_iqueue(std::int16_t) override { return static_cast<int>(queue_.size()); }
        int sio_lstatus(std::int16_t) override { return -1; }
        // Reports the queued bytes at once, so no time passes while waiting.
        int wait_input(std::int16_t, int, std::uint32_t) override {
            return static_cast<int>(queue_.size());
        }

      private:
        std::vector<std::uint8_t> queue_;
    };
    WrongReply serial;
    // A single entry, so port 2 is the only port tried.
    FixedSerialPortList ports({"COM2"});
    FakeClock clock;
    testing::RecordingMessages messages;
    NullEventPump pump;
    UsbLink link(serial, ports, clock, messages, pump);
    EXPECT_FALSE(link.find_usb_programmer());
    EXPECT_EQ(link.UsbPort(), -1);
}

TEST(UsbDiscovery, EntriesThatNameNoPortAreSkipped) {
    UsbRig rig(12);
    // Only COM12 yields a port number; the other entries are skipped without any open.
    FixedSerialPortList ports({"COM", "COMX", "/dev/ttyS0", "", "COM0", "COM12"});
    UsbLink link(rig.board, ports, rig.clock, rig.messages, rig.pump);
    ASSERT_TRUE(link.find_usb_programmer());
    EXPECT_EQ(link.UsbPort(), 12);
    // The count covers every entry, including those skipped.
    EXPECT_EQ(link.SerialPortCount(), 6);
    EXPECT_EQ(rig.board.open_attempts(), std::vector<std::int16_t>{12});
}

TEST(UsbDiscovery, PortNumbersFromTheFourthCharacterOn) {
    struct Case {
        std::string entry;
        std::optional<std::int16_t> port;
    };
    // Digits are read from index 3 whatever the three characters before them. Zero, a sign, a
    // space, a trailing letter, no digits, or a value past the 16-bit range all give nullopt.
    const std::vector<Case> cases{
        {"COM7", 7},
        {"COM12", 12},
        {"COM256", 256},
        {"XYZ9", 9},
        {"COM", std::nullopt},
        {"COM0", std::nullopt},
        {"COM1a", std::nullopt},
        {"COM-3", std::nullopt},
        {"COM40000", std::nullopt},
        {"COM 5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(com_port_number(c.entry), c.port) << c.entry;
    }
}

TEST(UsbDiscovery, AtStartUpNothingFoundIsToldAndTheTimerStopsMeanwhile) {
    UsbRig rig;
    rig.board.set_faults({.silent = true});
    // Start-up mode is what turns a failed search into a shown warning.
    rig.link.set_StartupDetect(true);
    EXPECT_FALSE(rig.link.find_usb_programmer());
    EXPECT_EQ(
        rig.messages.shown,
        (std::vector<Shown>{{std::string(msg::kUsbBoardNotResponding), MessageIcon::Warning}}));
    // Polling is switched off for the search and on again after it, whether or not a board
    // answers.
    EXPECT_EQ(rig.observer.polling_calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(rig.link.UsbPort(), -1);
}

TEST(UsbDiscovery, AtStartUpAFoundBoardRestartsTheTimer) {
    UsbRig rig;
    rig.link.set_StartupDetect(true);
    EXPECT_TRUE(rig.link.find_usb_programmer());
    EXPECT_EQ(rig.observer.polling_calls, (std::vector<bool>{false, true}));
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbDiscovery, OutsideStartUpNothingFoundIsSilentAndKeepsTheCount) {
    UsbRig rig;
    rig.board.unplug();
    rig.board.add_silent_port(5);
    // A port and a count set as if a board had been known.
    rig.link.set_UsbPort(3);
    rig.link.set_SerialPortCount(4);
    EXPECT_FALSE(rig.link.find_usb_programmer());
    EXPECT_TRUE(rig.messages.shown.empty());
    EXPECT_TRUE(rig.observer.polling_calls.empty());
    // Outside start-up the stale count of 4 is kept, while the port is cleared.
    EXPECT_EQ(rig.link.SerialPortCount(), 4);
    EXPECT_EQ(rig.link.UsbPort(), -1);
}

TEST(UsbDiscovery, APortOpenInThisProcessIsClosedFirst) {
    UsbRig rig;
    // The test opens the board's port itself before discovery starts.
    ASSERT_EQ(rig.board.sio_open(3), 0);
    EXPECT_TRUE(rig.link.find_usb_programmer());
    EXPECT_FALSE(rig.board.is_open(3));
}

TEST(UsbDiscovery, APortThatCannotBeOpenedCountsAsSilentAndSaysWhy) {
    UsbRig rig;
    FixedSerialPortList ports({"COM9"});  // nothing behind it
    UsbLink link(rig.board, ports, rig.clock, rig.messages, rig.pump);
    EXPECT_FALSE(link.find_usb_programmer());
    // The open fails at once, so no 500 ms window is spent waiting on this port.
    EXPECT_EQ(link.access_problem(), "COM9: no such port");
    EXPECT_LT(rig.elapsed_ms(), 5.0);
}

// A port that fails while the link waits for the reply's first byte (here the board is
// pulled out as the request's last byte arrives) is given up at once, not waited on for
// the rest of the 500 ms window.
TEST(UsbDiscovery, APortThatFailsDuringTheWaitIsGivenUpAtOnce) {
    UsbRig rig;
    // The board goes as soon as the 18-byte request has been written.
    rig.board.set_faults({.unplug_after_bytes = 18});
    EXPECT_FALSE(rig.link.find_usb_programmer());
    EXPECT_EQ(rig.link.UsbPort(), -1);
    // The port is closed even though it failed mid-wait.
    EXPECT_FALSE(rig.board.is_open(3));
    // The 18 request bytes at 9600 baud, and one wait slice at most.
    EXPECT_LT(rig.elapsed_ms(), 18 * 1.04 + 10.0);
}

}  // namespace
}  // namespace pagerprog
