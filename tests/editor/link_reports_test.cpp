// What the windows show of the programmer link's reports: the main window turns the
// connection into its status line and "Pager" menu and the polling into Timer1; the
// programming dialog, while it is open, turns the progress into PB1 and the activity
// into Label1's text, and passes the rest on to the main window.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "editor/programming_dialog.h"
#include "editor/programming_dialog_design.h"
#include "editor/window_link_observer.h"
#include "editor_fixture.h"
#include "link/programmer_link.h"

namespace pagerprog::test {
namespace {

// A link whose reports the test makes, to whichever observer it has.
class ReportingLink final : public ProgrammerLink {
  public:
    using ProgrammerLink::report;

    bool detect_programmer() override { return true; }
    void WriteSeqential(const PagerImage&) override {}
    void ReadSquential() override {}
    std::span<const std::uint8_t> bytes_read() const override { return {}; }
    void verify(const PagerImage&) override {}
    void idle() override {}
    bool TransferError() const override { return false; }
    void set_TransferError(bool) override {}
};

class LinkReports : public EditorTest {
  protected:
    // The USB program's window, with its observer on the link.
    void start_usb() {
        start(LinkKind::Usb);
        observer_ = std::make_unique<WindowLinkObserver>(w());
        link_.set_observer(observer_.get());
    }

    ReportingLink link_;
    std::unique_ptr<WindowLinkObserver> observer_;
};

struct ConnectionCase {
    bool connected;
    const char* caption;
    std::uint32_t fore_color;  // 0xBBGGRR
};

const ConnectionCase kConnectionCases[] = {
    {false, "  The Programmed Board Disconnect !", 255},
    {true, "  The Programmed Board Connect !", 0},
    {false, "  The Programmed Board Disconnect !", 255},
};

TEST_F(LinkReports, TheConnectionShowsInTheStatusLineAndThePagerMenu) {
    start_usb();
    EXPECT_EQ(ctl("lblMsg").text, "Message:");  // nothing reported yet
    for (const ConnectionCase& c : kConnectionCases) {
        SCOPED_TRACE(c.connected ? "connected" : "not connected");
        link_.report().connection(c.connected);
        EXPECT_EQ(ctl("lblMsg").text, c.caption);
        EXPECT_EQ(ctl("lblMsg").fore_color, c.fore_color);
        EXPECT_EQ(ctl("mnuPager").enabled, c.connected);
        EXPECT_EQ(w().menu("mnuRead"), c.connected);
    }
}

TEST_F(LinkReports, ThePollingRunsTimer1) {
    start_usb();
    EXPECT_FALSE(ctl("Timer1").enabled);  // disabled at start
    link_.report().polling(true);
    EXPECT_TRUE(ctl("Timer1").enabled);
    link_.report().polling(false);
    EXPECT_FALSE(ctl("Timer1").enabled);
}

TEST_F(LinkReports, TheDialogShowsTheProgressAndTheActivity) {
    start_usb();
    ProgrammingDialog dialog(PagerCommand::Write, link_, w(), messages_);
    ASSERT_EQ(link_.observer(), &dialog);

    link_.report().progress_shown(true);
    link_.report().progress_maximum(75);
    link_.report().progress_position(0);
    link_.report().progress_direction(TransferDirection::ToPager);
    EXPECT_TRUE(dialog.find("PB1")->visible);
    EXPECT_EQ(dialog.pb1().maximum, 75);
    EXPECT_EQ(dialog.pb1().position, 0);
    EXPECT_EQ(dialog.pb1().colour, (BarColour{true, 0}));  // the system highlight colour
    link_.report().progress_position(77);                  // a write ends past the maximum
    EXPECT_EQ(dialog.pb1().position, 77);

    link_.report().progress_direction(TransferDirection::FromPager);
    EXPECT_EQ(dialog.pb1().colour, (BarColour{false, 0x800080}));  // RGB(128, 0, 128)
    link_.report().progress_shown(false);
    EXPECT_FALSE(dialog.find("PB1")->visible);

    struct ActivityCase {
        LinkActivity activity;
        const char* label1;
    };
    const ActivityCase activities[] = {
        {LinkActivity::Writing, "Writing Now......."},
        {LinkActivity::Verifying, "Verifying Now....."},
        {LinkActivity::None, ""},
        {LinkActivity::Reading, "Reading Now......."},
    };
    for (const ActivityCase& c : activities) {
        link_.report().activity(c.activity);
        EXPECT_EQ(dialog.find("Label1")->text, c.label1);
    }
}

TEST_F(LinkReports, WhileTheDialogIsOpenTheMainWindowStillHearsTheConnection) {
    start_usb();
    {
        ProgrammingDialog dialog(PagerCommand::Read, link_, w(), messages_);
        link_.report().polling(true);
        link_.report().connection(false);  // a transfer lost the board
        EXPECT_EQ(ctl("lblMsg").text, "  The Programmed Board Disconnect !");
        EXPECT_FALSE(ctl("mnuPager").enabled);
        EXPECT_TRUE(ctl("Timer1").enabled);
        EXPECT_EQ(dialog.find("Label1")->text, "");
    }
    // The dialog has gone: the main window's observer is the link's again.
    EXPECT_EQ(link_.observer(), observer_.get());
    link_.report().progress_shown(true);  // heard by nobody who shows it
    link_.report().connection(true);
    EXPECT_EQ(ctl("lblMsg").text, "  The Programmed Board Connect !");
    EXPECT_TRUE(ctl("mnuPager").enabled);
}

TEST_F(LinkReports, ADialogOnALinkWithoutObserverKeepsTheMainWindowAsItIs) {
    start(LinkKind::Usb);
    {
        ProgrammingDialog dialog(PagerCommand::Read, link_, w(), messages_);
        link_.report().connection(false);
        link_.report().polling(true);
        link_.report().activity(LinkActivity::Reading);
        EXPECT_EQ(dialog.find("Label1")->text, "Reading Now.......");
    }
    EXPECT_EQ(link_.observer(), nullptr);
    EXPECT_EQ(ctl("lblMsg").text, "Message:");
    EXPECT_TRUE(ctl("mnuPager").enabled);
    EXPECT_FALSE(ctl("Timer1").enabled);
}

}  // namespace
}  // namespace pagerprog::test
