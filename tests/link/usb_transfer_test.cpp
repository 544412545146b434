/*
 * Drives UsbLink against the simulated board to check the framing, timing, progress reports and
 * failure handling of block reads and writes. CallLog sits between the link and the board as its
 * serial library. It records each write and read with the fake clock's time and counts the waits,
 * so tests can check frame lengths and the pause between a request and its reply. The entry points
 * ReadSquential, WriteSeqential and verify are checked for the messages they show and the observer
 * state they leave. A parameterised table of board faults also checks how long each failure takes
 * and whether the port is dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "image/messages.h"
#include "image/startup_tables.h"
#include "link/usb_frame.h"
#include "link/usb_port_list.h"
#include "usb_rig.h"

namespace pagerprog {
namespace {

using testing::patterned_image;
using testing::Shown;
using testing::UsbRig;

// Passes every call on and notes the writes and reads with the time they were made.
class CallLog final : public SerialLib {
  public:
    // One recorded write or read: the length asked for, and the fake-clock time in milliseconds at
    // which the call began.
    struct Call {
        std::string what;  // "write" or "read"
        int length;
        double at_ms;
    };

    CallLog(SerialLib& inner, FakeClock& clock) : inner_(inner), clock_(clock) {}

    int sio_open(std::int16_t port) override { return inner_.sio_open(port); }
    int sio_ioctl(std::int16_t port, int baud, int mode) override {
        return inner_.sio_ioctl(port, baud, mode);
    }
    int sio_close(std::int16_t port) override { return inner_.sio_close(port); }
    int sio_flush(std::int16_t port, int func) override { return inner_.sio_flush(port, func); }
    int sio_write(std::int16_t port, const std::uint8_t* buffer, int length) override {
        // Recorded before the call is passed on, so at_ms is when the link asked, not when the
        // board answered.
        calls.push_back({"write", length, now()});
        return inner_.sio_write(port, buffer, length);
    }
    int sio_read(std::int16_t port, std::uint8_t* buffer, int length) override {
        calls.push_back({"read", length, now()});
        return inner_.sio_read(port, buffer, length);
    }
    int sio_getch(std::int16_t port) override { return inner_.sio_getch(port); }
    int sio_iqueue(std::int16_t port) override { return inner_.sio_iqueue(port); }
    int sio_lstatus(std::int16_t port) override { return inner_.sio_lstatus(port); }
    int wait_input(std::int16_t port, int min_bytes, std::uint32_t ms) override {
        // Counted so that a test can tell blocking waits apart from a busy loop.
        ++waits;
        return inner_.wait_input(port, min_bytes, ms);
    }

    std::vector<Call> calls;
    int waits = 0;

  private:
    // Converts nanoseconds to milliseconds; for example, 300000000 ns gives 300.0.
    double now() const { return static_cast<double>(clock_.elapsed_ns()) / 1e6; }
    SerialLib& inner_;
    FakeClock& clock_;
};

// A rig whose link talks to the board through a CallLog, with the board found.
struct LoggedRig : UsbRig {
    // log is declared before logged, so it is built first and logged can take it as its serial
    // library. board and clock come from the UsbRig base.
    LoggedRig() : log(board, clock), logged(log, board, clock, messages, pump) {
        logged.set_observer(&observer);
        // Setting the port and a count of 1 by hand lets transfers start without discovery, so
        // log.calls holds only the transfer's own calls.
        logged.set_UsbPort(SimulatedUsbBoard::kDefaultPort);
        logged.set_SerialPortCount(1);
    }
    CallLog log;
    UsbLink logged;
};

TEST(UsbTransfer, ReadRequestsSeventySixBytesPausesAndWaitsForNinetyOne) {
    LoggedRig rig;
    const PagerImage pager = patterned_image();
    rig.board.set_pager(pager);
    // One block covers the whole range, so the read is a single request followed by a single
    // reply.
    ASSERT_TRUE(rig.logged.usb_read(0, kImageUpperBound, kUsbBlockSize));

    const std::vector<std::uint8_t> request{'K', 'e',  's',  't',  'r',  'a',  'w',  'n',  'i',
                                            'x', 0x41, 0x52, 0x03, 0x00, 0x00, 0x4C, 0x00, 0xE2};
    // In the request, bytes 13 and 14 hold the start and byte 15 holds the length, here 0x4C = 76;
    // the block-splitting test below shows the same layout.
    EXPECT_EQ(rig.board.host_bytes(), request);
    ASSERT_EQ(rig.log.calls.size(), 2u);
    EXPECT_EQ(rig.log.calls[0].what, "write");
    EXPECT_EQ(rig.log.calls[0].length, 18);
    EXPECT_EQ(rig.log.calls[1].what, "read");
    // The reply for 76 data bytes is awaited as one 91-byte read.
    EXPECT_EQ(rig.log.calls[1].length, 91);
    // The reply (18 + 91 bytes on the line) is long there; the pause alone decides.
    const double gap = rig.log.calls[1].at_ms - rig.log.calls[0].at_ms;
    // The gap must be at least the 300 ms pause, and may overshoot it by no more than one pump
    // slice plus 1 ms.
    EXPECT_GE(gap, 300.0);
    EXPECT_LT(gap, 300.0 + kUsbPumpSliceMs + 1.0);
    // The waits block on the port instead of spinning: a few per slice at most.
    EXPECT_LE(rig.log.waits, 300 / static_cast<int>(kUsbPumpSliceMs) + 10);

    EXPECT_FALSE(rig.logged.TransferError());
    EXPECT_TRUE(std::equal(pager.begin(), pager.end(), rig.logged.UsbReadBuffer().begin()));
    // The read buffer holds exactly the 76 bytes asked for.
    EXPECT_EQ(rig.logged.UsbReadBuffer().size(), 76u);
    // Port 3 is closed again once the transfer has ended.
    EXPECT_FALSE(rig.board.is_open(3));
}

TEST(UsbTransfer, WriteSendsOneFrameAndReadsTheAcknowledgement) {
    LoggedRig rig;
    const PagerImage image = patterned_image(0x80);
    ASSERT_TRUE(rig.logged.usb_write(image, 0, kImageUpperBound, kUsbBlockSize));

    const auto& sent = rig.board.host_bytes();
    // 93 bytes: 15 header bytes, the 76 image bytes at offsets 15 to 90, and a two-byte checksum
    // at 91 and 92.
    ASSERT_EQ(sent.size(), 93u);
    EXPECT_EQ(sent[12], 0x4E);
    EXPECT_EQ(sent[13], 0x00);
    EXPECT_EQ(sent[14], 0x00);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), sent.begin() + 15));
    // The checksum is the 16-bit sum of bytes 10 to 90, sent high byte first; for example, a sum
    // of 0x12345 is sent as 0x23 0x45.
    unsigned sum = 0;
    for (std::size_t i = 10; i <= 90; ++i) {
        sum += sent[i];
    }
    EXPECT_EQ(sent[91] * 256 + sent[92], static_cast<int>(sum & 0xFFFF));

    ASSERT_EQ(rig.log.calls.size(), 2u);
    EXPECT_EQ(rig.log.calls[1].what, "read");
    // The acknowledgement is read as 16 bytes.
    EXPECT_EQ(rig.log.calls[1].length, 16);
    // No pause: the acknowledgement is taken as soon as its 16 bytes are in.
    EXPECT_LT(rig.log.calls[1].at_ms, (93 + 16) * 1.042 + kUsbPumpSliceMs);
    // The board's pager memory now equals the written image.
    EXPECT_EQ(rig.board.pager(), image);
    EXPECT_FALSE(rig.board.is_open(3));
}

TEST(UsbTransfer, BlocksSplitTheRange) {
    LoggedRig rig;
    const PagerImage image = patterned_image();
    // A block size of 32 splits the 76-byte range into blocks of 32, 32 and 12 bytes.
    ASSERT_TRUE(rig.logged.usb_write(image, 0, kImageUpperBound, 32));
    EXPECT_EQ(rig.board.pager(), image);
    ASSERT_TRUE(rig.logged.usb_read(0, kImageUpperBound, 32));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), rig.logged.UsbReadBuffer().begin()));

    std::vector<int> lengths;
    for (const auto& call : rig.log.calls) {
        if (call.what == "write") {
            lengths.push_back(call.length);
        }
    }
    // Writes: 32, 32 and 12 data bytes + 17; reads: three 18-byte requests.
    EXPECT_EQ(lengths, (std::vector<int>{49, 49, 29, 18, 18, 18}));
    // The second write block starts at word 16, the third read block at byte 64.
    const auto& sent = rig.board.host_bytes();
    // A write gives its start in 16-bit words at bytes 13 and 14, so the second block, at byte 32,
    // starts at word 16 = 0x0010.
    EXPECT_EQ(sent[49 + 13], 0x00);
    EXPECT_EQ(sent[49 + 14], 0x10);
    // The offset of the third read request: three writes of 49, 49 and 29 bytes and two 18-byte
    // read requests come before it.
    const std::size_t third_read = 49 + 49 + 29 + 18 + 18;
    // A read gives its start in bytes at offset 14 and its length at 15: here 64, and the
    // remaining 12.
    EXPECT_EQ(sent[third_read + 14], 64);
    EXPECT_EQ(sent[third_read + 15], 12);
}

TEST(UsbTransfer, RangesAFrameCannotCarryAreRefusedWithoutTouchingThePort) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    const PagerImage image{};
    // Each call below fails before any port is opened, and none shows a message: start past end,
    // zero block size, negative start, end 0x10000, write end 76, and block 254.
    EXPECT_FALSE(rig.link.usb_read(5, 2, 128));
    EXPECT_TRUE(rig.link.TransferError());
    EXPECT_FALSE(rig.link.usb_read(0, 75, 0));
    EXPECT_FALSE(rig.link.usb_read(-1, 75, 128));
    EXPECT_FALSE(rig.link.usb_read(0, 0x10000, 128));
    EXPECT_FALSE(rig.link.usb_write(image, 0, 76, 128));
    EXPECT_FALSE(rig.link.usb_write(image, 0, 75, 254));
    EXPECT_TRUE(rig.board.open_attempts().empty());
    EXPECT_TRUE(rig.messages.shown.empty());
}

TEST(UsbTransfer, ProgressOfAReadAndAWrite) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    ASSERT_TRUE(rig.link.usb_read(0, kImageUpperBound, kUsbBlockSize));
    // One block: every position from 0 to 128, each followed by the event pump.
    std::vector<int> up_to_128(129);
    std::iota(up_to_128.begin(), up_to_128.end(), 0);
    EXPECT_EQ(rig.observer.positions, up_to_128);

    rig.observer.positions.clear();
    ASSERT_TRUE(rig.link.usb_write(patterned_image(), 0, kImageUpperBound, kUsbBlockSize));
    std::vector<int> up_to_76(77);
    std::iota(up_to_76.begin(), up_to_76.end(), 0);
    up_to_76.insert(up_to_76.begin(), 0);  // the start position
    EXPECT_EQ(rig.observer.positions, up_to_76);
    // The maximum given for the 76-byte write is 75, although the positions run up to 76.
    EXPECT_EQ(rig.observer.maximum, 75);
    EXPECT_EQ(rig.observer.direction, TransferDirection::ToPager);
    EXPECT_TRUE(rig.observer.shown);
    EXPECT_EQ(rig.observer.current_activity, LinkActivity::Writing);
}

TEST(UsbTransfer, ReadEntryReportsSuccessAndLeavesTheBytesForTheCaller) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    const PagerImage pager = patterned_image(0x11);
    rig.board.set_pager(pager);
    // The error flag is set first, which shows that a successful read clears it.
    rig.link.set_TransferError(true);
    rig.link.ReadSquential();

    EXPECT_FALSE(rig.link.TransferError());
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(msg::kReadSuccess), MessageIcon::Information}}));
    ASSERT_EQ(rig.link.bytes_read().size(), 76u);
    EXPECT_TRUE(std::equal(pager.begin(), pager.end(), rig.link.bytes_read().begin()));
    // A successful read hides the progress dialog and resets the activity to none.
    EXPECT_FALSE(rig.observer.shown);
    EXPECT_EQ(rig.observer.current_activity, LinkActivity::None);
}

TEST(UsbTransfer, WriteEntryWritesVerifiesAndReports) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    const PagerImage image = patterned_image(0x42);
    rig.link.WriteSeqential(image);

    EXPECT_FALSE(rig.link.TransferError());
    EXPECT_EQ(rig.board.pager(), image);
    // A write is followed by a read-back, which the board model sees as the commands AS and then
    // AR.
    EXPECT_EQ(rig.board.model().commands(), (std::vector<std::string>{"AS", "AR"}));
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(msg::kWriteSuccess), MessageIcon::Information}}));
    // The last activity left is the verify's read, with data coming from the pager.
    EXPECT_EQ(rig.observer.current_activity, LinkActivity::Verifying);
    EXPECT_EQ(rig.observer.direction, TransferDirection::FromPager);
}

TEST(UsbTransfer, VerifyReportsTheFirstDifferenceOnly) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    const PagerImage image = patterned_image();
    PagerImage pager = image;
    // Two bytes differ, and the reported mismatch is the lower index, 5.
    pager[5] ^= 0x01;
    pager[9] ^= 0x01;
    rig.board.set_pager(pager);
    rig.link.verify(image);

    EXPECT_TRUE(rig.link.TransferError());
    EXPECT_EQ(rig.link.first_mismatch(), 5);
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(msg::kVerifyError), MessageIcon::Warning}}));
}

TEST(UsbTransfer, CleanVerifyShowsNothing) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    rig.board.set_pager(patterned_image());
    // Set beforehand, so the test shows that a matching verify clears it.
    rig.link.set_TransferError(true);
    rig.link.verify(patterned_image());
    EXPECT_FALSE(rig.link.TransferError());
    EXPECT_FALSE(rig.link.first_mismatch().has_value());
    EXPECT_TRUE(rig.messages.shown.empty());
}

// Every failure of a transfer: its message and icon, whether the link was lost, how
// long it took, and the state afterwards.
enum class Entry { Read, Write, Verify };

// One row: the entry point, the faults the board injects, the expected message, whether the link
// is dropped, and the window of fake-clock milliseconds the failure must take.
struct FailureCase {
    std::string what;
    Entry entry;
    UsbBoardFaults faults;
    std::string_view message;
    bool lost;
    double min_ms;
    double max_ms;
};

class UsbTransferFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(UsbTransferFailure, ReportsAndCleansUp) {
    const FailureCase& c = GetParam();
    UsbRig rig;
    rig.board.add_silent_port(8);  // a second listed port: the count is 2
    rig.link.set_UsbPort(3);
    // The count matches the two listed ports, so a lost link shows as a drop to 1.
    rig.link.set_SerialPortCount(2);
    const PagerImage before = patterned_image(0x21);
    rig.board.set_pager(before);
    rig.board.set_faults(c.faults);
    const PagerImage image = patterned_image(0x90);

    switch (c.entry) {
        case Entry::Read:
            rig.link.ReadSquential();
            break;
        case Entry::Write:
            rig.link.WriteSeqential(image);
            break;
        case Entry::Verify:
            // verify compares against the pager's own contents, so only the injected fault can
            // make it fail.
            rig.link.verify(before);
            break;
    }

    // Every failure sets the error flag and shows its message with no icon.
    EXPECT_TRUE(rig.link.TransferError());
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(c.message), MessageIcon::None}}));
    EXPECT_FALSE(rig.board.is_open(3));
    // elapsed_ms comes from the fake clock, so the 20 ms window tests the pauses and timeouts the
    // link waits through. For example, write_unplugged after 50 bytes takes about 50 × 1.04 = 52
    // ms.
    EXPECT_GE(rig.elapsed_ms(), c.min_ms);
    EXPECT_LE(rig.elapsed_ms(), c.max_ms);
    // A lost link clears the port to -1 and reports a disconnect. Otherwise the observer's
    // connected value stays unset.
    if (c.lost) {
        EXPECT_EQ(rig.link.UsbPort(), -1);
        EXPECT_EQ(rig.link.SerialPortCount(), 1);  // the board's port has gone
        EXPECT_EQ(rig.observer.connected, false);
    } else {
        EXPECT_EQ(rig.link.UsbPort(), 3);
        EXPECT_EQ(rig.link.SerialPortCount(), 2);
        EXPECT_EQ(rig.observer.connected, std::nullopt);  // nothing reported
    }
    if (c.entry == Entry::Read) {
        // The dialog keeps showing the read that failed.
        EXPECT_TRUE(rig.observer.shown);
        EXPECT_EQ(rig.observer.current_activity, LinkActivity::Reading);
    }
}

// Line times: a read request and its reply take (18 + 91) x 1.04 ms, well inside the
// 300 ms pause; a write request and its acknowledgement (93 + 16) x 1.04 ms = 114 ms.
INSTANTIATE_TEST_SUITE_P(
    Rows, UsbTransferFailure,
    ::testing::Values(
        FailureCase{
            "read_silent", Entry::Read, {.silent = true}, msg::kReadTimeOut, false, 3300, 3320},
        FailureCase{
            "read_short", Entry::Read, {.short_reply = true}, msg::kReadTimeOut, false, 3300, 3320},
        FailureCase{"read_bad_checksum",
                    Entry::Read,
                    {.bad_checksum = true},
                    msg::kReadError,
                    false,
                    300,
                    320},
        FailureCase{"read_garbage",
                    Entry::Read,
                    {.garbage_before_reply = true},
                    msg::kReadError,
                    false,
                    300,
                    320},
        FailureCase{"read_unplugged",
                    Entry::Read,
                    {.unplug_after_bytes = 18 + 40},
                    msg::kReadError,
                    true,
                    300,
                    320},
        FailureCase{"verify_unplugged",
                    Entry::Verify,
                    {.unplug_after_bytes = 10},
                    msg::kReadError,
                    true,
                    300,
                    320},
        FailureCase{
            "write_silent", Entry::Write, {.silent = true}, msg::kWriteError, false, 5000, 5020},
        FailureCase{"write_bad_checksum",
                    Entry::Write,
                    {.bad_checksum = true},
                    msg::kWriteError,
                    false,
                    110,
                    120},
        FailureCase{"write_garbage",
                    Entry::Write,
                    {.garbage_before_reply = true},
                    msg::kWriteError,
                    false,
                    110,
                    120},
        FailureCase{"write_short",
                    Entry::Write,
                    {.short_reply = true},
                    msg::kWriteError,
                    false,
                    5000,
                    5020},
        FailureCase{"write_unplugged",
                    Entry::Write,
                    {.unplug_after_bytes = 50},
                    msg::kWriteError,
                    true,
                    50,
                    60}),
    [](const ::testing::TestParamInfo<FailureCase>& row) { return row.param.what; });

TEST(UsbTransfer, AFailedWriteDoesNotVerify) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    // A bad acknowledgement checksum fails the write, so only the write command reaches the board
    // model.
    rig.board.set_faults({.bad_checksum = true});
    rig.link.WriteSeqential(patterned_image());
    EXPECT_EQ(rig.board.model().commands(), std::vector<std::string>{"AS"});
}

TEST(UsbTransfer, WithoutABoardTransfersTakeTheLostLinkPath) {
    UsbRig rig;
    // With no port set, the read fails at once as a lost link: it takes under 5 ms and the count
    // falls to 1.
    rig.link.set_UsbPort(-1);
    rig.link.ReadSquential();
    EXPECT_TRUE(rig.link.TransferError());
    EXPECT_EQ(rig.messages.shown,
              (std::vector<Shown>{{std::string(msg::kReadError), MessageIcon::None}}));
    EXPECT_EQ(rig.observer.connected, false);
    EXPECT_EQ(rig.link.SerialPortCount(), 1);
    EXPECT_LT(rig.elapsed_ms(), 5.0);
}

TEST(UsbTransfer, AReadAfterAFailureStartsFromAFreshBuffer) {
    UsbRig rig;
    rig.link.set_UsbPort(3);
    rig.board.set_pager(patterned_image());
    rig.board.set_faults({.bad_checksum = true});
    rig.link.ReadSquential();
    ASSERT_TRUE(rig.link.TransferError());
    // Nothing of the refused reply was kept.
    const auto bytes = rig.link.bytes_read();
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; }));

    // Clearing the faults lets the next read succeed and fill the buffer again.
    rig.board.set_faults({});
    rig.link.ReadSquential();
    EXPECT_FALSE(rig.link.TransferError());
    EXPECT_EQ(rig.link.bytes_read()[1], patterned_image()[1]);
}

}  // namespace
}  // namespace pagerprog
