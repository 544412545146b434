// Whole-image write, verify and read against the simulated board, and every way they
// can fail; each against the ideal board and against one as slow as a real board.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "image/messages.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

using test::BoardSpeed;
using test::information;
using test::RecordingMessages;
using test::RecordingObserver;
using test::RecordingPortIo;
using test::ShownMessage;
using test::warning;
using Commands = std::vector<BoardCommand>;
using Shown = std::vector<ShownMessage>;

// Byte i is i*7+3 cut to 8 bits, so neighbouring bytes differ. Byte 5 is 38, and byte 36 wraps to
// 255, the same as the blank value.
PagerImage pattern_image() {
    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return image;
}

PagerImage filled(std::uint8_t value) {
    PagerImage image{};
    image.fill(value);
    return image;
}

// Sums the bytes in an unsigned int and keeps the low 8 bits. This is the value the board must
// receive after the image on a write and send after it on a read.
std::uint8_t checksum(const PagerImage& image) {
    return static_cast<std::uint8_t>(std::accumulate(image.begin(), image.end(), 0U) & 0xFF);
}

// Names each instantiation after its board speed, so a failure shows which timing it ran under.
std::string speed_name(const ::testing::TestParamInfo<BoardSpeed>& info) {
    return info.param.name;
}

// Each test starts with an all-0xFF pager and the timing of the speed under test. The link is
// declared last, so the port, clock, messages and pump it is built from already exist.
class LptTransfer : public ::testing::TestWithParam<BoardSpeed> {
  protected:
    LptTransfer() {
        link.set_observer(&observer);
        board.set_pager(blank);
        board.set_timing(GetParam().timing);
    }

    const PagerImage blank = filled(0xFF);
    FakeClock clock{0, 10'000};
    SimulatedLptBoard board{clock};
    RecordingPortIo port{board};
    RecordingMessages messages;
    NullEventPump pump;
    RecordingObserver observer;
    LptLink link{port, clock, messages, pump};
};

TEST_P(LptTransfer, WriteStoresTheImageVerifiesItAndReportsSuccess) {
    const PagerImage image = pattern_image();
    // No base is set before this write, unlike the reads below, yet the board at 888 still records
    // the whole exchange.
    link.WriteSeqential(image);

    EXPECT_FALSE(link.TransferError());
    EXPECT_EQ(messages.shown, Shown{information(msg::kWriteSuccess)});
    EXPECT_EQ(board.pager(), image);
    EXPECT_EQ(board.commands(),
              (Commands{BoardCommand::Write, BoardCommand::Read, BoardCommand::Success}));
    // The header for the whole image is 0 then 38, for a write as for a read; hasty_read sends the
    // same pair.
    EXPECT_EQ(board.last_header(), (std::array<std::uint8_t, 2>{0, 38}));
    EXPECT_EQ(board.last_checksum(), checksum(image));
    EXPECT_FALSE(link.first_mismatch());
    // Success or failure, the last value on the data register at 888 is 252 (0xFC); the fault
    // tests check this after each case.
    EXPECT_EQ(port.writes_to(888).back(), 252);

    // The reports: the activities in order, the progress hidden again; the write's
    // progress ends at position 77, then the verify reads from the pager.
    EXPECT_EQ(observer.activities,
              (std::vector{LinkActivity::Writing, LinkActivity::Verifying, LinkActivity::None}));
    EXPECT_FALSE(observer.shown);
    EXPECT_EQ(observer.directions,
              (std::vector{TransferDirection::ToPager, TransferDirection::FromPager}));
    // Only the positions up to the first 77 must rise, since the verify's read after it reports
    // its own positions, ending at 76.
    const auto write_end = std::find(observer.positions.begin(), observer.positions.end(), 77);
    ASSERT_NE(write_end, observer.positions.end());
    EXPECT_TRUE(std::is_sorted(observer.positions.begin(), write_end));
    EXPECT_EQ(observer.positions.back(), 76);
}

// Starting from an all-zero pager makes the stored image a real change. 76 bytes of 255 sum to
// 19380, whose low byte is 0xB4.
TEST_P(LptTransfer, AllOnesImageSendsChecksumB4) {
    board.set_pager(filled(0x00));
    link.WriteSeqential(filled(0xFF));
    EXPECT_EQ(board.last_checksum(), 0xB4);
    EXPECT_EQ(board.pager(), filled(0xFF));
    EXPECT_FALSE(link.TransferError());
}

TEST_P(LptTransfer, ReadFillsReadBufferWithTheImageAndTheChecksum) {
    const PagerImage pager = pattern_image();
    board.set_pager(pager);
    link.set_LptBase(888);

    // The base is set before reading. The buffer then holds 77 bytes: the 76 of the image, then
    // the checksum at index 76.
    link.ReadSquential();

    EXPECT_FALSE(link.TransferError());
    EXPECT_EQ(messages.shown, Shown{information(msg::kReadSuccess)});
    ASSERT_EQ(link.ReadBuffer().size(), 77U);
    EXPECT_TRUE(std::equal(pager.begin(), pager.end(), link.ReadBuffer().begin()));
    EXPECT_EQ(link.ReadBuffer()[76], checksum(pager));
    EXPECT_EQ(link.bytes_read().size(), 77U);
    // A good read sends only Read and Success and leaves the pager as it was.
    EXPECT_EQ(board.commands(), (Commands{BoardCommand::Read, BoardCommand::Success}));
    EXPECT_EQ(board.last_header(), (std::array<std::uint8_t, 2>{0, 38}));
    EXPECT_EQ(board.pager(), pager);
    EXPECT_EQ(observer.activities, (std::vector{LinkActivity::Reading, LinkActivity::None}));
    EXPECT_EQ(observer.directions, std::vector{TransferDirection::FromPager});
    EXPECT_EQ(observer.positions.back(), 76);
}

TEST_P(LptTransfer, VerifyReportsOnlyTheFirstDifferenceAndSendsTheReset) {
    const PagerImage image = pattern_image();
    PagerImage pager = image;
    // The pager differs at bytes 5 and 9, but only 5 may be reported. A failed verify ends with
    // Reset where a good one ends with Success.
    pager[5] ^= 0x10;
    pager[9] ^= 0x01;
    board.set_pager(pager);
    link.set_LptBase(888);

    link.verify(image);

    EXPECT_TRUE(link.TransferError());
    EXPECT_EQ(messages.shown, Shown{warning(msg::kVerifyError)});
    EXPECT_EQ(link.first_mismatch(), 5);
    EXPECT_EQ(board.commands(), (Commands{BoardCommand::Read, BoardCommand::Reset}));
    EXPECT_EQ(port.writes_to(888).back(), 252);
}

// One write failure: the faults to inject, the messages expected, and the commands the board
// should record. It also says whether the pager should end up holding the image rather than the
// blank, and which first mismatch is expected.
struct WriteFault {
    const char* name;
    SimulatedLptFaults faults;
    Shown shown;
    Commands commands;
    bool pager_written;
    std::optional<int> mismatch;
};

// Has no members: each case below builds its own clock, board and link, so no command, fault or
// pager state carries over to the next case.
class LptTransferFaults : public ::testing::TestWithParam<BoardSpeed> {};

TEST_P(LptTransferFaults, WriteShowsItsMessageAndReportsNoSuccess) {
    // No board or a stuck DI fails before any command is recorded, and 20 bytes stop the board
    // inside the write. 154 is the 77 bytes of the write plus the 77 the verify reads back, so the
    // board stops just before the closing handshake. With a stuck cell that handshake is the
    // Reset, which is then never recorded, and both warnings are shown, the reset one first.
    const WriteFault cases[] = {
        {"no board", {.absent = true}, {warning(msg::kBoardNotResponding)}, {}, false, {}},
        {"DI stuck in the handshake",
         {.di_stuck = true},
         {warning(msg::kWriteError)},
         {},
         false,
         {}},
        {"board stops mid-write",
         {.stop_after_bytes = 20},
         {warning(msg::kWriteError)},
         {BoardCommand::Write},
         false,
         {}},
        {"store slower than the time-out",
         {.store_ms = 3500},
         {warning(msg::kWriteError)},
         {BoardCommand::Write},
         false,
         {}},
        {"cell does not keep its value",
         {.stuck_cell = 5},
         {warning(msg::kVerifyError)},
         {BoardCommand::Write, BoardCommand::Read, BoardCommand::Reset},
         true,
         5},
        {"success handshake times out",
         {.stop_after_bytes = 154},
         {warning(msg::kSuccessSignalError)},
         {BoardCommand::Write, BoardCommand::Read},
         true,
         {}},
        {"reset handshake times out",
         {.stuck_cell = 5, .stop_after_bytes = 154},
         {warning(msg::kResetSignalError), warning(msg::kVerifyError)},
         {BoardCommand::Write, BoardCommand::Read},
         true,
         5},
    };
    const PagerImage image = pattern_image();
    const PagerImage blank = filled(0xFF);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock{0, 10'000};
        SimulatedLptBoard board(clock);
        board.set_timing(GetParam().timing);
        board.set_pager(blank);
        board.set_faults(c.faults);
        RecordingPortIo recorder(board);
        RecordingMessages shown;
        NullEventPump no_events;
        LptLink lpt(recorder, clock, shown, no_events);

        lpt.WriteSeqential(image);

        EXPECT_TRUE(lpt.TransferError());
        EXPECT_EQ(shown.shown, c.shown);
        EXPECT_EQ(board.commands(), c.commands);
        // A stuck cell keeps 0xFF even when the rest of the image was stored, so that byte of the
        // expected pager is patched. The image wants 38 at byte 5, hence the mismatch at 5.
        PagerImage expected_pager = c.pager_written ? image : blank;
        if (c.faults.stuck_cell) {
            expected_pager[static_cast<std::size_t>(*c.faults.stuck_cell)] = 0xFF;
        }
        EXPECT_EQ(board.pager(), expected_pager);
        EXPECT_EQ(lpt.first_mismatch(), c.mismatch);
        EXPECT_EQ(recorder.writes_to(888).back(), 252);
    }
}

struct ReadFault {
    const char* name;
    SimulatedLptFaults faults;
    Shown shown;
    Commands commands;
};

TEST_P(LptTransferFaults, ReadShowsItsMessageAndReportsNoSuccess) {
    // No board or a stuck DI fails before any command. 20 bytes cut the read short, which shows as
    // a checksum error. 77 lets every byte through, so only the Success handshake times out.
    const ReadFault cases[] = {
        {"no board on the found port", {.absent = true}, {warning(msg::kReadError)}, {}},
        {"DI stuck in the handshake", {.di_stuck = true}, {warning(msg::kReadError)}, {}},
        {"wrong checksum",
         {.wrong_read_checksum = true},
         {warning(msg::kReadChecksumError)},
         {BoardCommand::Read}},
        {"board stops mid-read",
         {.stop_after_bytes = 20},
         {warning(msg::kReadChecksumError)},
         {BoardCommand::Read}},
        {"success handshake times out",
         {.stop_after_bytes = 77},
         {warning(msg::kSuccessSignalError)},
         {BoardCommand::Read}},
    };
    const PagerImage pager = pattern_image();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock{0, 10'000};
        SimulatedLptBoard board(clock);
        board.set_timing(GetParam().timing);
        board.set_pager(pager);
        board.set_faults(c.faults);
        RecordingPortIo recorder(board);
        RecordingMessages shown;
        NullEventPump no_events;
        LptLink lpt(recorder, clock, shown, no_events);
        lpt.set_LptBase(888);

        lpt.ReadSquential();

        EXPECT_TRUE(lpt.TransferError());
        EXPECT_EQ(shown.shown, c.shown);
        EXPECT_EQ(board.commands(), c.commands);
        // Reading never changes the pager, and ReadBuffer holds 77 bytes even after a failed read.
        EXPECT_EQ(board.pager(), pager);
        EXPECT_EQ(recorder.writes_to(888).back(), 252);
        ASSERT_EQ(lpt.ReadBuffer().size(), 77U);
    }
}

TEST_P(LptTransfer, WrongReadChecksumKeepsWhatWasReceived) {
    const PagerImage pager = pattern_image();
    board.set_pager(pager);
    board.set_faults({.wrong_read_checksum = true});
    link.set_LptBase(888);

    // With a wrong checksum the 76 image bytes received stay in ReadBuffer. Index 76 holds what
    // the board sent, one above the true checksum.
    link.read_pager(0, kImageUpperBound);

    EXPECT_TRUE(link.TransferError());
    EXPECT_EQ(messages.shown, Shown{warning("Read Error!")});
    EXPECT_TRUE(std::equal(pager.begin(), pager.end(), link.ReadBuffer().begin()));
    EXPECT_EQ(link.ReadBuffer()[76], static_cast<std::uint8_t>(checksum(pager) + 1));
}

TEST_P(LptTransfer, ReadTimeOutInTheHandshakeLeavesReadBufferEmpty) {
    board.set_pager(pattern_image());
    board.set_faults({.di_stuck = true});
    link.set_LptBase(888);

    link.read_pager(0, kImageUpperBound);

    EXPECT_EQ(messages.shown, Shown{warning("Read error!")});
    // When DI never answers in the handshake no byte arrives, and ReadBuffer is 77 zeros.
    EXPECT_EQ(link.ReadBuffer(), std::vector<std::uint8_t>(77, 0));
}

TEST_P(LptTransfer, RangesTheFrameCannotCarryAreRefusedWithoutTouchingThePort) {
    struct Range {
        int first;
        int last;
    };
    const PagerImage image = pattern_image();
    // Every one of these write ranges is refused, 0..76 among them. The base is set and the flag
    // cleared before each call, so each flag seen comes from that range alone.
    for (const Range r : {Range{0, 76}, Range{1, 4}, Range{0, 2}, Range{-2, 3}, Range{6, 3}}) {
        link.set_LptBase(888);
        link.set_TransferError(false);
        link.write_pager(image, r.first, r.last);
        EXPECT_TRUE(link.TransferError()) << r.first << ".." << r.last;
    }
    for (const Range r : {Range{0, 511}, Range{512, 513}, Range{1, 2}}) {
        link.set_TransferError(false);
        link.read_pager(r.first, r.last);
        EXPECT_TRUE(link.TransferError()) << r.first << ".." << r.last;
    }
    // A refused range never reaches the port and shows no message; it only sets TransferError.
    EXPECT_TRUE(port.accesses.empty());
    EXPECT_TRUE(messages.shown.empty());
}

// A host that gave up in the middle of an exchange can start afresh once the board's
// watchdog has sent it back to waiting for a start.
TEST_P(LptTransfer, AbandonedExchangeDoesNotSpoilTheNextTransfer) {
    const PagerImage image = pattern_image();
    link.set_LptBase(888);
    // Start signal, command and one header byte leave the board mid-header. idle ends the host's
    // side, and 60 ms on the fake clock pass before the new write starts.
    ASSERT_TRUE(link.start_signal());
    link.write_command();
    link.write_data(0);  // gives up half-way through the header
    link.idle();
    clock.advance_ms(60);

    link.WriteSeqential(image);

    EXPECT_FALSE(link.TransferError());
    EXPECT_EQ(messages.shown, Shown{information(msg::kWriteSuccess)});
    EXPECT_EQ(board.pager(), image);
}

// A host that samples DI at once after its clock-low write, without the step delay that
// gives the board time to put the bit out: the frame of a read, then every bit sampled
// too early. Returns the bytes it received (the image and the checksum).
std::vector<std::uint8_t> hasty_read(LptLink& link, PortIo& port) {
    // Returns an empty vector if the start signal or the DI wait fails, so a size of 77 means a
    // full frame came through.
    std::vector<std::uint8_t> bytes;
    if (!link.start_signal()) {
        return bytes;
    }
    // Sends the read command and the header 0, 38 as a real read does. It then writes 0xFD and
    // waits for DI at 1 before the data.
    link.read_command();
    link.write_data(0);
    link.write_data(38);
    port.Out32(888, 0xFD);
    link.delay();
    if (!link.wait_DI(1)) {
        return bytes;
    }
    for (int i = 0; i < 77; ++i) {
        unsigned value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            port.Out32(888, 0xFC);
            // Bytes arrive high bit first. DI is bit 0x08 of the status register at 889 and is
            // read inverted, so a clear bit counts as 1. It is sampled straight after 0xFC, with
            // no delay.
            value = (value << 1) | ((port.Inp32(889) & 0x08) == 0 ? 1U : 0U);
            port.Out32(888, 0xFD);
            link.delay();
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The ideal board lets a hasty host get away with it; one as slow as a real board
// does not, so the link's tests at that speed catch a host that samples too early.
TEST_P(LptTransfer, HostSamplingDiTooEarlyGetsWrongBytesFromASlowBoard) {
    const PagerImage pager = pattern_image();
    board.set_pager(pager);
    link.set_LptBase(888);

    // The board itself is passed as the PortIo, so this read bypasses the recorder; the link is
    // used only for its handshake helpers.
    const std::vector<std::uint8_t> received = hasty_read(link, board);

    std::vector<std::uint8_t> sent(pager.begin(), pager.end());
    sent.push_back(checksum(pager));
    ASSERT_EQ(received.size(), 77U);
    // A board counts as slow when its reaction time is above zero. Only then must the hasty bytes
    // differ from the image plus its checksum.
    const bool slow = GetParam().timing.react_ns > 0;
    EXPECT_EQ(received == sent, !slow);
    EXPECT_TRUE(messages.shown.empty());
}

// Both suites run once for each entry in kBoardSpeeds.
INSTANTIATE_TEST_SUITE_P(BoardSpeeds, LptTransfer, ::testing::ValuesIn(test::kBoardSpeeds),
                         speed_name);
INSTANTIATE_TEST_SUITE_P(BoardSpeeds, LptTransferFaults, ::testing::ValuesIn(test::kBoardSpeeds),
                         speed_name);

}  // namespace
}  // namespace pagerprog
