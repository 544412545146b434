/*
 * Checks how the main window lays itself out. After start-up, each control's tag ends in a layout
 * record of the form ",#left#top#width#height#font#". parse_layout_record reads that record back,
 * and Form_Resize scales it from design to window size. The design table kMainWindowControls is
 * checked for unique names, containment and overlap. caption_with_file and the texts and list
 * entries a person sees are checked too.
 */
#include <map>

#include "editor/form_resize.h"
#include "editor/layout_record.h"
#include "editor/main_window_controls.h"
#include "editor/window_caption.h"
#include "editor_fixture.h"
#include "image/field_tag.h"

namespace pagerprog::test {
namespace {

// ----- Layout records after start-up

struct RecordCase {
    // Control name as used by ctl().
    const char* control;
    const char* tag;
};

class LayoutRecordTag : public EditorTest, public ::testing::WithParamInterface<RecordCase> {};

// Array members such as chkCtl(0) keep their field-tag prefix before the record. Controls without
// position or font, such as menu items and the timer, get only ",#".
TEST_P(LayoutRecordTag, IsAppendedToTheTag) {
    start();
    EXPECT_EQ(ctl(GetParam().control).tag, GetParam().tag);
}

INSTANTIATE_TEST_SUITE_P(Controls, LayoutRecordTag,
                         ::testing::Values(RecordCase{"chkCtl(0)",
                                                      "&H20,7,1,chk,#300#252#3012#252#9#"},
                                           RecordCase{"lblMsg", ",#270#6270#8955#255#8.25#"},
                                           RecordCase{"picTabBack", ",#-12#0#9528#6648#9#"},
                                           RecordCase{"mnuOpen", ",#"},  // no position, no font
                                           RecordCase{"Timer1", ",#"}));

// Only chkCtl and cboCtl members must still parse as field tags with the record appended.
// rfind(prefix, 0) == 0 is a starts-with test, and 18 such controls must bind.
TEST_F(EditorTest, TaggedControlsStillBindAfterTheRecordIsAppended) {
    start();
    int bound = 0;
    for (const Control& c : w().controls()) {
        const auto tag = parse_field_tag(c.tag);
        const bool array = c.name.rfind("chkCtl(", 0) == 0 || c.name.rfind("cboCtl(", 0) == 0;
        EXPECT_EQ(tag.has_value(), array) << c.name;
        if (tag)
            ++bound;
    }
    EXPECT_EQ(bound, 18);
}

// Writes a record for left 10, top -20, width 300, height 40 and font 8.25, then reads it back
// unchanged; negative values survive.
TEST(LayoutRecord, ParsesWhatItWrites) {
    const auto r =
        parse_layout_record("&H21,3,1,cbo" + layout_record_text(Geometry{10, -20, 300, 40}, 8.25));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->left, 10);
    EXPECT_EQ(r->top, -20);
    EXPECT_EQ(r->width, 300);
    EXPECT_EQ(r->height, 40);
    EXPECT_DOUBLE_EQ(r->font_size, 8.25);
    // A field without a closing "#" counts 0; no "#" at all is no record.
    const auto cut = parse_layout_record(",#5#6#7");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->left, 5);
    EXPECT_EQ(cut->width, 0);
    EXPECT_FALSE(parse_layout_record("&H20,7,1,chk"));
}

// ----- Resize

TEST(FormResize, HalfWidthHalvesLeftsWidthsAndFontsButKeepsTopsAndHeights) {
    // Width goes from 9510 to 4755 while the height stays 6690. Lefts, widths and fonts should
    // halve, and tops and heights stay as designed.
    const ScaleFactors s = scale_factors(9510.0 / 2, 6690, 9510, 6690);
    for (const ControlDesign& design_entry : kMainWindowControls) {
        if (!design_entry.has_geometry)
            continue;
        const LayoutRecord design{static_cast<double>(design_entry.design.left),
                                  static_cast<double>(design_entry.design.top),
                                  static_cast<double>(design_entry.design.width),
                                  static_cast<double>(design_entry.design.height),
                                  design_entry.font_size};
        const ResizedGeometry g = Form_Resize(design_entry.name, design, s);
        EXPECT_DOUBLE_EQ(g.left, design.left / 2) << design_entry.name;
        EXPECT_DOUBLE_EQ(g.width, design.width / 2) << design_entry.name;
        EXPECT_DOUBLE_EQ(g.top, design.top) << design_entry.name;
        EXPECT_DOUBLE_EQ(g.font_size, design.font_size / 2) << design_entry.name;
        const std::string_view prefix = design_entry.name.substr(0, 3);
        // Drop-down lists get no height, so their optional stays empty.
        if (prefix == "cbo" || prefix == "Com") {
            EXPECT_FALSE(g.height) << design_entry.name;
        } else {
            // Every other control has a height, equal to its design height at this height ratio of
            // 1.
            ASSERT_TRUE(g.height) << design_entry.name;
            EXPECT_DOUBLE_EQ(*g.height, design.height) << design_entry.name;
        }
    }
}

// The result of the first resize to 100 by 100 is dropped. The second call must still give the
// exact design numbers, so each resize starts from the design record.
TEST(FormResize, BackToTheDesignSizeGivesTheDesignLayout) {
    const LayoutRecord design{300, 252, 3012, 252, 9};
    Form_Resize("chkCtl(0)", design, scale_factors(100, 100, 9510, 6690));
    const ResizedGeometry g =
        Form_Resize("chkCtl(0)", design, scale_factors(9510, 6690, 9510, 6690));
    EXPECT_EQ(g.left, 300);
    EXPECT_EQ(g.top, 252);
    EXPECT_EQ(g.width, 3012);
    EXPECT_EQ(*g.height, 252);
    EXPECT_EQ(g.font_size, 9);
}

// ----- The layout table is tidy

TEST(MainWindowLayout, ControlsFitTheirContainersAndDoNotOverlap) {
    // Each name may appear once in the table, or the lookup of containers below would be
    // ambiguous.
    std::map<std::string_view, const ControlDesign*> by_name;
    for (const ControlDesign& design_entry : kMainWindowControls)
        EXPECT_TRUE(by_name.emplace(design_entry.name, &design_entry).second)
            << "twice: " << design_entry.name;

    // Controls that share a place on purpose: a tab's label under its button, the two
    // pages, the two channel lists.
    const std::set<std::pair<std::string_view, std::string_view>> stacked{{"Label3", "EMoptCode"},
                                                                          {"Label4", "EMoptStatus"},
                                                                          {"picSet1", "picSet2"},
                                                                          {"picChannel", "Combo1"}};

    for (const ControlDesign& a : kMainWindowControls) {
        // Controls on Form1 itself, and controls without geometry, are not checked for
        // containment.
        if (!a.has_geometry || a.container == "Form1")
            continue;
        const auto holder = by_name.find(a.container);
        ASSERT_NE(holder, by_name.end()) << a.name << " in " << a.container;
        const Geometry& h = holder->second->design;
        // Positions are relative to the container, so a control must start at 0 or more and end
        // within the container's width and height.
        EXPECT_GE(a.design.left, 0) << a.name;
        EXPECT_GE(a.design.top, 0) << a.name;
        EXPECT_LE(a.design.left + a.design.width, h.width) << a.name;
        EXPECT_LE(a.design.top + a.design.height, h.height) << a.name;

        for (const ControlDesign& b : kMainWindowControls) {
            // Comparing addresses within the one array checks each pair once. Listed stacked pairs
            // are skipped in either order.
            if (&a >= &b || !b.has_geometry || b.container != a.container ||
                stacked.count({a.name, b.name}) || stacked.count({b.name, a.name}))
                continue;
            // Two boxes are apart when one lies wholly to one side of or above the other. Shared
            // edges count as apart because of the <=.
            const bool apart = a.design.left + a.design.width <= b.design.left ||
                               b.design.left + b.design.width <= a.design.left ||
                               a.design.top + a.design.height <= b.design.top ||
                               b.design.top + b.design.height <= a.design.top;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

// ----- Caption

struct CaptionCase {
    const char* caption;
    const char* file;
    const char* result;
};

class Caption : public ::testing::TestWithParam<CaptionCase> {};

// An existing " - [...]" suffix is replaced, not added to, even when the old file name holds
// brackets itself.
TEST_P(Caption, NamesTheFileInOnePairOfBrackets) {
    EXPECT_EQ(caption_with_file(GetParam().caption, GetParam().file), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Caption,
    ::testing::Values(CaptionCase{"Kestrawnix Veltrano_NB V5.03", "C:\\a.tbl",
                                  "Kestrawnix Veltrano_NB V5.03 - [C:\\a.tbl]"},
                      CaptionCase{"Kestrawnix Veltrano_NB V5.03 - [C:\\a.tbl]", "/b/c.tbl",
                                  "Kestrawnix Veltrano_NB V5.03 - [/b/c.tbl]"},
                      CaptionCase{"T - [x[1].tbl]", "y.tbl", "T - [y.tbl]"}));

}  // namespace
}  // namespace pagerprog::test

namespace pagerprog::test {
namespace {

// ----- Texts a person reads, odd spellings and trailing blanks included

struct TextCase {
    const char* control;
    const char* text;
    const char* tool_tip;
};

class ControlTexts : public EditorTest, public ::testing::WithParamInterface<TextCase> {};

// Texts and tool tips are compared exactly as the window shows them.
TEST_P(ControlTexts, AreTheProgramsOwn) {
    start();
    EXPECT_EQ(ctl(GetParam().control).text, GetParam().text);
    EXPECT_EQ(ctl(GetParam().control).tool_tip, GetParam().tool_tip);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlTexts,
    ::testing::Values(
        TextCase{"FrameOthers", "Otehrs", ""},
        TextCase{"chkCtl(3)", "Lock Enable ", "Pager extension function enable"},
        TextCase{"lblCtlCaption(7)", "Character Set Of Pager ", ""},
        TextCase{"chkPass", "Password Modification Enable ", ""},
        TextCase{"optAuto2", "2rd Capcode Auto Increase",
                 "2nd capcode always increments by one after writed"},
        TextCase{"lblCtlCaption(1)", "Low Battery Alter Time",
                 "The pager emits an alert when it enters a low-battery contion for the selected "
                 "time"},
        TextCase{"txtAddr(2)", "1234567",
                 "Please input 3rd Capcode( 7 Dec digits between 8 and 2097151 )"},
        TextCase{"mnuSave", "Save ", ""}, TextCase{"ModifyOpt", "Modify Mode", ""}));

// List entries are checked in their stored order, including the leading blank of " 512 bps". The
// box limits are 8 characters for the frequency, 12 for the logo and 2 for txtControl(1).
TEST_F(EditorTest, ListsCarryTheirEntriesInOrder) {
    start();
    EXPECT_EQ(ctl("cboBaud").entries,
              (std::vector<std::string>{"2400 bps", " 512 bps", "1200 bps"}));
    EXPECT_EQ(ctl("cboCtl(7)").entries, (std::vector<std::string>{"Standard", "OEC(china)"}));
    EXPECT_EQ(ctl("cboDefault").entries.back(), "130-180MHz-GP(RoHS)");
    EXPECT_EQ(ctl("Combo1").entries, (std::vector<std::string>{"5KHz", "6.25KHz", "Auto"}));
    EXPECT_EQ(ctl("txtFreq").max_length, 8);
    EXPECT_EQ(ctl("txtLogo").max_length, 12);
    EXPECT_EQ(ctl("txtControl(1)").max_length, 2);
}

}  // namespace
}  // namespace pagerprog::test
