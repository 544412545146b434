// The programming runs over the USB-serial link and its simulated board: the start-up
// detection is told it runs at start-up, and a Verify that finds no board says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "codecs/capcode.h"
#include "image/messages.h"
#include "link/simulated_usb_board.h"
#include "link/usb_link.h"
#include "programming_fixture.h"

namespace pagerprog::test {
namespace {

// Same wiring as ProgrammingRunTest but over UsbLink; this start() keeps the start-up messages so
// tests can check what detection said.
class UsbProgrammingRuns : public ::testing::Test {
  protected:
    MainWindow& start() {
        MainWindowSetup setup;
        setup.link_kind = LinkKind::Usb;
        setup.app_dir = fs::temp_directory_path() / "pagerprog-runs-test-no-such-dir";
        window_ = std::make_unique<MainWindow>(setup, messages_, pump_, dialogs_);
        runs_ = std::make_unique<LinkProgrammingRuns>(link_, *window_, messages_, host_);
        window_->set_programming_runs(runs_.get());
        window_->Form_Load();
        return *window_;
    }
    MainWindow& w() { return *window_; }

    FakeClock clock_{0, 10'000};
    // The board advances the fake clock by the nanoseconds it asks for, so simulated delays take
    // no real time.
    SimulatedUsbBoard board_{clock_, [this](std::int64_t ns) { clock_.advance_ns(ns); }};
    RecordingMessages messages_;
    ScriptedPump pump_;
    FakeFileDialogs dialogs_;
    // board_ fills both of the link's first two parameters.
    UsbLink link_{board_, board_, clock_, messages_, pump_};
    TestDialogHost host_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<LinkProgrammingRuns> runs_;
};

const std::string kUsbNotResponding(msg::kUsbBoardNotResponding);

TEST_F(UsbProgrammingRuns, StartUpDetectionFindsTheBoard) {
    start();
    EXPECT_TRUE(messages_.shown.empty());
    // Detection stores the board's port in the link; a missing board leaves -1, as the next test
    // checks.
    EXPECT_EQ(link_.UsbPort(), board_.port());
    EXPECT_TRUE(runs_->programmer_found());
    EXPECT_FALSE(link_.StartupDetect());
}

TEST_F(UsbProgrammingRuns, StartUpDetectionReportsAMissingBoard) {
    board_.unplug();
    start();
    // The discovery speaks only when it knows it runs at start-up.
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kUsbNotResponding});
    EXPECT_EQ(link_.UsbPort(), -1);
    EXPECT_FALSE(link_.StartupDetect());
}

// Detection succeeded at start-up; unplugging afterwards makes Verify fail with exactly one
// Warning message.
TEST_F(UsbProgrammingRuns, VerifyWithoutABoardSaysSoOnce) {
    start();
    board_.unplug();
    ASSERT_TRUE(w().menu("mnuVerify"));
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, kUsbNotResponding);
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(runs_->last_result(), RunResult::Failed);
}

TEST_F(UsbProgrammingRuns, ReadThenWriteMoveTheImage) {
    start();
    PagerImage pager = w().image();
    pager[0x30] = 2;  // a 278-286 MHz pager
    // Capcode 999 appears in txtAddr(0) padded to seven digits, as 0000999.
    ASSERT_TRUE(store_capcode(pager, 0, 999));
    board_.set_pager(pager);

    ASSERT_TRUE(w().menu("mnuRead"));
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{std::string(msg::kReadSuccess)});
    EXPECT_EQ(w().image(), pager);
    // The range position follows byte 0x30 of the read image.
    EXPECT_EQ(w().range_position(), 2);
    EXPECT_EQ(w().find("txtAddr(0)")->text, "0000999");

    messages_.shown.clear();
    // An empty board image means the last comparison shows that Write sent the whole window image.
    board_.set_pager(PagerImage{});
    // Write runs in write mode, which the WriteOpt click selects.
    ASSERT_TRUE(w().click("WriteOpt"));
    ASSERT_TRUE(w().menu("mnuWrite"));
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{std::string(msg::kWriteSuccess)});
    EXPECT_EQ(board_.pager(), pager);
}

}  // namespace
}  // namespace pagerprog::test
