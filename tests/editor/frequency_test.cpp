/*
 * Checks how the editor's frequency controls fill the pager image. There are five cases each for
 * range selection in cboDefault, typing into txtFreq and leaving it, and the two channel-spacing
 * lists (cboChannel and Combo1). After each action the tests read the visible boxes and labels,
 * the window state (PllMultiplier, ChannelStep, SpacingChoice, InputErrorPending) and single bytes
 * of the image. A rejected entry sets InputErrorPending. The next Save or Open then stops and
 * clears that flag, so the order of type, leave, then menu matters.
 */
#include "editor_fixture.h"
#include "image/messages.h"

namespace pagerprog::test {
namespace {

// ----- Selecting a range

struct RangeCase {
    // Index of the entry picked in cboDefault, 0 to 4 in the cases below.
    int position;
    const char* freq_text;
    // Expected PllMultiplier after the pick.
    int multiplier;
    // Expected ChannelStep, compared with EXPECT_FLOAT_EQ.
    float step;
    // Whether cboChannel is shown; only positions 3 and 4 show it and Combo1.
    bool channel_visible;
    bool combo1_visible;
    // Fourteen expected values, compared in order from 0x30 upward for as many entries as the
    // vector holds.
    std::vector<std::uint8_t> bytes_30_3d;  // 0x30..0x3D
    // Expected byte 0x03, which is 0 in every case except position 4.
    int byte_03;
};

// Runs the same test body once for each RangeCase given to INSTANTIATE_TEST_SUITE_P.
class RangeSelection : public EditorTest, public ::testing::WithParamInterface<RangeCase> {};

// Snapshots the image before the pick so untouched bytes can be compared afterwards.
TEST_P(RangeSelection, EncodesTheRangeFrequencyAndKeepsTheRest) {
    const RangeCase& c = GetParam();
    start();
    PagerImage before = w().image();
    ASSERT_TRUE(w().select("cboDefault", c.position));

    EXPECT_EQ(ctl("txtFreq").text, c.freq_text);
    EXPECT_EQ(w().state().PllMultiplier, c.multiplier);
    EXPECT_FLOAT_EQ(w().state().ChannelStep, c.step);
    EXPECT_EQ(ctl("cboChannel").visible, c.channel_visible);
    EXPECT_EQ(ctl("Combo1").visible, c.combo1_visible);
    for (std::size_t i = 0; i < c.bytes_30_3d.size(); ++i)
        EXPECT_EQ(byte(0x30 + static_cast<int>(i)), c.bytes_30_3d[i]) << "byte 0x3" << i;
    EXPECT_EQ(byte(0x03), c.byte_03);
    // Capcodes, options, logo and codes keep their values.
    for (int i = 0x04; i < 0x30; ++i) {
        // Byte 0x20 is left out because its 0x40 bit is the one the spacing lists set and clear in
        // the tests further down.
        if (i != 0x20) {
            EXPECT_EQ(byte(i), before[static_cast<std::size_t>(i)]) << i;
        }
    }
    // The first capcode box keeps the value it had after start-up.
    EXPECT_EQ(ctl("txtAddr(0)").text, "1234567");
    // A valid range pick shows no message box.
    EXPECT_TRUE(messages_.shown.empty());
}

// Position 3 is the start-up range. Position 4 has the same text but a different multiplier, step
// and byte block, because it takes its step from Combo1.
INSTANTIATE_TEST_SUITE_P(
    EachRange, RangeSelection,
    ::testing::Values(RangeCase{0,
                                "93101250",
                                5,
                                12.5f,
                                false,
                                false,
                                {9, 3, 1, 0, 1, 2, 5, 0x08, 0x01, 0x1C, 0x41, 0x00, 0x14, 0x00},
                                0},
                      RangeCase{1,
                                "45400000",
                                3,
                                12.5f,
                                false,
                                false,
                                {4, 5, 4, 0, 0, 0, 0, 0x08, 0x00, 0x87, 0x30, 0x00, 0x0C, 0x00},
                                0},
                      RangeCase{2,
                                "28501250",
                                3,
                                12.5f,
                                false,
                                false,
                                {2, 8, 5, 0, 1, 2, 5, 0x08, 0x00, 0x52, 0x61, 0x00, 0x0C, 0x00},
                                0},
                      RangeCase{3,
                                "15300000",
                                2,
                                5.0f,
                                true,
                                true,
                                {1, 5, 3, 0, 0, 0, 0, 0x14, 0x00, 0x66, 0xD0, 0x00, 0x14, 0x00},
                                0},
                      // Combo1 holds "5KHz" from the start-up: a 2.5 kHz synthesizer step.
                      RangeCase{4,
                                "15300000",
                                1,
                                2.5f,
                                true,
                                true,
                                {1, 5, 3, 0, 0, 0, 0, 0x28, 0x33, 0x68, 0x00, 0x17, 0x17, 0x88},
                                0x04}));

// Picking range 4 raises Combo1 above picChannel, and picking range 3 raises picChannel again. The
// two share a place on the form, so only the one in front is usable.
TEST_F(EditorTest, RangeListBringsItsChannelListForward) {
    start();
    w().select("cboDefault", 4);
    EXPECT_GT(ctl("Combo1").z_order, ctl("picChannel").z_order);
    w().select("cboDefault", 3);
    EXPECT_GT(ctl("picChannel").z_order, ctl("Combo1").z_order);
}

// ----- Typing a frequency and leaving the box

struct FrequencyCase {
    // Used as the gtest case name through the lambda at the end of the instantiation.
    const char* name;
    // cboDefault index selected before typing. 3 needs no selection because start() leaves that
    // range chosen.
    int range;
    const char* typed;
    // Exact message texts expected, in order; empty means no message box.
    std::vector<std::string> messages;
    const char* shown_after;  // box text once the entry has been handled
    bool rejected;            // focus sent back, InputErrorPending set
    const char* incd;         // lblINCD after an accepted entry ("" = unchanged)
};

// Parameterized over FrequencyCase; each case types into txtFreq and then moves focus away.
class FrequencyEntry : public EditorTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(FrequencyEntry, ValidatesAndEncodesOnLeavingTheBox) {
    const FrequencyCase& c = GetParam();
    start();
    // Range 3 is skipped because start-up already selects it, as the "LeftEmpty" case shows with
    // its restored text 15300000.
    if (c.range != 3)
        w().select("cboDefault", c.range);
    const PagerImage before = w().image();
    // Kept so that cases with an empty incd can check that lblINCD did not change.
    const std::string incd_before = ctl("lblINCD").text;

    ASSERT_TRUE(w().type_text("txtFreq", c.typed));
    // Moving focus to picTabBack fires txtFreq's LostFocus, which validates and encodes the entry.
    w().focus("picTabBack");

    EXPECT_EQ(messages_.texts(), c.messages);
    for (const auto& m : messages_.shown)
        EXPECT_EQ(m.icon, MessageIcon::Warning);
    EXPECT_EQ(ctl("txtFreq").text, c.shown_after);
    EXPECT_EQ(w().state().InputErrorPending, c.rejected);
    // A rejected entry pulls focus back into the box; an accepted one lets it reach picTabBack.
    EXPECT_EQ(w().focused(), c.rejected ? "txtFreq" : "picTabBack");
    if (c.rejected) {
        // A rejected entry must not touch a single byte of the image.
        EXPECT_EQ(w().image(), before);
    }
    EXPECT_EQ(ctl("lblINCD").text, *c.incd ? std::string(c.incd) : incd_before);
}

// Must match the shown text character for character, including its unusual spacing.
const std::string kRange3Error = "Frequency setting error(13700000 < = Frequency < =17500000 )";

// The bounds are inclusive: 13700000 and 17500000 pass, one below or above fails. An empty box or
// a letter restores 15300000 without setting the error flag; only the letter shows a message.
// Range 1 takes 12.5, 10 and 6.25 kHz steps, and each gives its own lblINCD text.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrequencyEntry,
    ::testing::Values(
        FrequencyCase{"LowestOfRange3", 3, "13700000", {}, "13700000", false, "14"},
        FrequencyCase{"HighestOfRange3", 3, "17500000", {}, "17500000", false, "14"},
        FrequencyCase{"BelowRange3", 3, "13699999", {kRange3Error}, "", true, ""},
        FrequencyCase{"AboveRange3", 3, "17500001", {kRange3Error}, "", true, ""},
        FrequencyCase{"OffThe5kGrid", 3, "15300250", {"Channel Spacing Error!"}, "", true, ""},
        FrequencyCase{"LeftEmpty", 3, "", {}, "15300000", false, ""},
        FrequencyCase{
            "Letter", 3, "x", {"Please insert a decimal numeric!"}, "15300000", false, ""},
        FrequencyCase{"Range1At12k5", 1, "45400000", {}, "45400000", false, "8"},
        FrequencyCase{"Range1At10k", 1, "45401000", {}, "45401000", false, "A"},
        FrequencyCase{"Range1At6k25", 1, "45400625", {}, "45400625", false, "10"},
        FrequencyCase{"Range1OffGrid", 1, "45400100", {"Channel Spacing Error!"}, "", true, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Entering and leaving the box without typing restores the old text and lets focus move on.
TEST_F(EditorTest, LeavingTheFrequencyBoxUntouchedKeepsTheImage) {
    start();
    const PagerImage before = w().image();
    w().focus("txtFreq");
    EXPECT_EQ(ctl("txtFreq").text, "");  // got-focus clears the box
    w().focus("txtAddr(0)");
    EXPECT_EQ(w().image(), before);
    EXPECT_EQ(ctl("txtFreq").text, "15300000");
    EXPECT_EQ(w().focused(), "txtAddr(0)");
}

// A trailing carriage return acts like leaving the box: it validates and moves focus to
// picTabBack.
TEST_F(EditorTest, EnterInTheFrequencyBoxValidatesAndMovesOn) {
    start();
    w().type_text("txtFreq", "15301000\r");
    // 153.01 MHz: F = 131,610,000 Hz lies on the 5 kHz grid.
    EXPECT_EQ(w().focused(), "picTabBack");
    EXPECT_EQ(ctl("txtFreq").text, "15301000");
    // Byte 0x34 was 0 for 15300000 in range 3's row of the range table and becomes 1 for this
    // entry.
    EXPECT_EQ(byte(0x34), 1);
}

// Leaving after an out-of-range entry fails: focus() returns false and the box is emptied.
TEST_F(EditorTest, RejectedFrequencyKeepsTheFocusAndClearsTheBox) {
    start();
    w().type_text("txtFreq", "99999999");
    // The requested move to txtAddr(0) is refused because the entry is rejected.
    EXPECT_FALSE(w().focus("txtAddr(0)"));
    EXPECT_EQ(w().focused(), "txtFreq");
    EXPECT_EQ(ctl("txtFreq").text, "");
    EXPECT_TRUE(w().state().InputErrorPending);
    // A key in the box clears the flag.
    w().key_press("txtFreq", '1');
    EXPECT_FALSE(w().state().InputErrorPending);
}

// The pending error stops one Save and is cleared by it. The second Save goes through, as the file
// check at the end shows.
TEST_F(EditorTest, RejectedFrequencyStopsTheNextSaveOnly) {
    start();
    w().type_text("txtFreq", "13699999");
    ASSERT_TRUE(w().menu("mnuSave"));
    // No table file is written while the entry is in error.
    EXPECT_FALSE(fs::exists(dir_ / "default.tbl"));
    EXPECT_FALSE(w().state().InputErrorPending);
    EXPECT_EQ(w().focused(), "txtFreq");
    EXPECT_EQ(messages_.texts(), std::vector<std::string>{kRange3Error});
    // The box is empty now; the next Save validates nothing and writes.
    w().menu("mnuSave");
    EXPECT_TRUE(fs::exists(dir_ / "default.tbl"));
}

// Open checks the pending flag before it asks for a file, so no dialog is opened.
TEST_F(EditorTest, RejectedFrequencyStopsTheNextOpenBeforeAnyDialog) {
    start();
    w().type_text("txtFreq", "13699999");
    // The mouse moving over the page background also runs the frequency validation, which the
    // ASSERT on the flag depends on.
    w().picTabBack_MouseMove();
    ASSERT_TRUE(w().state().InputErrorPending);
    w().menu("mnuOpen");
    EXPECT_EQ(dialogs_.calls, 0);
    EXPECT_FALSE(w().state().InputErrorPending);
}

// ----- The channel-spacing lists

TEST_F(EditorTest, AutoSpacingClearsFrequencyModificationAndAcceptsFinerSteps) {
    // Index 2 of cboChannel is the automatic spacing. It clears bit 0x40 of byte 0x20 and hides
    // the frequency-modification check box chkCtl(1).
    start();
    ASSERT_TRUE(w().select("cboChannel", 2));
    EXPECT_EQ(w().state().SpacingChoice, 2);
    EXPECT_EQ(byte(0x20) & 0x40, 0);
    EXPECT_FALSE(ctl("chkCtl(1)").visible);

    // 15300250 is off the 5 kHz grid but is accepted here, and the spacing label reports 2.5KHz.
    // 15301000 then reports 10KHz.
    w().type_text("txtFreq", "15300250");
    w().focus("picTabBack");
    EXPECT_TRUE(messages_.shown.empty());
    EXPECT_EQ(ctl("lblCHANNEL").text, "2.5KHz");
    w().type_text("txtFreq", "15301000");
    w().focus("picTabBack");
    EXPECT_EQ(ctl("lblCHANNEL").text, "10KHz");

    // Returning to index 0 sets the bit again, shows and checks chkCtl(1), resets the box to
    // 15300000 and reports 5KHz.
    ASSERT_TRUE(w().select("cboChannel", 0));
    EXPECT_EQ(byte(0x20) & 0x40, 0x40);
    EXPECT_TRUE(ctl("chkCtl(1)").visible);
    EXPECT_TRUE(ctl("chkCtl(1)").checked);
    EXPECT_EQ(ctl("txtFreq").text, "15300000");
    EXPECT_EQ(ctl("lblCHANNEL").text, "5KHz");
}

// In range 4, Combo1 sets the step. 6.25KHz writes bytes 0x37, 0x3C, 0x3D and 0x03, and Auto
// clears bit 0x40 and hides chkCtl(1).
TEST_F(EditorTest, GpChannelListChoosesTheStep) {
    start();
    w().select("cboDefault", 4);
    ASSERT_TRUE(w().select("Combo1", 1));  // "6.25KHz"
    EXPECT_EQ(ctl("lblCHANNEL").text, "6.25KHz");
    EXPECT_EQ(byte(0x37), 0x10);
    EXPECT_EQ(byte(0x3C), 0xA3);
    EXPECT_EQ(byte(0x3D), 0x08);
    EXPECT_EQ(byte(0x03), 0x01);
    ASSERT_TRUE(w().select("Combo1", 2));  // "Auto"
    EXPECT_EQ(ctl("lblCHANNEL").text, "12.5KHz");
    EXPECT_EQ(byte(0x20) & 0x40, 0);
    EXPECT_FALSE(ctl("chkCtl(1)").visible);
    EXPECT_EQ(ctl("lblPLLN").text, "A4800");
}

// The frequency-modification check box mirrors bit 0x40 of byte 0x20 as set by Combo1, and
// unchecking it clears only that bit.
TEST_F(EditorTest, FrequencyModificationBoxFollowsTheGpList) {
    start();
    ASSERT_TRUE(w().select("cboDefault", 4));
    ASSERT_TRUE(w().select("Combo1", 2));  // "Auto" clears the bit
    EXPECT_EQ(byte(0x20) & 0x40, 0);
    EXPECT_FALSE(ctl("chkCtl(1)").checked);
    ASSERT_TRUE(w().select("Combo1", 1));  // "6.25KHz" sets it
    const PagerImage picked = w().image();
    EXPECT_EQ(byte(0x20) & 0x40, 0x40);
    EXPECT_TRUE(ctl("chkCtl(1)").visible);
    EXPECT_TRUE(ctl("chkCtl(1)").checked);

    // The box now says what the pager gets; clearing it clears the bit.
    show_page_of("chkCtl(1)");
    EXPECT_EQ(w().image(), picked);
    ASSERT_TRUE(w().set_checked("chkCtl(1)", false));
    EXPECT_EQ(byte(0x20) & 0x40, 0);
    PagerImage expected = picked;
    // 0xBF masks out only bit 0x40, so every other byte and bit is expected unchanged.
    expected[0x20] &= 0xBF;
    EXPECT_EQ(w().image(), expected);
}

}  // namespace
}  // namespace pagerprog::test
