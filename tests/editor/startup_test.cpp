/*
 * Checks what a window holds right after Form_Load on the EditorTest fixture: captions, control
 * texts, decoded labels and the raw image bytes, both with and without a default.tbl in the
 * fixture's directory. Most tests call start() and then read controls through ctl() and raw bytes
 * through byte(). Two write the table file first with write_file, and the last builds a MainWindow
 * directly so that it can turn the default-table load off.
 */
#include "editor/fresh_window_image.h"
#include "editor_fixture.h"
#include "image/messages.h"
#include "image/startup_tables.h"

namespace pagerprog::test {
namespace {

// No default.tbl exists here, so the image is startup_image() with the frequency encoded for range
// 3, which is cboDefault index 3.
TEST_F(EditorTest, StartWithoutDefaultTableShowsTheStartupImage) {
    start();
    EXPECT_EQ(w().caption(), "Kestrawnix Veltrano_NB V5.03");
    EXPECT_EQ(ctl("cboDefault").selected, 3);
    EXPECT_EQ(ctl("cboDefault").entries[3], "137-175MHz");
    EXPECT_EQ(ctl("txtFreq").text, "15300000");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ctl("txtAddr(" + std::to_string(i) + ")").text, "1234567") << i;
    EXPECT_TRUE(ctl("chkCtl(10)").checked);
    EXPECT_FALSE(ctl("chkCtl(11)").checked);
    EXPECT_FALSE(ctl("chkCtl(12)").checked);
    EXPECT_FALSE(ctl("chkCtl(13)").checked);
    EXPECT_TRUE(ctl("chkCtl(1)").visible);
    EXPECT_TRUE(ctl("chkCtl(1)").checked);
    // Byte 0x20 and bytes 0x30–0x3D are checked on their own here, so the loop below skips exactly
    // those fifteen offsets.
    EXPECT_EQ(byte(0x20), 0xF1);
    // Range 3 at 5 kHz: the worked example's bytes.
    const std::uint8_t expected[] = {0x01, 0x05, 0x03, 0x00, 0x00, 0x00, 0x00,
                                     0x14, 0x00, 0x66, 0xD0, 0x00, 0x14, 0x00};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(byte(0x30 + i), expected[i]) << "byte 0x" << std::hex << 0x30 + i;
    // Every other byte is the start-up image.
    for (int i = 0; i < kImageSize; ++i) {
        if (i != 0x20 && (i < 0x30 || i > 0x3D)) {
            EXPECT_EQ(byte(i), startup_image()[static_cast<std::size_t>(i)]) << i;
        }
    }
    // Start-up shows no message box and leaves the status line hidden on the default link kind.
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_FALSE(ctl("lblMsg").visible);
    // The table path is set even though nothing was loaded, so dir_/default.tbl is still the file
    // a save would use.
    EXPECT_EQ(w().state().TableFileName, dir_ / "default.tbl");
}

TEST_F(EditorTest, StartupShowsEveryDecodedField) {
    start();
    EXPECT_EQ(ctl("lblMUTL").text, "2");
    EXPECT_EQ(ctl("lblINCD").text, "14");
    EXPECT_EQ(ctl("lblPLLN").text, "66D0");
    EXPECT_EQ(ctl("lblPLLR").text, "1400");
    EXPECT_EQ(ctl("lblCHANNEL").text, "5KHz");
    EXPECT_EQ(ctl("txtPass").text, "7392");
    EXPECT_EQ(ctl("txtLock1").text, "");
    EXPECT_EQ(ctl("txtControl(0)").text, "D0");
    EXPECT_EQ(ctl("txtControl(1)").text, "DD");
    EXPECT_TRUE(ctl("chkPass").checked);
    EXPECT_FALSE(ctl("chkSave").checked);
    EXPECT_EQ(ctl("cboChannel").selected, 0);
    EXPECT_TRUE(ctl("cboChannel").visible);
    EXPECT_EQ(w().state().SpacingChoice, 0);
    // SpacingChoice 0 with a 5.0 step agrees with lblCHANNEL showing 5KHz and cboChannel at index
    // 0.
    EXPECT_FLOAT_EQ(w().state().ChannelStep, 5.0f);
    EXPECT_EQ(w().state().PllMultiplier, 2);
    EXPECT_FALSE(w().state().SuppressClick);
    EXPECT_FALSE(w().state().InputErrorPending);
    EXPECT_TRUE(w().modify_mode());
    EXPECT_EQ(w().active_page(), "picSet1");
    EXPECT_FALSE(ctl("EMoptCode").visible);
    EXPECT_TRUE(ctl("EMoptStatus").visible);
}

TEST_F(EditorTest, StartupRunsTheLinkHooksInOrder) {
    start();
    // Here runs_ counts the hooks: one preparation, and a detection that saw the start-up flag
    // set; the flag is false again once Form_Load returns.
    EXPECT_EQ(runs_.prepared, 1);
    EXPECT_TRUE(runs_.detected_during_startup);
    EXPECT_FALSE(w().state().StartupDetect);
}

TEST_F(EditorTest, UsbBuildCaptionAndStatusLine) {
    // The USB build puts USB in the caption and shows the status line, which starts as "Message:".
    start(LinkKind::Usb);
    EXPECT_EQ(w().caption(), "Kestrawnix USB Veltrano_NB V5.03");
    EXPECT_TRUE(ctl("lblMsg").visible);
    EXPECT_EQ(ctl("lblMsg").text, "Message:");
}

TEST_F(EditorTest, StartWithDefaultTableLoadsIt) {
    PagerImage img = startup_image();
    img[0x08] = 0x80;  // capcode 1: 0000005, enabled
    img[0x09] = 0x00;
    img[0x0A] = 0x05;
    img[0x4A] = 32;
    // The table file is the image's bytes followed by two more bytes; after the load
    // cboAlertLength shows index 3.
    std::vector<std::uint8_t> bytes(img.begin(), img.end());
    bytes.push_back(3);
    bytes.push_back(2);
    write_file(dir_ / "default.tbl", bytes);

    start();
    EXPECT_EQ(ctl("txtAddr(0)").text, "0000005");
    EXPECT_EQ(ctl("cboAlertLength").selected, 3);
    // A loaded table adds its full path in brackets to the caption.
    const std::string tail = " - [" + (dir_ / "default.tbl").string() + "]";
    EXPECT_EQ(w().caption(), "Kestrawnix Veltrano_NB V5.03" + tail);
    // The default table opens without the file dialog, and OpenWithoutDialog is false once loading
    // finishes.
    EXPECT_EQ(dialogs_.calls, 0);
    EXPECT_FALSE(w().state().OpenWithoutDialog);
    EXPECT_TRUE(messages_.shown.empty());
    // The file's image as it was stored, with the 5 kHz words of range 3.
    for (int i = 0; i < kImageSize; ++i)
        EXPECT_EQ(byte(i), img[static_cast<std::size_t>(i)]) << i;
}

TEST_F(EditorTest, AFreshWindowImageIsWhatAStartedWindowHolds) {
    start();
    EXPECT_EQ(fresh_window_image(), w().image());
    EXPECT_NE(fresh_window_image(), startup_image());  // the frequency is encoded in it
}

// A default.tbl with a changed byte exists, but open_default_table = false leaves it unread: the
// image is fresh, the caption has no file suffix, and no message is shown.
TEST_F(EditorTest, AWindowThatOpensNoDefaultTableStartsFresh) {
    PagerImage img = startup_image();
    img[0x08] = 0x80;
    std::vector<std::uint8_t> bytes(img.begin(), img.end());
    bytes.push_back(3);
    bytes.push_back(2);
    write_file(dir_ / "default.tbl", bytes);

    MainWindowSetup setup;
    setup.app_dir = dir_;
    setup.open_default_table = false;
    // Built directly, without start(), so no programming runs are attached to this window.
    MainWindow window(setup, messages_, pump_, dialogs_);
    window.Form_Load();
    EXPECT_EQ(window.image(), fresh_window_image());
    EXPECT_EQ(window.caption(), "Kestrawnix Veltrano_NB V5.03");
    EXPECT_EQ(window.state().TableFileName, dir_ / "default.tbl");  // still the Save target
    EXPECT_TRUE(messages_.shown.empty());
}

}  // namespace
}  // namespace pagerprog::test
