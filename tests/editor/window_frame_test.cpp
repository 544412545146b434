/*
 * Exercises the main window's frame rather than its encoders: the edit lock of write mode, the
 * two-page tab strip, which inputs lie hidden behind another control, the Pager menu commands, the
 * link status line, the About box, exit, and what an observer hears. Each test starts the
 * EditorTest window and drives it through click, select, focus, type_text and menu. It then checks
 * either the control states, or that a refused event, one returning false, left the image and
 * focus as they were. The Pager command and About cases are parameterised over menu names and link
 * kinds.
 */
#include <set>

#include "editor_fixture.h"
#include "image/messages.h"

namespace pagerprog::test {
namespace {

// ----- Edit lock

TEST_F(EditorTest, WriteModeLocksTheEditingControlsButCombo1) {
    // Write mode disables each control whose name starts with txt, opt, cbo or chk; Combo1 starts
    // with "Com" and so stays enabled, while Timer1 is off in either mode.
    start();
    ASSERT_TRUE(w().click("WriteOpt"));
    EXPECT_TRUE(ctl("WriteOpt").checked);
    EXPECT_FALSE(ctl("ModifyOpt").checked);
    EXPECT_FALSE(w().modify_mode());

    for (const Control& c : w().controls()) {
        // substr(0, 3) on a name shorter than three characters returns the whole name rather than
        // throwing.
        const std::string prefix = c.name.substr(0, 3);
        const bool locked =
            prefix == "txt" || prefix == "opt" || prefix == "cbo" || prefix == "chk";
        EXPECT_EQ(c.enabled, !locked && c.name != "Timer1") << c.name;
    }
    EXPECT_TRUE(ctl("Combo1").enabled);
    EXPECT_FALSE(ctl("cboChannel").enabled);
    EXPECT_FALSE(ctl("cboDefault").enabled);
    EXPECT_FALSE(ctl("optAuto1").enabled);
    // A locked control takes no input.
    EXPECT_FALSE(w().select("cboDefault", 0));
    EXPECT_FALSE(w().type_text("txtFreq", "1"));
    // The refused select leaves range 3 selected.
    EXPECT_EQ(ctl("cboDefault").selected, 3);

    // Back in modify mode, every control except Timer1 is enabled again.
    ASSERT_TRUE(w().click("ModifyOpt"));
    for (const Control& c : w().controls())
        EXPECT_EQ(c.enabled, c.name != "Timer1") << c.name;
}

// ----- Tab strip

TEST_F(EditorTest, TabsSwitchThePagesAndComeBack) {
    start();
    // Clicking a tab moves the focus from txtAddr(0) to picTabBack and swaps which tab button is
    // visible.
    w().focus("txtAddr(0)");
    ASSERT_TRUE(w().click("EMoptStatus"));
    EXPECT_EQ(w().active_page(), "picSet2");
    EXPECT_TRUE(ctl("EMoptCode").visible);
    EXPECT_FALSE(ctl("EMoptStatus").visible);
    EXPECT_EQ(w().focused(), "picTabBack");
    EXPECT_FALSE(w().click("EMoptStatus"));  // the active tab's button is hidden

    ASSERT_TRUE(w().click("EMoptCode"));
    EXPECT_EQ(w().active_page(), "picSet1");
    EXPECT_FALSE(ctl("EMoptCode").visible);
    EXPECT_TRUE(ctl("EMoptStatus").visible);
}

// ----- What lies behind another control

bool takes_input(ControlKind kind) {
    // Text boxes, lists, check boxes, option buttons and push buttons count as inputs; any other
    // kind is left out of the sets below.
    return kind == ControlKind::TextBox || kind == ControlKind::List ||
           kind == ControlKind::CheckBox || kind == ControlKind::OptionButton ||
           kind == ControlKind::Button;
}

// The inputs behind another control: the back page's and the other range's channel list.
std::set<std::string> inputs_behind(const MainWindow& window) {
    // Collects, sorted and without repeats, every input that the window reports as lying behind
    // something.
    std::set<std::string> names;
    for (const Control& c : window.controls()) {
        if (takes_input(c.kind) && window.lies_behind(c.name))
            names.insert(c.name);
    }
    return names;
}

std::set<std::string> inputs_on(const MainWindow& window, const std::string& page) {
    // Collects every input that tab_page places on the given page, whether or not it is in front.
    std::set<std::string> names;
    for (const Control& c : window.controls()) {
        if (takes_input(c.kind) && window.tab_page(c.name) == page)
            names.insert(c.name);
    }
    return names;
}

TEST_F(EditorTest, OnlyTheFrontPageAndTheRangesChannelListAreInFront) {
    // At start-up picSet1 is in front, so every picSet2 input is hidden; each later step changes
    // the range or the tab and rebuilds the expected set.
    start();
    std::set<std::string> expected = inputs_on(w(), "picSet2");
    EXPECT_TRUE(expected.count("txtLock1"));
    EXPECT_TRUE(expected.count("chkCtl(1)"));
    expected.insert("Combo1");  // 137-175MHz: its own list lies on top
    EXPECT_EQ(inputs_behind(w()), expected);
    EXPECT_EQ(w().covered_control("txtLock1"), "picSet2");
    EXPECT_EQ(w().covered_control("Combo1"), "Combo1");

    ASSERT_TRUE(w().select("cboDefault", 4));  // GP: Combo1 comes forward
    expected.erase("Combo1");
    // cboChannel now counts as hidden, covered by picChannel.
    expected.insert("cboChannel");
    EXPECT_EQ(inputs_behind(w()), expected);
    EXPECT_EQ(w().covered_control("cboChannel"), "picChannel");

    ASSERT_TRUE(w().click("EMoptStatus"));
    expected = inputs_on(w(), "picSet1");
    EXPECT_TRUE(expected.count("txtFreq"));
    EXPECT_EQ(inputs_behind(w()), expected);  // cboChannel is on the back page as well

    ASSERT_TRUE(w().click("EMoptCode"));
    ASSERT_TRUE(w().select("cboDefault", 0));  // both channel lists hidden
    EXPECT_EQ(inputs_behind(w()), inputs_on(w(), "picSet2"));
}

TEST_F(EditorTest, Combo1BehindTheRange3ListTakesNoEvent) {
    start();
    const PagerImage before = w().image();
    const int multiplier = w().state().PllMultiplier;
    EXPECT_FALSE(w().focus("Combo1"));
    EXPECT_FALSE(w().select("Combo1", 0));
    // The edit lock leaves Combo1 enabled; it is still out of reach.
    ASSERT_TRUE(w().click("WriteOpt"));
    EXPECT_FALSE(w().select("Combo1", 0));
    EXPECT_FALSE(w().focus("Combo1"));
    // Nothing reached Combo1: the image, the multiplier and the PLL R label are unchanged, and the
    // focus stays where the WriteOpt click left it.
    EXPECT_EQ(w().image(), before);
    EXPECT_EQ(w().state().PllMultiplier, multiplier);
    EXPECT_EQ(ctl("lblPLLR").text, "1400");
    EXPECT_EQ(w().focused(), "WriteOpt");
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(EditorTest, Range4ChannelListBehindCombo1TakesNoEvent) {
    start();
    ASSERT_TRUE(w().select("cboDefault", 4));
    const PagerImage before = w().image();
    EXPECT_FALSE(w().focus("cboChannel"));
    EXPECT_FALSE(w().select("cboChannel", 0));  // "5KHz"
    EXPECT_EQ(w().image(), before);
    // The refused focus leaves the focus on cboDefault, where the range selection put it.
    EXPECT_EQ(w().focused(), "cboDefault");
    // The list in front acts as before.
    ASSERT_TRUE(w().select("Combo1", 1));
    // Combo1 writes its selection into byte 0x37 of the image.
    EXPECT_EQ(byte(0x37), 0x10);
}

TEST_F(EditorTest, BackPageTakesNoInput) {
    start();
    // With picSet1 in front, each kind of event aimed at picSet2 returns false and changes neither
    // the image, the text nor the focus.
    ASSERT_TRUE(w().focus("picTabBack"));
    const PagerImage before = w().image();
    EXPECT_FALSE(w().type_text("txtLock1", "12"));
    EXPECT_FALSE(w().key_press("txtLock1", '1'));
    EXPECT_FALSE(w().set_text("txtLock1", "12"));
    EXPECT_FALSE(w().set_checked("chkCtl(0)", false));
    EXPECT_FALSE(w().click("chkPass"));
    EXPECT_FALSE(w().select("cboCtl(4)", 1));
    EXPECT_FALSE(w().focus("txtControl(0)"));
    EXPECT_EQ(w().image(), before);
    EXPECT_EQ(ctl("txtLock1").text, "");
    EXPECT_EQ(w().focused(), "picTabBack");

    // Its tab brings it forward; then the first page is the one out of reach.
    ASSERT_TRUE(w().click("EMoptStatus"));
    ASSERT_TRUE(w().type_text("txtLock1", "12"));
    w().focus("picTabBack");
    // Leaving the box stores the two typed digits as the two hex digits of byte 0x18.
    EXPECT_EQ(byte(0x18), 0x12);
    EXPECT_FALSE(w().type_text("txtAddr(0)", "5"));
    EXPECT_FALSE(w().select("cboDefault", 0));
    EXPECT_EQ(ctl("txtAddr(0)").text, "1234567");
    EXPECT_TRUE(messages_.shown.empty());
}

// ----- Pager commands

struct PagerCase {
    // The menu name to click and the command it must set.
    const char* menu;
    PagerCommand command;
};

class PagerCommands : public EditorTest, public ::testing::WithParamInterface<PagerCase> {};

// Each menu moves the focus to picTabBack, lets window events run at least once, sets
// state().PagerCommand and passes exactly that one command to the runs.
TEST_P(PagerCommands, MoveTheFocusSetTheCommandAndRun) {
    start();
    w().focus("txtLogo");
    const int pumps = pump_.count;
    ASSERT_TRUE(w().menu(GetParam().menu));
    EXPECT_EQ(w().focused(), "picTabBack");
    EXPECT_GT(pump_.count, pumps);
    EXPECT_EQ(w().state().PagerCommand, GetParam().command);
    EXPECT_EQ(runs_.commands, std::vector<PagerCommand>{GetParam().command});
}

// 20000000 is rejected: one message, no command sent, and InputErrorPending false again
// afterwards.
TEST_P(PagerCommands, RejectedFrequencyStopsTheRunOnce) {
    start();
    w().type_text("txtFreq", "20000000");
    w().menu(GetParam().menu);
    EXPECT_TRUE(runs_.commands.empty());
    EXPECT_FALSE(w().state().InputErrorPending);
    EXPECT_EQ(messages_.shown.size(), 1u);
    // Corrected: the next command goes ahead.
    w().type_text("txtFreq", "15300000");
    w().menu(GetParam().menu);
    EXPECT_EQ(runs_.commands.size(), 1u);
}

// The name generator turns each case into a test name ending in its menu, such as mnuRead.
INSTANTIATE_TEST_SUITE_P(Menus, PagerCommands,
                         ::testing::Values(PagerCase{"mnuRead", PagerCommand::Read},
                                           PagerCase{"mnuWrite", PagerCommand::Write},
                                           PagerCase{"mnuVerify", PagerCommand::Verify}),
                         [](const auto& param_info) { return std::string(param_info.param.menu); });

TEST_F(EditorTest, LinkStatusColoursTheStatusLineAndGatesThePagerMenu) {
    // On USB, Timer1 stays off until polling is turned on. A lost link sets the disconnect text in
    // colour 255 and disables mnuPager, so mnuWrite is refused and no command reaches the runs; a
    // restored link undoes all three.
    start(LinkKind::Usb);
    EXPECT_FALSE(ctl("Timer1").enabled);
    w().set_polling(true);
    EXPECT_TRUE(ctl("Timer1").enabled);
    w().set_link_status(false);
    EXPECT_EQ(ctl("lblMsg").text, "  The Programmed Board Disconnect !");
    EXPECT_EQ(ctl("lblMsg").fore_color, 255u);
    EXPECT_FALSE(ctl("mnuPager").enabled);
    EXPECT_FALSE(w().menu("mnuWrite"));
    EXPECT_TRUE(runs_.commands.empty());

    w().set_link_status(true);
    EXPECT_EQ(ctl("lblMsg").text, "  The Programmed Board Connect !");
    EXPECT_EQ(ctl("lblMsg").fore_color, 0u);
    EXPECT_TRUE(w().menu("mnuWrite"));
    EXPECT_EQ(runs_.commands.size(), 1u);
}

// ----- About box and exit

struct AboutCase {
    LinkKind kind;
    const char* title;
};

class About : public EditorTest, public ::testing::WithParamInterface<AboutCase> {};

TEST_P(About, ShowsTitleVersionAndSpacingLine) {
    // The About box reports through host_: one showing, a title that depends on the link kind, the
    // version line and the spacing line. The focus then returns to picTabBack.
    start(GetParam().kind);
    w().select("cboDefault", 1);  // the spacing line names the first entry whatever is selected
    w().focus("txtPass");
    ASSERT_TRUE(w().menu("mnuAbout"));
    EXPECT_EQ(w().focused(), "picTabBack");
    EXPECT_EQ(host_.abouts, 1);
    EXPECT_EQ(host_.title, GetParam().title);
    EXPECT_EQ(host_.version, "Version 5.03(2008.12.12)");
    EXPECT_EQ(host_.spacing, "929-932MHz : Channel Spacing = 5KHz");
    EXPECT_EQ(w().about_box(), nullptr);  // unloaded once closed
}

INSTANTIATE_TEST_SUITE_P(
    Links, About,
    ::testing::Values(AboutCase{LinkKind::Lpt, "Veltrano_NB  Pager Programmer"},
                      AboutCase{LinkKind::Usb, "Veltrano_NB (USB) Pager Programmer"}));

TEST_F(EditorTest, ExitEndsTheProgramWithoutAsking) {
    // mnuExit ends the program at once even though txtLogo was edited: no question is asked and no
    // default.tbl is written. Afterwards every handler refuses, and ends stays at one.
    start();
    w().type_text("txtLogo", "9");
    ASSERT_TRUE(w().menu("mnuExit"));
    EXPECT_TRUE(w().ended());
    EXPECT_EQ(host_.ends, 1);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_FALSE(fs::exists(dir_ / "default.tbl"));
    // No handler runs after the end.
    EXPECT_FALSE(w().select("cboDefault", 0));
    EXPECT_FALSE(w().menu("mnuSave"));
    EXPECT_EQ(host_.ends, 1);
}

// ----- What a view hears

class RecordingObserver final : public ModelObserver {
  public:
    // A set, so a control that changes several times counts once.
    void control_changed(const std::string& name) override { changed.insert(name); }
    // A vector, so repeated focus moves are kept in order.
    void focus_changed(const std::string& name) override { focus.push_back(name); }
    std::set<std::string> changed;
    std::vector<std::string> focus;
};

TEST_F(EditorTest, ObserverHearsChangedControlsAndFocusMoves) {
    // Typing 13000000 focuses txtFreq; the value is out of range, so focusing picTabBack is
    // refused and the focus returns to txtFreq, which gives two entries.
    start();
    RecordingObserver observer;
    w().set_observer(&observer);
    w().type_text("txtFreq", "13000000");  // out of range: the focus comes back
    w().focus("picTabBack");
    EXPECT_EQ(observer.focus, (std::vector<std::string>{"txtFreq", "txtFreq"}));
    EXPECT_TRUE(observer.changed.count("txtFreq"));
    observer.changed.clear();
    // Switching to range 0 reports the frequency box, the PLL label and the channel list, but not
    // the capcode boxes.
    w().select("cboDefault", 0);
    EXPECT_TRUE(observer.changed.count("txtFreq"));
    EXPECT_TRUE(observer.changed.count("lblPLLN"));
    EXPECT_TRUE(observer.changed.count("cboChannel"));  // hidden
    EXPECT_FALSE(observer.changed.count("txtAddr(0)"));
    w().set_observer(nullptr);
}

TEST_F(EditorTest, RefusedEventsChangeNothing) {
    // Each call is refused for its own reason: index 5 or -1 outside the list, an unknown name, a
    // label, a frame, unchecking an option button directly, a key on an unfocused box, and a menu
    // call on a text box.
    start();
    const PagerImage before = w().image();
    EXPECT_FALSE(w().select("cboDefault", 5));
    EXPECT_FALSE(w().select("cboDefault", -1));
    EXPECT_FALSE(w().select("nothing", 0));
    EXPECT_FALSE(w().set_text("lblPLLN", "x"));
    EXPECT_FALSE(w().focus("FrameCapcode"));
    EXPECT_FALSE(w().set_checked("ModifyOpt", false));
    EXPECT_FALSE(w().key_up("txtLogo"));  // not focused: the key went elsewhere
    EXPECT_FALSE(w().menu("txtFreq"));
    EXPECT_EQ(w().image(), before);
    EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace pagerprog::test
