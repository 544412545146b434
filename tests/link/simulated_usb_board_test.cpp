/*
 * Tests a simulated serial board through the same sio_* calls a host uses, on a fake clock. The
 * board gets a callback that moves that clock, so its waits and line time advance test time rather
 * than real time. BoardRig opens port 3 at 9600 baud 8N1 before each test, and later calls depend
 * on that port being open. The tests send request frames and read the queued replies. They check
 * the reply contents and checksums, the elapsed time, and the board's state after bad frames,
 * flushes, unplugging and silent ports.
 */
#include "link/simulated_usb_board.h"

#include <gtest/gtest.h>

#include <vector>

#include "image/startup_tables.h"
#include "link/usb_frame.h"
#include "usb_rig.h"

namespace pagerprog {
namespace {

using testing::patterned_image;

struct BoardRig {
    BoardRig() : board(clock, [this](std::int64_t ns) { clock.advance_ns(ns); }) {
        EXPECT_EQ(board.sio_open(3), 0);
        EXPECT_EQ(board.sio_ioctl(3, kSioBaud9600, kSioMode8N1), 0);
    }
    int send(const std::vector<std::uint8_t>& frame) {
        return board.sio_write(3, frame.data(), static_cast<int>(frame.size()));
    }
    // Waits up to `ms` for `count` bytes, then reads whatever is queued, which may be fewer. A
    // negative read count leaves an empty vector.
    std::vector<std::uint8_t> receive(int count, std::uint32_t ms = 1000) {
        board.wait_input(3, count, ms);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(board.sio_iqueue(3)));
        const int n = board.sio_read(3, out.data(), static_cast<int>(out.size()));
        out.resize(static_cast<std::size_t>(std::max(n, 0)));
        return out;
    }
    FakeClock clock;
    SimulatedUsbBoard board;
};

TEST(SimulatedUsbBoard, AnswersTheIdentifyRequestAfterTheLineTime) {
    BoardRig rig;
    rig.send(usb_frame_tables().UsbProbeRequest);
    const auto reply = rig.receive(17);
    ASSERT_EQ(reply.size(), 17u);
    const auto& head = usb_frame_tables().UsbProbeReply;
    EXPECT_TRUE(std::equal(head.begin(), head.end(), reply.begin()));
    EXPECT_TRUE(usb_frame_sum_ok(reply));
    // 18 bytes out and 17 back at 9600 baud 8N1.
    EXPECT_NEAR(static_cast<double>(rig.clock.elapsed_ns()) / 1e6, 35 * 10.0 / 9.6, 0.2);
}

TEST(SimulatedUsbBoard, ReadsAndWritesThePager) {
    BoardRig rig;
    const PagerImage image = patterned_image();
    rig.send(usb_write_request(image, 0));
    EXPECT_EQ(rig.receive(16), usb_frame_tables().UsbWriteAck);
    EXPECT_EQ(rig.board.pager(), image);

    // The reply puts the byte count at index 12 and the data from index 13 on. The pager's tail
    // from offset 70 is compared there, and reply[19] is a byte past the pager's end, which comes
    // back as 0xFF.
    rig.send(usb_read_request(70, 10));  // runs past the end of the pager
    const auto reply = rig.receive(25);
    ASSERT_EQ(reply.size(), 25u);
    EXPECT_TRUE(usb_frame_sum_ok(reply));
    EXPECT_EQ(reply[12], 10);
    EXPECT_TRUE(std::equal(image.begin() + 70, image.end(), reply.begin() + 13));
    EXPECT_EQ(reply[19], 0xFF);
}

TEST(SimulatedUsbBoard, RefusesAFrameWithABadSum) {
    BoardRig rig;
    auto request = usb_write_request(patterned_image(), 0);
    // Flipping the low bit of the last byte breaks the sum. The board then sends nothing within
    // 500 ms, leaves the pager blank and counts one refused frame.
    request.back() ^= 1;
    rig.send(request);
    EXPECT_TRUE(rig.receive(16, 500).empty());
    EXPECT_EQ(rig.board.pager(), PagerImage{});
    EXPECT_EQ(rig.board.model().refused_frames(), 1);
}

TEST(SimulatedUsbBoard, DropsAPartialFrameAfterAQuietSpell) {
    BoardRig rig;
    const auto request = usb_frame_tables().UsbProbeRequest;
    // Only the first 12 bytes of the probe go out. The quiet 100 ms inside receive lets the board
    // discard them, so the full request that follows is read as a new frame.
    rig.send(std::vector<std::uint8_t>(request.begin(), request.begin() + 12));
    rig.receive(1, 100);  // 100 ms of silence
    rig.send(request);
    EXPECT_EQ(rig.receive(17).size(), 17u);
}

TEST(SimulatedUsbBoard, FlushDropsWhatHasArrived) {
    BoardRig rig;
    rig.send(usb_frame_tables().UsbProbeRequest);
    rig.board.wait_input(3, 17, 1000);
    ASSERT_EQ(rig.board.sio_iqueue(3), 17);
    EXPECT_EQ(rig.board.sio_flush(3, kSioFlushBoth), 0);
    EXPECT_EQ(rig.board.sio_iqueue(3), 0);
    EXPECT_EQ(rig.board.sio_getch(3), kSioNoByte);
}

TEST(SimulatedUsbBoard, AnUnpluggedBoardFailsEveryCallAndLeavesTheList) {
    BoardRig rig;
    rig.board.add_silent_port(1);
    // The board drops off after 20 bytes have crossed the line, during the probe exchange. After
    // that, each call on port 3 returns a negative value and only the silent COM1 stays listed.
    rig.board.set_faults({.unplug_after_bytes = 20});
    rig.send(usb_frame_tables().UsbProbeRequest);
    EXPECT_LT(rig.board.wait_input(3, 17, 1000), 0);
    EXPECT_LT(rig.board.sio_iqueue(3), 0);
    EXPECT_LT(rig.board.sio_lstatus(3), 0);
    EXPECT_LT(rig.board.sio_getch(3), 0);
    EXPECT_LT(rig.board.sio_open(3), 0);
    EXPECT_EQ(rig.board.EnumValues(), std::vector<std::string>{"COM1"});
    // The failed wait still let its time pass.
    EXPECT_GE(rig.clock.elapsed_ns(), 1'000'000'000);

    rig.board.plug_in();
    EXPECT_EQ(rig.board.EnumValues(), (std::vector<std::string>{"COM1", "COM3"}));
    EXPECT_EQ(rig.board.sio_open(3), 0);
}

TEST(SimulatedUsbBoard, ASilentPortThatLeavesFailsAndLeavesTheList) {
    BoardRig rig;
    rig.board.add_silent_port(1);
    rig.board.add_silent_port(7);
    ASSERT_EQ(rig.board.sio_open(7), 0);
    rig.board.remove_silent_port(7);
    EXPECT_EQ(rig.board.EnumValues(), (std::vector<std::string>{"COM1", "COM3"}));
    EXPECT_LT(rig.board.sio_lstatus(7), 0);
    EXPECT_LT(rig.board.sio_open(7), 0);
    // Port 3 is the board's own port, so removing it as a silent port changes nothing.
    rig.board.remove_silent_port(3);  // the board's own port is not a silent one
    EXPECT_EQ(rig.board.EnumValues(), (std::vector<std::string>{"COM1", "COM3"}));

    rig.board.add_silent_port(7);  // back again
    // A re-added silent port is listed before the board's port.
    EXPECT_EQ(rig.board.EnumValues(), (std::vector<std::string>{"COM1", "COM7", "COM3"}));
    EXPECT_EQ(rig.board.sio_open(7), 0);
}

TEST(SimulatedUsbBoard, OnlyNineThousandSixHundredBaudEightNOne) {
    BoardRig rig;
    // Any other baud or mode code, and flush mode 0, are refused. A second open of an already open
    // port also fails.
    EXPECT_LT(rig.board.sio_ioctl(3, 13, 3), 0);
    EXPECT_LT(rig.board.sio_ioctl(3, 12, 0), 0);
    EXPECT_LT(rig.board.sio_flush(3, 0), 0);
    EXPECT_LT(rig.board.sio_open(3), 0);  // already open
}

}  // namespace
}  // namespace pagerprog
