// The programming runs against the simulated parallel-port board: Read, Write with its
// verify, Verify, the Modify Mode refusal, the auto-increase run and its limit, failed
// transfers, and presses that arrive while a transfer runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "codecs/capcode.h"
#include "editor/programming_dialog_design.h"
#include "image/messages.h"
#include "link/programmer_link.h"
#include "programming_fixture.h"

namespace pagerprog::test {
namespace {

using Shown = std::vector<std::pair<std::string, MessageIcon>>;
using Commands = std::vector<BoardCommand>;

// Pairs a text with the Information icon so that an expectation can be compared directly with what
// shown() returns; warning() below does the same with the Warning icon.
std::pair<std::string, MessageIcon> information(std::string_view text) {
    return {std::string(text), MessageIcon::Information};
}
std::pair<std::string, MessageIcon> warning(std::string_view text) {
    return {std::string(text), MessageIcon::Warning};
}
// Puts the number of the capcode that hit the limit between the message's head and tail; the
// instantiations pass 1 for the first capcode and 2 for the second, e.g. limit_message(2) is the
// head, then "2", then the tail.
std::string limit_message(int capcode) {
    return std::string(msg::kCapcodeLimitHead) + std::to_string(capcode) +
           std::string(msg::kCapcodeLimitTail);
}

class ProgrammingRuns : public ProgrammingRunTest {
  protected:
    // Reduces each recorded message to its text and icon, in the order shown, so a test can
    // compare the whole sequence with one Shown literal; an empty result means no message box
    // appeared.
    Shown shown() const {
        Shown out;
        for (const auto& m : messages_.shown)
            out.emplace_back(m.text, m.icon);
        return out;
    }
};

// ----- The dialog itself

TEST_F(ProgrammingRuns, DialogIsBuiltInItsDesignState) {
    start();
    // Only constructing the dialog is checked here, with no run started, so every value below is
    // the state the dialog starts in.
    ProgrammingDialog dialog(PagerCommand::Write, link_, w(), messages_);
    struct Expected {
        const char* name;
        const char* text;
        Geometry at;
        bool visible;
    };
    // Lists every control the dialog has; the size assertion that follows makes an added or
    // dropped control fail the test, not just a changed one.
    const Expected expected[] = {
        {"Form2", "Pager Program", {0, 0, 5205, 3975}, true},
        {"lblAuto1", " 1st capcode : ", {588, 252, 4080, 312}, false},
        {"lblAuto2", " 2nd capcode : ", {588, 696, 4080, 312}, false},
        {"Label1", "", {588, 1128, 4068, 408}, true},
        {"PB1", "", {588, 1692, 4080, 312}, false},
        {"cmdWrite", "Write", {1164, 2976, 1116, 432}, false},
        {"cmdExit", "Exit", {3000, 2976, 1116, 432}, false},
    };
    ASSERT_EQ(dialog.controls().size(), std::size(expected));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const Control* c = dialog.find(e.name);
        // Stops this trace before dereferencing a control that is not there.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->text, e.text);
        // design must be present before its geometry is read; the geometry checked is the
        // design's, not the live control's.
        ASSERT_TRUE(c->design);
        EXPECT_EQ(c->design->left, e.at.left);
        EXPECT_EQ(c->design->top, e.at.top);
        EXPECT_EQ(c->design->width, e.at.width);
        EXPECT_EQ(c->design->height, e.at.height);
        EXPECT_EQ(c->visible, e.visible);
        EXPECT_TRUE(c->enabled);
    }
    // The capcode labels: bold cyan 12-point Courier New on teal.
    const DialogControlDesign* label = programming_dialog_design("lblAuto1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->font_name, "Courier New");
    EXPECT_TRUE(label->bold);
    EXPECT_EQ(dialog.find("lblAuto1")->font_size, 12);
    EXPECT_EQ(dialog.find("lblAuto1")->fore_color, 0xFFFF00u);  // 0xBBGGRR
    EXPECT_EQ(label->back_color, 0x808000u);
    EXPECT_EQ(dialog.find("Label1")->font_size, 18);

    EXPECT_EQ(dialog.pb1().maximum, 76);
    EXPECT_EQ(dialog.pb1().colour, kBarPurple);
    // A write ends one above the maximum; the bar keeps the position.
    dialog.progress_position(77);
    EXPECT_EQ(dialog.pb1().position, 77);
    // A freshly built dialog has no result and stays open until something closes it.
    EXPECT_EQ(dialog.result(), RunResult::None);
    EXPECT_FALSE(dialog.closed());
}

// ----- Start-up

TEST_F(ProgrammingRuns, StartUpCalibratesAndFindsTheBoard) {
    start();
    // Start-up calibration must leave a positive loop count; the base address is checked as the
    // value start-up settled on.
    EXPECT_GT(link_.LoopsPerMs(), 0);
    EXPECT_EQ(link_.LptBase(), 888);
    EXPECT_TRUE(runs_->programmer_found());
}

TEST_F(ProgrammingRuns, StartUpWithoutABoardSaysSoAndGoesOn) {
    // The absent fault is set before the window exists, so the detection during Form_Load already
    // meets no board.
    board_.set_faults({.absent = true});
    MainWindowSetup setup;
    // A path under the temp directory that this test does not create.
    setup.app_dir = fs::temp_directory_path() / "pagerprog-runs-test-no-such-dir";
    MainWindow window(setup, messages_, pump_, dialogs_);
    // The runs are attached to the window before Form_Load, so Form_Load's look for the board goes
    // through this link and its failure is reported through messages_.
    LinkProgrammingRuns runs(link_, window, messages_, host_);
    window.set_programming_runs(&runs);
    window.Form_Load();
    // The board-not-responding message must be the only one shown, and txtFreq being filled
    // afterwards shows Form_Load did not stop there.
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{std::string(msg::kBoardNotResponding)});
    EXPECT_FALSE(runs.programmer_found());
    EXPECT_EQ(window.find("txtFreq")->text, "15300000");  // the start-up went on
}

// ----- Read

TEST_F(ProgrammingRuns, ReadReplacesTheImageAndRefreshesTheWindow) {
    start();
    PagerImage pager = w().image();
    pager[0x30] = 4;  // a 400-499 MHz pager
    // Storing capcode 4321 in slot 0 makes the board's image differ from the window's, so the
    // comparisons after the read can only pass if the read replaced the image.
    ASSERT_TRUE(store_capcode(pager, 0, 4321));
    ASSERT_NE(pager, w().image());
    board_.set_pager(pager);

    RecordingObserver window_changes;
    std::vector<bool> loading_while_refreshed;
    // Records LoadingTable each time txtAddr(0) changes, to prove the box was refreshed exactly
    // once and while the loading flag was set.
    window_changes.probe = [&](const std::string& name) {
        if (name == "txtAddr(0)")
            loading_while_refreshed.push_back(w().state().LoadingTable);
    };
    w().set_observer(&window_changes);
    std::vector<std::string> activity;
    // Records Label1's text on each change, giving the dialog's activity sequence during the read.
    host_.observer.probe = [&](const std::string& name) {
        if (name == "Label1")
            activity.push_back(host_.current->find("Label1")->text);
    };

    ASSERT_TRUE(w().menu("mnuRead"));
    // Detaches the recorder so the checks below, which read the window, are not recorded.
    w().set_observer(nullptr);

    EXPECT_EQ(w().image(), pager);
    EXPECT_EQ(shown(), (Shown{information(msg::kReadSuccess)}));
    // detect_range picked the range and multiplier; init_ctl showed the image.
    EXPECT_EQ(w().range_position(), 1);
    EXPECT_EQ(w().state().PllMultiplier, 3);
    // The refreshed box shows the capcode zero-padded to seven digits: 4321 becomes "0004321".
    EXPECT_EQ(ctl("txtAddr(0)").text, "0004321");
    EXPECT_EQ(loading_while_refreshed, std::vector<bool>{true});
    EXPECT_FALSE(w().state().LoadingTable);
    // The dialog showed its activity and closed itself; the link is idle.
    EXPECT_EQ(activity, (std::vector<std::string>{std::string(msg::kReadingNow), ""}));
    EXPECT_EQ(host_.shown, 1);
    EXPECT_EQ(runs_->last_result(), RunResult::Succeeded);
    // The data register is expected to hold 252 after a run; the failed-read cases expect the same
    // value.
    EXPECT_EQ(board_.data_register(), 252);
    EXPECT_EQ(board_.commands(), (Commands{BoardCommand::Read, BoardCommand::Success}));
}

// A link that claims a good read but delivers less than an image.
class ShortReadLink final : public ProgrammerLink {
  public:
    bool detect_programmer() override { return true; }
    void WriteSeqential(const PagerImage&) override {}
    // Reports no transfer error but leaves only 40 bytes, fewer than an image, so the runs must
    // notice the length on their own.
    void ReadSquential() override { bytes_.assign(40, 0x55); }
    std::span<const std::uint8_t> bytes_read() const override { return bytes_; }
    void verify(const PagerImage&) override {}
    void idle() override {}
    bool TransferError() const override { return error_; }
    // error_ changes only through this setter, so TransferError() being true afterwards means the
    // runs set it on the short read.
    void set_TransferError(bool value) override { error_ = value; }

  private:
    std::vector<std::uint8_t> bytes_;
    bool error_ = false;
};

TEST_F(ProgrammingRuns, ReadOfLessThanAnImageChangesNothing) {
    start();
    ShortReadLink short_link;
    // These local runs replace the fixture's for this test and must be swapped back before they go
    // out of scope.
    LinkProgrammingRuns runs(short_link, w(), messages_, host_);
    w().set_programming_runs(&runs);
    const PagerImage before = w().image();
    // look_of snapshots what the window shows, so any partial refresh from the short read would be
    // caught.
    const auto look_before = look_of(w());

    ASSERT_TRUE(w().menu("mnuRead"));

    EXPECT_EQ(w().image(), before);
    EXPECT_EQ(look_of(w()), look_before);
    EXPECT_EQ(runs.last_result(), RunResult::Failed);
    EXPECT_TRUE(short_link.TransferError());
    // Puts the fixture's runs back so the window holds no pointer to the local runs once they are
    // destroyed.
    w().set_programming_runs(runs_.get());
}

struct FailedReadCase {
    const char* name;
    SimulatedLptFaults faults;
    std::string_view message;
};
// Gives googletest the case name to print for a parameter, instead of a byte dump of the struct.
void PrintTo(const FailedReadCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedRead : public ProgrammingRuns, public ::testing::WithParamInterface<FailedReadCase> {};

TEST_P(FailedRead, LeavesTheImageAndTheWindowAsTheyWere) {
    start();
    PagerImage pager = w().image();
    // Byte 0x30 and capcode slot 1 are changed on the board's copy so that any part of it leaking
    // into the window would show in the comparisons below.
    pager[0x30] = 9;
    ASSERT_TRUE(store_capcode(pager, 1, 77));
    board_.set_pager(pager);
    // Faults are set after the pager, so the board holds a different image but the read fails.
    board_.set_faults(GetParam().faults);
    const PagerImage image_before = w().image();
    const auto look_before = look_of(w());
    const EditorState state_before = w().state();

    ASSERT_TRUE(w().menu("mnuRead"));

    EXPECT_EQ(shown(), (Shown{warning(GetParam().message)}));
    EXPECT_EQ(w().image(), image_before);
    EXPECT_EQ(look_of(w()), look_before);
    // An unchanged multiplier shows that the range detection of a good read was not applied.
    EXPECT_EQ(w().state().PllMultiplier, state_before.PllMultiplier);
    // A failed read must not leave SuppressClick set.
    EXPECT_FALSE(w().state().SuppressClick);
    EXPECT_EQ(runs_->last_result(), RunResult::Failed);
    // The dialog was opened exactly once, even though the read failed.
    EXPECT_EQ(host_.shown, 1);
    EXPECT_EQ(board_.data_register(), 252);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedRead,
    ::testing::Values(FailedReadCase{"NoBoard", {.absent = true}, msg::kReadError},
                      FailedReadCase{
                          "WrongChecksum", {.wrong_read_checksum = true}, msg::kReadChecksumError}),
    [](const auto& p) { return std::string(p.param.name); });

// ----- Write

TEST_F(ProgrammingRuns, WriteStoresTheImageVerifiesItAndCloses) {
    start();
    // start() leaves the window in Modify Mode, as the refusal test asserts, so write_mode() is
    // needed before a write reaches the board.
    write_mode();
    const PagerImage image = w().image();
    std::vector<std::string> activity;
    host_.observer.probe = [&](const std::string& name) {
        if (name == "Label1")
            activity.push_back(host_.current->find("Label1")->text);
    };

    ASSERT_TRUE(w().menu("mnuWrite"));

    EXPECT_EQ(shown(), (Shown{information(msg::kWriteSuccess)}));
    EXPECT_EQ(board_.pager(), image);
    EXPECT_EQ(w().image(), image);  // no capcode raised
    // The write is followed by a read for the verify, and only a matching read sends Success.
    EXPECT_EQ(board_.commands(),
              (Commands{BoardCommand::Write, BoardCommand::Read, BoardCommand::Success}));
    EXPECT_EQ(board_.data_register(), 252);
    EXPECT_EQ(runs_->last_result(), RunResult::Succeeded);
    // Writing, then Verifying, then the empty text when the dialog closes itself.
    EXPECT_EQ(activity, (std::vector<std::string>{std::string(msg::kWritingNow),
                                                  std::string(msg::kVerifyingNow), ""}));
    // The view heard the dialog go.
    ASSERT_FALSE(host_.observer.names.empty());
    // The last change the view heard was to Form2, the dialog itself going away.
    EXPECT_EQ(host_.observer.names.back(), "Form2");
}

TEST_F(ProgrammingRuns, WriteInModifyModeNeverReachesTheBoard) {
    start();
    ASSERT_TRUE(w().modify_mode());
    // A count of port accesses; equality afterwards shows the refusal touched the port not at all.
    const int accesses_before = port_.accesses;

    ASSERT_TRUE(w().menu("mnuWrite"));

    EXPECT_EQ(shown(), (Shown{warning(msg::kModifyModeCannotWrite)}));
    EXPECT_EQ(port_.accesses, accesses_before);
    EXPECT_TRUE(board_.commands().empty());
    EXPECT_EQ(runs_->last_result(), RunResult::Refused);
    // The dialog is still opened once; the refusal happens inside it.
    EXPECT_EQ(host_.shown, 1);
}

TEST_F(ProgrammingRuns, RejectedFrequencyEntryOpensNoDialog) {
    start();
    for (const char* menu : {"mnuRead", "mnuWrite", "mnuVerify"}) {
        SCOPED_TRACE(menu);
        // Cleared on each pass so the size check counts only this menu's messages.
        messages_.shown.clear();
        // This entry is rejected by the frequency box; the menu then opens no dialog and makes no
        // port access.
        w().type_text("txtFreq", "20000000");
        const int accesses_before = port_.accesses;
        w().menu(menu);
        EXPECT_EQ(messages_.shown.size(), 1u);  // the frequency box's own message
        EXPECT_EQ(host_.shown, 0);
        EXPECT_EQ(port_.accesses, accesses_before);
        // The pending input error must be cleared again, so the next menu in the loop is judged
        // the same way.
        EXPECT_FALSE(w().state().InputErrorPending);
    }
}

// ----- Verify

struct VerifyCase {
    const char* name;
    bool pager_differs;
    bool board_absent;
    Shown messages;
    Commands commands;
    RunResult result;
};
void PrintTo(const VerifyCase& c, std::ostream* os) {
    *os << c.name;
}

class VerifyRun : public ProgrammingRuns, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyRun, ReportsTheComparison) {
    const VerifyCase& c = GetParam();
    start();
    PagerImage pager = w().image();
    // Flips one bit of one byte, the smallest difference the verify must catch.
    if (c.pager_differs)
        pager[0x25] ^= 0x01;
    board_.set_pager(pager);
    board_.set_faults({.absent = c.board_absent});

    ASSERT_TRUE(w().menu("mnuVerify"));

    EXPECT_EQ(shown(), c.messages);
    EXPECT_EQ(board_.commands(), c.commands);
    EXPECT_EQ(runs_->last_result(), c.result);
    // Whatever the outcome, the board still holds the pager exactly as set, so a verify never
    // writes.
    EXPECT_EQ(board_.pager(), pager);  // a verify never writes
    EXPECT_EQ(host_.shown, 1);
}

// A match ends with Success, a mismatch with Reset instead, and an absent board gets no command
// and the board-not-responding warning.
INSTANTIATE_TEST_SUITE_P(Pagers, VerifyRun,
                         ::testing::Values(VerifyCase{"Same",
                                                      false,
                                                      false,
                                                      {information(msg::kVerifySuccess)},
                                                      {BoardCommand::Read, BoardCommand::Success},
                                                      RunResult::Succeeded},
                                           VerifyCase{"Differs",
                                                      true,
                                                      false,
                                                      {warning(msg::kVerifyError)},
                                                      {BoardCommand::Read, BoardCommand::Reset},
                                                      RunResult::Failed},
                                           VerifyCase{"NoBoard",
                                                      false,
                                                      true,
                                                      {warning(msg::kBoardNotResponding)},
                                                      {},
                                                      RunResult::Failed}),
                         [](const auto& p) { return std::string(p.param.name); });

// ----- The auto-increase run

struct PressExpectation {
    // Capcodes read back from the pager after the press, so they show what was written before any
    // raise.
    std::uint32_t written1, written2;  // capcodes the pager received
    const char* box1;
    const char* box2;  // the boxes afterwards
    const char* label1;
    const char* label2;
};

// presses holds one expectation per cmdWrite press in order; messages is every message text of the
// whole run, in order.
struct AutoCase {
    const char* name;
    bool auto1, auto2;
    const char* capcode1;
    const char* capcode2;
    std::vector<PressExpectation> presses;
    std::vector<std::string> messages;
};
void PrintTo(const AutoCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoIncrease : public ProgrammingRuns, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoIncrease, RaisesTheTickedCapcodesAfterEveryGoodWrite) {
    const AutoCase& c = GetParam();
    start();
    type_capcode(0, c.capcode1);
    type_capcode(1, c.capcode2);
    // Ticking the options must set the state's auto-increase flags, which the assertions that
    // follow check before the run.
    w().set_checked("optAuto1", c.auto1);
    w().set_checked("optAuto2", c.auto2);
    ASSERT_EQ(w().state().AutoIncrease1, c.auto1);
    ASSERT_EQ(w().state().AutoIncrease2, c.auto2);
    write_mode();

    // Runs while the dialog waits for presses; returning from it lets the run end through Exit,
    // which the flag checks after the menu rely on.
    host_.script = [&](ProgrammingDialog& dialog) {
        // Waiting: nothing written yet, the labels as ticked, both buttons ready.
        EXPECT_EQ(dialog.result(), RunResult::Waiting);
        EXPECT_TRUE(board_.commands().empty());
        EXPECT_EQ(dialog.find("lblAuto1")->visible, c.auto1);
        EXPECT_EQ(dialog.find("lblAuto2")->visible, c.auto2);
        EXPECT_TRUE(dialog.find("cmdWrite")->visible);
        EXPECT_TRUE(dialog.find("cmdExit")->visible);
        int press = 0;
        for (const PressExpectation& e : c.presses) {
            SCOPED_TRACE("press " + std::to_string(++press));
            // true means the press was accepted and a write with its verify ran.
            ASSERT_TRUE(dialog.cmdWrite_Click());
            EXPECT_EQ(dialog.result(), RunResult::Succeeded);
            EXPECT_EQ(pager_capcode(0), e.written1);
            EXPECT_EQ(pager_capcode(1), e.written2);
            EXPECT_EQ(ctl("txtAddr(0)").text, e.box1);
            EXPECT_EQ(ctl("txtAddr(1)").text, e.box2);
            EXPECT_EQ(dialog.find("lblAuto1")->text, e.label1);
            EXPECT_EQ(dialog.find("lblAuto2")->text, e.label2);
            // After every press, failed or not, the dialog is back to waiting with both buttons.
            EXPECT_TRUE(dialog.waiting());
        }
    };
    ASSERT_TRUE(w().menu("mnuWrite"));

    EXPECT_EQ(messages_.texts(), c.messages);
    // The image holds what the boxes show.
    const PressExpectation& last = c.presses.back();
    // The boxes hold decimal text, with or without leading zeros, so stoul turns "0000100" into
    // 100 for the comparison with the image.
    EXPECT_EQ(image_capcode(0), std::stoul(last.box1));
    EXPECT_EQ(image_capcode(1), std::stoul(last.box2));
    // Exit keeps the flags.
    EXPECT_EQ(w().state().AutoIncrease1, c.auto1);
    EXPECT_EQ(w().state().AutoIncrease2, c.auto2);
}

const std::string kWS(msg::kWriteSuccess);

// Each good write shows the write-success text, and a ticked capcode that cannot rise adds its
// limit message after it; the labels show the capcode as it was written, not the raised one.
INSTANTIATE_TEST_SUITE_P(
    Runs, AutoIncrease,
    ::testing::Values(
        // One below the limit: the first write raises to 2097151, the second writes
        // 2097151 and cannot raise it.
        AutoCase{"FirstAcrossTheLimit",
                 true,
                 false,
                 "2097150",
                 "100",
                 {{2097150, 100, "2097151", "0000100", " 1st capcode : 2097150",
                   " 2nd capcode : 0000100"},
                  {2097151, 100, "2097151", "0000100", " 1st capcode : 2097151",
                   " 2nd capcode : 0000100"},
                  {2097151, 100, "2097151", "0000100", " 1st capcode : 2097151",
                   " 2nd capcode : 0000100"}},
                 {kWS, kWS, limit_message(1), kWS, limit_message(1)}},
        // A first capcode at the limit still lets the second rise.
        AutoCase{
            "BothFirstAtTheLimit",
            true,
            true,
            "2097151",
            "100",
            {{2097151, 100, "2097151", "101", " 1st capcode : 2097151", " 2nd capcode : 0000100"}},
            {kWS, limit_message(1)}},
        // Both at the limit: the first is handled before the second.
        AutoCase{"BothAtTheLimit",
                 true,
                 true,
                 "2097151",
                 "2097151",
                 {{2097151, 2097151, "2097151", "2097151", " 1st capcode : 2097151",
                   " 2nd capcode : 2097151"}},
                 {kWS, limit_message(1), limit_message(2)}},
        // The labels copy the box: leading zeros from the refresh, none after a raise.
        AutoCase{
            "SecondOnlyLabelsCopyTheBox",
            false,
            true,
            "1234",
            "1234",
            {{1234, 1234, "0001234", "1235", " 1st capcode : 0001234", " 2nd capcode : 0001234"},
             {1234, 1235, "0001234", "1236", " 1st capcode : 0001234", " 2nd capcode : 1235"}},
            {kWS, kWS}}),
    [](const auto& p) { return std::string(p.param.name); });

struct FailedWriteCase {
    const char* name;
    SimulatedLptFaults faults;
    std::string_view message;
};
void PrintTo(const FailedWriteCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedWrite : public ProgrammingRuns,
                    public ::testing::WithParamInterface<FailedWriteCase> {};

// A failed press must leave the box, the image and the label untouched, so the retry sends the
// same capcode.
TEST_P(FailedWrite, RaisesNoCapcodeAndTheNextPressRetriesTheSame) {
    start();
    type_capcode(0, "500");
    ASSERT_TRUE(w().set_checked("optAuto1", true));
    write_mode();
    const PagerImage image = w().image();

    host_.script = [&](ProgrammingDialog& dialog) {
        // Faults are applied only once the dialog is waiting, so just the press meets them.
        board_.set_faults(GetParam().faults);
        ASSERT_TRUE(dialog.cmdWrite_Click());
        EXPECT_EQ(dialog.result(), RunResult::Failed);
        EXPECT_EQ(messages_.texts(), std::vector<std::string>{std::string(GetParam().message)});
        EXPECT_EQ(ctl("txtAddr(0)").text, "0000500");
        EXPECT_EQ(w().image(), image);
        EXPECT_EQ(dialog.find("lblAuto1")->text, " 1st capcode : 0000500");
        EXPECT_TRUE(dialog.waiting());  // both buttons back

        // The board works again: the same capcode goes out, then it is raised.
        board_.set_faults({});
        ASSERT_TRUE(dialog.cmdWrite_Click());
        EXPECT_EQ(dialog.result(), RunResult::Succeeded);
        EXPECT_EQ(pager_capcode(0), 500u);
        EXPECT_EQ(dialog.find("lblAuto1")->text, " 1st capcode : 0000500");
        // The raise after a good write shows without leading zeros: 500 becomes "501".
        EXPECT_EQ(ctl("txtAddr(0)").text, "501");
    };
    ASSERT_TRUE(w().menu("mnuWrite"));
    EXPECT_EQ(image_capcode(0), 501u);
}

// The fault decides the step that fails: no board fails detection, a stop mid-transfer fails the
// write, and a stuck cell fails only the verify.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedWrite,
    ::testing::Values(FailedWriteCase{"NoBoard", {.absent = true}, msg::kBoardNotResponding},
                      FailedWriteCase{
                          "StopsMidTransfer", {.stop_after_bytes = 10}, msg::kWriteError},
                      FailedWriteCase{"CellDoesNotKeep", {.stuck_cell = 0x20}, msg::kVerifyError}),
    [](const auto& p) { return std::string(p.param.name); });

struct RaiseBitsCase {
    const char* name;
    std::uint8_t first_byte;  // byte 8 as the pager receives it
    std::uint8_t raised;      // byte 8 after the raise
};
void PrintTo(const RaiseBitsCase& c, std::ostream* os) {
    *os << c.name;
}

class RaiseBits : public ProgrammingRuns, public ::testing::WithParamInterface<RaiseBitsCase> {};

TEST_P(RaiseBits, KeepTheEnableBitAndClearBits5And6) {
    start();
    ASSERT_TRUE(w().set_checked("optAuto1", true));
    write_mode();
    // Capcode 1234567 (12 D6 87) with bits 5 and 6 of its first byte set behind the box.
    ASSERT_EQ(ctl("txtAddr(0)").text, "1234567");
    // Byte 8 is changed in the state directly, behind the box, so the box still shows 1234567.
    w().state().image[8] = GetParam().first_byte;

    host_.script = [&](ProgrammingDialog& dialog) { ASSERT_TRUE(dialog.cmdWrite_Click()); };
    ASSERT_TRUE(w().menu("mnuWrite"));

    // The pager gets byte 8 exactly as it was; the bits change only in the raise after the write.
    EXPECT_EQ(board_.pager()[8], GetParam().first_byte);
    // The raise clears bits 5 and 6 and keeps bit 7: 0xF2 with 0x60 cleared gives 0x92, and 0x72
    // gives 0x12.
    EXPECT_EQ(w().image()[8], GetParam().raised);
    EXPECT_EQ(w().image()[9], 0xD6);
    // Only the low byte carries the increment, 0x87 becoming 0x88; byte 9 stays 0xD6.
    EXPECT_EQ(w().image()[10], 0x88);
    EXPECT_EQ(ctl("txtAddr(0)").text, "1234568");
}

INSTANTIATE_TEST_SUITE_P(Bytes, RaiseBits,
                         ::testing::Values(RaiseBitsCase{"Enabled", 0xF2, 0x92},
                                           RaiseBitsCase{"Disabled", 0x72, 0x12}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ProgrammingRuns, EmptyCapcodeBoxRaisesTheStoredCapcode) {
    start();
    ASSERT_TRUE(w().set_checked("optAuto1", true));
    ASSERT_TRUE(w().focus("txtAddr(0)"));  // entering the box clears it
    write_mode();                          // leaving it empty stores nothing
    ASSERT_EQ(ctl("txtAddr(0)").text, "");

    host_.script = [&](ProgrammingDialog& dialog) {
        ASSERT_TRUE(dialog.cmdWrite_Click());
        // The label copies the empty box, with nothing after the colon.
        EXPECT_EQ(dialog.find("lblAuto1")->text, " 1st capcode : ");
    };
    ASSERT_TRUE(w().menu("mnuWrite"));

    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kWS});
    // With the box empty, the capcode already stored in the image is written and then raised by
    // one.
    EXPECT_EQ(pager_capcode(0), 1234567u);
    EXPECT_EQ(ctl("txtAddr(0)").text, "1234568");
    EXPECT_EQ(image_capcode(0), 1234568u);
}

// ----- No transfer inside a transfer

TEST_F(ProgrammingRuns, PressesAndCloseDuringAWriteAreRefused) {
    start();
    ASSERT_TRUE(w().set_checked("optAuto1", true));
    write_mode();
    int attempts = 0;
    bool any_accepted = false;
    // Guards against re-entry, since the calls below can pump again and call this hook inside
    // itself.
    bool inside = false;
    // Called on each pump; it acts only while a transfer runs, trying every press, the close box
    // and the main window's Write menu.
    pump_.during = [&] {
        ProgrammingDialog* dialog = host_.current;
        if (inside || dialog == nullptr || !dialog->transfer_running())
            return;
        inside = true;
        ++attempts;
        // Any one accepted call makes any_accepted true, so the single false check covers all of
        // them.
        any_accepted |= dialog->cmdWrite_Click();
        any_accepted |= dialog->cmdExit_Click();
        any_accepted |= dialog->request_close();
        w().menu("mnuWrite");  // the main window is behind the modal dialog
        inside = false;
    };

    host_.script = [&](ProgrammingDialog& dialog) {
        ASSERT_TRUE(dialog.cmdWrite_Click());
        EXPECT_GT(attempts, 0);
        EXPECT_FALSE(any_accepted);
        EXPECT_FALSE(dialog.closed());
        // One write with its verify, so none of the attempts made during the transfer started a
        // transfer of its own.
        EXPECT_EQ(board_.commands(),
                  (Commands{BoardCommand::Write, BoardCommand::Read, BoardCommand::Success}));
        // Waiting again: the close box works.
        EXPECT_TRUE(dialog.request_close());
        EXPECT_TRUE(dialog.closed());
        // After closing, a press is no longer accepted.
        EXPECT_FALSE(dialog.cmdWrite_Click());
    };
    ASSERT_TRUE(w().menu("mnuWrite"));
    // The main window's Write menu pressed during the transfer started no second run.
    EXPECT_EQ(runs_->runs(), 1);
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kWS});
    // The box was raised once, by the single accepted press.
    EXPECT_EQ(ctl("txtAddr(0)").text, "1234568");
}

TEST_F(ProgrammingRuns, CloseBoxIsRefusedWhileAReadRuns) {
    start();
    board_.set_pager(w().image());
    int refused = 0;
    // Counts every close request refused during the read; an accepted one would not be counted.
    pump_.during = [&] {
        if (host_.current != nullptr && host_.current->transfer_running())
            refused += host_.current->request_close() ? 0 : 1;
    };
    ASSERT_TRUE(w().menu("mnuRead"));
    // At least one close request arrived during the read, and the read still succeeded after it
    // was refused.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(runs_->last_result(), RunResult::Succeeded);
    EXPECT_EQ(shown(), (Shown{information(msg::kReadSuccess)}));
}

}  // namespace
}  // namespace pagerprog::test
