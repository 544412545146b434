/*
 * Exercises the window's Open, Save and Save As menus on real files in the test folder, with
 * scripted answers for dialogs and message boxes. A saved table is the image followed by two
 * bytes, 78 bytes in all. Open restores the image, then sets the range, multiplier, frequency and
 * step lists from the image alone. Other cases cover the caption's file suffix, asking again for a
 * missing file, the overwrite question, and the warnings shown when a read or write fails.
 */
#include "editor_fixture.h"
#include "image/messages.h"
#include "image/startup_tables.h"

namespace pagerprog::test {
namespace {

// The window caption right after start-up, before any table name is added.
const std::string kStartCaption = "Kestrawnix Veltrano_NB V5.03";

// The two parts of the overwrite question, joined by CR LF as the message box shows them.
std::string overwrite_question() {
    return std::string(msg::kOverwrite1) + "\r\n" + std::string(msg::kOverwrite2);
}

// ----- Opening a crafted file: the range follows the image, not offset 76

struct LoadCase {
    const char* name;
    // Written over bytes 0x30 to 0x3D; the first seven are the digits the frequency box shows.
    std::vector<std::uint8_t> bytes_30_3d;
    std::uint8_t byte_03;
    // The two bytes after the image. In every row the range they hold differs from the expected
    // one, so a match would show they had been used.
    std::uint8_t offset76;
    std::uint8_t offset77;
    // Entry cboDefault must show after the load.
    int range;
    int multiplier;
    const char* freq_text;
    const char* spacing_list;  // list that shows the loaded step ("" none)
    int spacing_entry;
};

class LoadTable : public EditorTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTable, ShowsTheRangeAndFrequencyOfTheImage) {
    const LoadCase& c = GetParam();
    start();
    // Built from the start-up image, so only the bytes under test differ from a normal table.
    PagerImage img = startup_image();
    for (std::size_t i = 0; i < c.bytes_30_3d.size(); ++i)
        img[0x30 + i] = c.bytes_30_3d[i];
    img[0x03] = c.byte_03;
    std::vector<std::uint8_t> file(img.begin(), img.end());
    file.push_back(c.offset76);
    file.push_back(c.offset77);
    write_file(dir_ / "crafted.tbl", file);
    dialogs_.opens.push_back(dir_ / "crafted.tbl");

    ASSERT_TRUE(w().menu("mnuOpen"));

    EXPECT_EQ(w().image(), img);
    EXPECT_EQ(ctl("cboDefault").selected, c.range);
    EXPECT_EQ(w().state().PllMultiplier, c.multiplier);
    EXPECT_EQ(ctl("txtFreq").text, c.freq_text);
    // An empty list name means neither step list may be visible.
    if (*c.spacing_list) {
        EXPECT_TRUE(ctl(c.spacing_list).visible);
        EXPECT_EQ(ctl(c.spacing_list).selected, c.spacing_entry);
    } else {
        EXPECT_FALSE(ctl("cboChannel").visible);
        EXPECT_FALSE(ctl("Combo1").visible);
    }
    EXPECT_FALSE(w().state().SuppressClick);
    EXPECT_FALSE(w().state().LoadingTable);
    EXPECT_TRUE(messages_.shown.empty());
}

// In the first three rows the byte at 0x30 alone picks the range (4 gives 1, 9 gives 0, 1 gives
// 3). The box then shows the seven digits followed by a 0, so 9,3,1,0,1,2,5 becomes 93101250. In
// the last row, byte 0x03 set to 1 gives range 4 despite the leading 9, and the multiplier stays
// at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadTable,
    ::testing::Values(LoadCase{"Range1WhileOffsetSays3",
                               {4, 5, 4, 0, 0, 0, 0, 0x08, 0x00, 0x87, 0x30, 0x00, 0x0C, 0x00},
                               0,
                               3,
                               2,
                               1,
                               3,
                               "45400000",
                               "",
                               0},
                      LoadCase{"Range0WhileOffsetSays4",
                               {9, 3, 1, 0, 1, 2, 5, 0x08, 0x01, 0x1C, 0x41, 0x00, 0x14, 0x00},
                               0,
                               4,
                               1,
                               0,
                               5,
                               "93101250",
                               "",
                               0},
                      LoadCase{"Range3At6k25",
                               {1, 5, 3, 0, 1, 2, 5, 0x10, 0x00, 0x52, 0x42, 0x00, 0x10, 0x00},
                               0,
                               0,
                               5,
                               3,
                               2,
                               "15301250",
                               "cboChannel",
                               1},
                      LoadCase{"GpMarkerWinsOverTheDigit",
                               {9, 5, 3, 0, 0, 0, 0, 0x10, 0x14, 0x90, 0x00, 0x17, 0xA3, 0x08},
                               0x01,
                               0,
                               5,
                               4,
                               2,  // the GP range leaves the multiplier as it was
                               "15300000",
                               "Combo1",
                               1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A leading 3 matches no range, so cboDefault stays on entry 3 and the multiplier at 2. The other
// boxes are still refreshed, as call code 0x05 showing up as 05 proves.
TEST_F(EditorTest, UnknownLeadingDigitKeepsTheRangeButRefreshes) {
    start();
    PagerImage img = startup_image();
    img[0x30] = 3;
    img[0x26] = 0x05;
    write_file(dir_ / "odd.tbl", std::vector<std::uint8_t>(img.begin(), img.end()));
    dialogs_.opens.push_back(dir_ / "odd.tbl");
    w().menu("mnuOpen");
    EXPECT_EQ(ctl("cboDefault").selected, 3);
    EXPECT_EQ(w().state().PllMultiplier, 2);
    EXPECT_EQ(ctl("txtControl(0)").text, "05");
}

// A 40-byte file overwrites bytes 0 to 39 only. The zeros there show capcode 0 as 0000000 and
// leave chkCtl(10) unticked.
TEST_F(EditorTest, ShortFileChangesOnlyTheBytesItHolds) {
    start();
    const PagerImage before = w().image();
    write_file(dir_ / "short.tbl", std::vector<std::uint8_t>(40, 0x00));
    dialogs_.opens.push_back(dir_ / "short.tbl");
    w().menu("mnuOpen");
    for (int i = 0; i < kImageSize; ++i)
        EXPECT_EQ(byte(i), i < 40 ? 0 : before[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(ctl("txtAddr(0)").text, "0000000");
    EXPECT_FALSE(ctl("chkCtl(10)").checked);
}

// Loading shows unusual stored values without replacing them with what a click would store.
TEST_F(EditorTest, RefreshNeverRewritesAStoredValue) {
    start();
    // Make the boxes show something else first, so the refresh changes their state.
    show_page_of("chkPass");
    w().set_checked("chkPass", false);
    w().select("cboAlertLength", 0);
    PagerImage img = startup_image();
    img[0x1C] = 1;  // shown ticked; a tick stores 14
    img[0x4A] = 0;  // shown as "8 sec"; picking it stores 8
    write_file(dir_ / "odd.tbl", std::vector<std::uint8_t>(img.begin(), img.end()));
    dialogs_.opens.push_back(dir_ / "odd.tbl");
    w().menu("mnuOpen");
    EXPECT_TRUE(ctl("chkPass").checked);
    EXPECT_EQ(ctl("cboAlertLength").selected, 1);
    EXPECT_EQ(byte(0x1C), 1);
    EXPECT_EQ(byte(0x4A), 0);
    // A person's own clicks still store.
    w().click("chkPass");
    w().click("chkPass");
    EXPECT_EQ(byte(0x1C), 14);
}

// ----- Save, Save As and the caption

TEST_F(EditorTest, SaveAsThenOpenGivesTheSameImageAndRange) {
    // Save As writes the image plus the range entry at offset 76. Reopening the file after
    // changing the range and capcode 1 brings both back.
    start();
    w().select("cboDefault", 1);
    w().type_text("txtAddr(1)", "777");
    w().select("cboBaud", 2);
    const PagerImage saved = w().image();
    dialogs_.saves.push_back(dir_ / "a.tbl");
    ASSERT_TRUE(w().menu("mnuSA"));
    const auto raw = read_file(dir_ / "a.tbl");
    ASSERT_EQ(raw.size(), 78u);
    EXPECT_EQ(raw[76], 1);
    EXPECT_EQ(raw[77], 3);

    w().select("cboDefault", 0);
    w().type_text("txtAddr(1)", "5");
    dialogs_.opens.push_back(dir_ / "a.tbl");
    w().menu("mnuOpen");
    EXPECT_EQ(w().image(), saved);
    EXPECT_EQ(ctl("cboDefault").selected, 1);
    EXPECT_EQ(ctl("txtAddr(1)").text, "0000777");
    // The open dialog starts in the program folder with the table filter.
    EXPECT_EQ(dialogs_.last_dir, dir_);
    EXPECT_EQ(dialogs_.last_filter, "Table files (*.tbl)|*.tbl");
}

// Save with no file chosen yet writes default.tbl in the program folder without a dialog or
// message, and the caption gains the path in brackets.
TEST_F(EditorTest, SaveRightAfterStartWritesDefaultTableAndTheNextStartLoadsIt) {
    start();
    w().type_text("txtLogo", "42");
    ASSERT_TRUE(w().menu("mnuSave"));
    EXPECT_EQ(dialogs_.calls, 0);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(read_file(dir_ / "default.tbl").size(), 78u);
    EXPECT_EQ(w().caption(), kStartCaption + " - [" + (dir_ / "default.tbl").string() + "]");
    const PagerImage saved = w().image();

    // A second start in the same folder reads default.tbl back, logo included.
    start();  // the next start
    EXPECT_EQ(w().image(), saved);
    EXPECT_EQ(ctl("txtLogo").text, "42");
}

// A second open replaces the bracketed path rather than adding another, so the caption is the
// start-up text plus the latest path only.
TEST_F(EditorTest, TwoOpensLeaveOnePairOfBrackets) {
    start();
    write_file(dir_ / "one.tbl",
               std::vector<std::uint8_t>(startup_image().begin(), startup_image().end()));
    write_file(dir_ / "two.tbl",
               std::vector<std::uint8_t>(startup_image().begin(), startup_image().end()));
    dialogs_.opens = {dir_ / "one.tbl", dir_ / "two.tbl"};
    w().menu("mnuOpen");
    w().menu("mnuOpen");
    EXPECT_EQ(w().caption(), kStartCaption + " - [" + (dir_ / "two.tbl").string() + "]");
    EXPECT_EQ(w().state().TableFileName, dir_ / "two.tbl");
}

// Each missing name gets a warning and another dialog, so the existing third file means three
// dialogs and two warnings. Its 10 zero bytes clear byte 0x08.
TEST_F(EditorTest, OpenAsksAgainUntilAnExistingFileIsChosen) {
    start();
    write_file(dir_ / "real.tbl", std::vector<std::uint8_t>(10, 0));
    dialogs_.opens = {dir_ / "missing.tbl", dir_ / "gone.tbl", dir_ / "real.tbl"};
    w().menu("mnuOpen");
    ASSERT_EQ(messages_.shown.size(), 2u);
    EXPECT_EQ(messages_.shown[0].text, "This file is not exit!");
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages_.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(dialogs_.calls, 3);
    EXPECT_EQ(byte(0x08), 0);
    EXPECT_EQ(w().state().TableFileName, dir_ / "real.tbl");
}

// With both queues empty, each dialog cancels. No file is written, the folder stays empty and the
// window stays as start-up left it.
TEST_F(EditorTest, CancelledDialogsChangeNothing) {
    start();
    const PagerImage before = w().image();
    w().menu("mnuOpen");
    w().menu("mnuSA");
    EXPECT_EQ(dialogs_.calls, 2);
    EXPECT_EQ(w().image(), before);
    EXPECT_EQ(w().caption(), kStartCaption);
    EXPECT_EQ(w().state().TableFileName, dir_ / "default.tbl");
    EXPECT_TRUE(ctl("cboChannel").visible);
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_TRUE(fs::is_empty(dir_));
}

struct OverwriteCase {
    const char* name;
    // Answers for the message boxes, used in order.
    std::vector<MessageAnswer> answers;
    bool first_overwritten;
    bool second_written;
};

class Overwrite : public EditorTest, public ::testing::WithParamInterface<OverwriteCase> {};

// Yes writes 78 bytes over old.tbl and the second queued name is never asked for. No leads to
// another Save As dialog, which takes new.tbl and leaves old.tbl at its 3 bytes.
TEST_P(Overwrite, AsksBeforeReplacingAFile) {
    const OverwriteCase& c = GetParam();
    start();
    write_file(dir_ / "old.tbl", {1, 2, 3});
    dialogs_.saves = {dir_ / "old.tbl", dir_ / "new.tbl"};
    messages_.answers.assign(c.answers.begin(), c.answers.end());
    w().menu("mnuSA");
    ASSERT_GE(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text, overwrite_question());
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(messages_.shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(read_file(dir_ / "old.tbl").size(), c.first_overwritten ? 78u : 3u);
    EXPECT_EQ(fs::exists(dir_ / "new.tbl"), c.second_written);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Overwrite,
    ::testing::Values(OverwriteCase{"Yes", {MessageAnswer::Yes}, true, false},
                      OverwriteCase{"NoThenAnotherName", {MessageAnswer::No}, false, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The folder in the path doesn't exist, so the write fails. The warning must start with the path
// and a colon and carry some reason after them.
TEST_F(EditorTest, FailedSaveTellsTheUserAndChangesNothing) {
    start();
    const fs::path target = dir_ / "no-such-folder" / "x.tbl";
    dialogs_.saves.push_back(target);
    w().menu("mnuSA");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages_.shown[0].text.rfind("Could not save " + target.string() + ": ", 0), 0u)
        << messages_.shown[0].text;
    EXPECT_GT(messages_.shown[0].text.size(), ("Could not save " + target.string() + ": ").size());
    EXPECT_EQ(w().caption(), kStartCaption);
    EXPECT_EQ(w().state().TableFileName, dir_ / "default.tbl");
}

// A folder named folder.tbl exists, so the existence check passes but reading fails. The window
// keeps its image, file name and caption.
TEST_F(EditorTest, FailedOpenTellsTheUserAndLeavesTheWindowAsItWas) {
    start();
    fs::create_directories(dir_ / "folder.tbl");
    const PagerImage before = w().image();
    dialogs_.opens.push_back(dir_ / "folder.tbl");
    w().menu("mnuOpen");
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_EQ(messages_.shown[0].text.rfind("Could not open " + (dir_ / "folder.tbl").string(), 0),
              0u);
    EXPECT_EQ(w().image(), before);
    EXPECT_EQ(w().state().TableFileName, dir_ / "default.tbl");
    EXPECT_TRUE(ctl("cboChannel").visible);
    EXPECT_EQ(w().caption(), kStartCaption);
}

}  // namespace
}  // namespace pagerprog::test
