// The main window and its controls in their design state: the window "Form1", then its
// controls in the window's control order with name, kind, container, caption, design
// position (twips, within the container), font size, field descriptor, tool-tip, longest
// text, list entries and menu shortcut. The model builds its controls from these rows and
// the GUI lays its widgets out from the resulting layout records. The handlers the
// controls' events run are listed in main_window_handlers.h.
//
// The frames, pages, tabs, mode options and the status line stand where the window's
// design puts them. Inside the frames the controls sit on a grid of rows: labels 255
// high and 30 below the row's top, text boxes 285 and lists 315 high at the row's top.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "codecs/option_lists.h"
#include "codecs/synthesizer.h"
#include "editor/control.h"
#include "image/startup_tables.h"

namespace pagerprog {

// One row of the design table, holding one control's design-time properties. Rows are constexpr
// and use designated initializers, so each row names only the fields that differ from the defaults
// below. A row holds string_views and a span rather than owned data. Everything they point to must
// therefore outlive the table. Here that is string literals, the constexpr arrays in
// main_window_entries and the tables from the included headers.
struct ControlDesign {
    // Members of a control array carry their index in parentheses, e.g. "txtAddr(0)" or
    // "chkCtl(10)". The indices of an array need not run together in the table: chkCtl rows carry
    // 0 to 5 in the Manual Write and Others frames and 10 to 13 in the capcode frame.
    std::string_view name{};
    // The default is Label, yet every row in this table still writes its kind out.
    ControlKind kind = ControlKind::Label;
    // Names another row, or "Form1" for the window. In this table every container's row comes
    // before the rows it holds. The deepest chain is Form1, picTabBack, picSet1, FrameFrequency,
    // FrameChannel, picChannel, cboChannel. Menu items use their parent menu as the container.
    std::string_view container{};
    // The caption exactly as written, trailing spaces included (e.g. "Save ", "Lock Enable ").
    // Boxes, lists, pictures and value labels such as lblCHANNEL, lblPLLR and lblINCD leave it
    // empty.
    std::string_view text{};
    // Rows that set this to false leave design at its zero default.
    bool has_geometry = true;  // false: menus and the timer
    // Twips relative to the container, in the order left, top, width, height. For example,
    // cboDefault at {1950, 270, 2100, 315} sits 270 down in FrameFrequency and is one list height
    // tall. Values may fall outside the container: picTabBack starts at left -12 and is wider than
    // Form1. Several rows share one rectangle: Label3 with EMoptCode, Label4 with EMoptStatus,
    // picSet1 with picSet2, and picChannel with Combo1.
    Geometry design{};
    // Only lblMsg departs from the default, at 8.25. The form, the timer and the menus use 0.
    double font_size = 9;    // 0: the control has no font
    // The descriptor is kept as an opaque string here. Every row that has one is a chkCtl or
    // cboCtl member, and its last part, "chk" or "cbo", matches the row's kind. chkPass and
    // chkSave are check boxes without a descriptor.
    std::string_view tag{};  // field descriptor, or empty
    // Shown verbatim as the hover text; empty means no tool-tip.
    std::string_view tool_tip{};
    // Only text boxes set this. Each value fits what its box accepts: 7 for the capcodes, which
    // reach 2097151 (seven digits), 12 for the logo, 4 for the password and the lock code, 2 for
    // the call codes, and 8 for the frequency.
    int max_length = 0;
    // An empty span means no entries. Every list row points at a static array, from
    // main_window_entries or an included table, so the span stays valid for the program's life.
    std::span<const std::string_view> entries{};
    // Only menu items set this, and only the leaf items that carry a shortcut. The top-level menus
    // and mnuDash leave it empty.
    std::string_view shortcut{};
    // EMoptCode is the only hidden row. It shares Label3's rectangle, while EMoptStatus stays
    // visible over Label4's.
    bool visible = true;
    // Timer1 is the only control that starts disabled.
    bool enabled = true;
    // Only ModifyOpt starts checked. It and WriteOpt are the two option buttons in picTabBack, so
    // Modify Mode is the starting choice.
    bool checked = false;
    // Rows that share a rectangle differ here: picSet1, picChannel and the two EMopt buttons have
    // 1, and their partners picSet2, Combo1, Label3 and Label4 keep 0.
    int z_order = 0;
};

namespace main_window_entries {

// Copies the first five entry strings of kFrequencyRanges at compile time for cboDefault. If that
// table had fewer than five rows, the constant evaluation would fail and the build would stop. Any
// rows past the fifth are not offered in the list.
inline constexpr std::array<std::string_view, 5> kRanges{
    kFrequencyRanges[0].entry, kFrequencyRanges[1].entry, kFrequencyRanges[2].entry,
    kFrequencyRanges[3].entry, kFrequencyRanges[4].entry};
// Same rule for kAlertLengths, feeding cboAlertLength: exactly the first five entries, checked at
// compile time.
inline constexpr std::array<std::string_view, 5> kAlertLength{
    kAlertLengths[0].entry, kAlertLengths[1].entry, kAlertLengths[2].entry, kAlertLengths[3].entry,
    kAlertLengths[4].entry};
// Entries of cboCtl(0) in the Frequency frame.
inline constexpr std::array<std::string_view, 2> kPhraseSets{"Normal", "Extend"};
// Shared by cboCtl(1) and cboCtl(2), so the low-battery and reminder lists always show the same
// four choices in the same order.
inline constexpr std::array<std::string_view, 4> kAlertTimes{"Disable", "120 sec", "10 min",
                                                             "60 min"};
// Entries of cboCtl(3), the silent-type list.
inline constexpr std::array<std::string_view, 2> kSilentType{"Silent Only", "Silent Then Beep"};
// Entries of cboCtl(4), the lock-mode list.
inline constexpr std::array<std::string_view, 2> kLockMode{"Front", "End"};
// Entries of cboCtl(5), the display-mode list.
inline constexpr std::array<std::string_view, 2> kDisplayMode{"Counter", "Direct"};
// Entries of cboCtl(6), the signal-polarity list.
inline constexpr std::array<std::string_view, 2> kPolarity{"Normal", "Invert"};
// Entries of cboCtl(7), the character-set list; the strings are shown exactly as written.
inline constexpr std::array<std::string_view, 2> kCharacterSet{"Standard", "OEC(china)"};

}  // namespace main_window_entries

// Column and row grid used inside the frames.
namespace main_window_grid {
// Height of a label in the frames. For example, lblRangeCaption is {120, 300, 1800, 255}, beside
// cboDefault whose row starts at 270. The rows below write these numbers out literally, so
// changing a constant here does not move them.
inline constexpr int kLabelHeight = 255;
// Height of a text box. The four capcode rows start at 330, 750, 1170 and 1590, 420 apart, and
// each label sits at 360, 780, 1200 and 1620.
inline constexpr int kTextHeight = 285;
// Height of a list. The FrameStatus lists start at 270, 615, 960 and 1305, one row every 345
// twips.
inline constexpr int kListHeight = 315;
// Height of a check box. The Manual Write check boxes start at 252, 582, 912 and 1242, 330 apart.
// In the capcode frame they sit 15 below their text box's row, e.g. 345 against 330.
inline constexpr int kCheckHeight = 252;
// A label's top is its row's top plus this drop. For example, cboCtl(1) starts at 360 and its
// label lblCtlCaption(1) at 390 = 360 + 30.
inline constexpr int kLabelDrop = 30;  // a label sits this much below its row's top
}  // namespace main_window_grid

// The window itself; its caption names the table file once the window has loaded.
inline constexpr ControlDesign kMainWindowForm{
    .name = "Form1", .kind = ControlKind::Form, .design = {0, 0, 9510, 6690}, .font_size = 0};

// clang-format off
inline constexpr ControlDesign kMainWindowControls[] = {
    // ----- The window's frame
    {.name = "picTabBack", .kind = ControlKind::Picture, .container = "Form1",
     .design = {-12, 0, 9528, 6648}},
    {.name = "Label3", .kind = ControlKind::Label, .container = "picTabBack",
     .text = "Code and Features", .design = {288, 72, 1848, 252}},
    {.name = "Label4", .kind = ControlKind::Label, .container = "picTabBack",
     .text = "Alert and Status", .design = {2136, 72, 1848, 252}},
    {.name = "EMoptCode", .kind = ControlKind::Button, .container = "picTabBack",
     .text = "Code and Features", .design = {288, 72, 1848, 252}, .visible = false,
     .z_order = 1},
    {.name = "EMoptStatus", .kind = ControlKind::Button, .container = "picTabBack",
     .text = "Alert and Status", .design = {2136, 72, 1848, 252}, .z_order = 1},
    {.name = "ModifyOpt", .kind = ControlKind::OptionButton, .container = "picTabBack",
     .text = "Modify Mode", .design = {5736, 120, 1488, 204}, .checked = true},
    {.name = "WriteOpt", .kind = ControlKind::OptionButton, .container = "picTabBack",
     .text = "Write Mode", .design = {7740, 120, 1488, 204}},
    {.name = "picSet1", .kind = ControlKind::Picture, .container = "picTabBack",
     .design = {276, 336, 8952, 5928}, .z_order = 1},
    {.name = "picSet2", .kind = ControlKind::Picture, .container = "picTabBack",
     .design = {276, 336, 8952, 5928}},
    {.name = "lblMsg", .kind = ControlKind::Label, .container = "picTabBack",
     .text = "Message:", .design = {270, 6270, 8955, 255}, .font_size = 8.25},
    {.name = "Timer1", .kind = ControlKind::Timer, .container = "Form1",
     .has_geometry = false, .font_size = 0, .enabled = false},

    // ----- Page "Code and Features": frame "Frequency"
    {.name = "FrameFrequency", .kind = ControlKind::Frame, .container = "picSet1",
     .text = "Frequency", .design = {444, 144, 8016, 1044}},
    {.name = "lblRangeCaption", .kind = ControlKind::Label, .container = "FrameFrequency",
     .text = "Range Of Frequency", .design = {120, 300, 1800, 255},
     .tool_tip = "You can select the range of frequency and all settings will load default value"},
    {.name = "cboDefault", .kind = ControlKind::List, .container = "FrameFrequency",
     .design = {1950, 270, 2100, 315}, .entries = main_window_entries::kRanges},
    {.name = "lblFreqCaption", .kind = ControlKind::Label, .container = "FrameFrequency",
     .text = "Frequency", .design = {4200, 300, 840, 255}},
    {.name = "txtFreq", .kind = ControlKind::TextBox, .container = "FrameFrequency",
     .design = {5070, 270, 1200, 285}, .max_length = 8},
    {.name = "lblBaudCaption", .kind = ControlKind::Label, .container = "FrameFrequency",
     .text = "Baud Rate", .design = {120, 660, 900, 255}},
    {.name = "cboBaud", .kind = ControlKind::List, .container = "FrameFrequency",
     .design = {1050, 630, 1140, 315}, .entries = kBaudEntries},
    {.name = "lblCtlCaption(0)", .kind = ControlKind::Label, .container = "FrameFrequency",
     .text = "Phrase called sets", .design = {2280, 660, 1740, 255}},
    {.name = "cboCtl(0)", .kind = ControlKind::List, .container = "FrameFrequency",
     .design = {4050, 630, 1050, 315}, .tag = "&H21,3,1,cbo",
     .entries = main_window_entries::kPhraseSets},

    // ----- Channel-spacing selector (no caption), inside the frequency frame
    {.name = "FrameChannel", .kind = ControlKind::Frame, .container = "FrameFrequency",
     .design = {5130, 600, 2850, 420}},
    {.name = "lblChannelCaption", .kind = ControlKind::Label, .container = "FrameChannel",
     .text = "Channel:", .design = {60, 75, 780, 255},
     .tool_tip = "Channel spacing for Frequency."},
    {.name = "lblCHANNEL", .kind = ControlKind::Label, .container = "FrameChannel",
     .design = {840, 75, 660, 255}},
    {.name = "picChannel", .kind = ControlKind::Picture, .container = "FrameChannel",
     .design = {1530, 45, 1230, 315}, .z_order = 1},
    {.name = "cboChannel", .kind = ControlKind::List, .container = "picChannel",
     .design = {0, 0, 1230, 315}, .entries = kSpacingEntries},
    {.name = "Combo1", .kind = ControlKind::List, .container = "FrameChannel",
     .design = {1530, 45, 1230, 315}, .entries = kSpacingEntries},

    // ----- Frame "Capcode(Address)"
    {.name = "FrameCapcode", .kind = ControlKind::Frame, .container = "picSet1",
     .text = "Capcode(Address)", .design = {444, 1368, 8016, 2016}},
    {.name = "lblAddrCaption(0)", .kind = ControlKind::Label, .container = "FrameCapcode",
     .text = "1st Decimal Address", .design = {240, 360, 1740, 255}},
    {.name = "txtAddr(0)", .kind = ControlKind::TextBox, .container = "FrameCapcode",
     .design = {2040, 330, 1350, 285},
     .tool_tip = "Please input 1st Capcode( 7 Dec digits between 8 and 2097151 )",
     .max_length = 7},
    {.name = "chkCtl(10)", .kind = ControlKind::CheckBox, .container = "FrameCapcode",
     .text = "1st Capcode Enable", .design = {4200, 345, 2400, 252}, .tag = "&H8,7,1,chk",
     .tool_tip = "Enable or disable the 1st Capcode( address )"},
    {.name = "lblAddrCaption(1)", .kind = ControlKind::Label, .container = "FrameCapcode",
     .text = "2nd Decimal Address", .design = {240, 780, 1740, 255}},
    {.name = "txtAddr(1)", .kind = ControlKind::TextBox, .container = "FrameCapcode",
     .design = {2040, 750, 1350, 285},
     .tool_tip = "Please input 2nd Capcode( 7 Dec digits between 8 and 2097151 )",
     .max_length = 7},
    {.name = "chkCtl(11)", .kind = ControlKind::CheckBox, .container = "FrameCapcode",
     .text = "2nd Capcode Enable", .design = {4200, 765, 2400, 252}, .tag = "&HC,7,1,chk",
     .tool_tip = "Enable or disable the 2nd Capcode( address )"},
    {.name = "lblAddrCaption(2)", .kind = ControlKind::Label, .container = "FrameCapcode",
     .text = "3rd Decimal Address", .design = {240, 1200, 1740, 255}},
    {.name = "txtAddr(2)", .kind = ControlKind::TextBox, .container = "FrameCapcode",
     .design = {2040, 1170, 1350, 285},
     .tool_tip = "Please input 3rd Capcode( 7 Dec digits between 8 and 2097151 )",
     .max_length = 7},
    {.name = "chkCtl(12)", .kind = ControlKind::CheckBox, .container = "FrameCapcode",
     .text = "3rd Capcode Enable", .design = {4200, 1185, 2400, 252}, .tag = "&H10,7,1,chk",
     .tool_tip = "Enable or disable the 3rd Capcode( address )"},
    {.name = "lblAddrCaption(3)", .kind = ControlKind::Label, .container = "FrameCapcode",
     .text = "4th Decimal Address", .design = {240, 1620, 1740, 255}},
    {.name = "txtAddr(3)", .kind = ControlKind::TextBox, .container = "FrameCapcode",
     .design = {2040, 1590, 1350, 285},
     .tool_tip = "Please input 4th Capcode( 7 Dec digits between 8 and 2097151 )",
     .max_length = 7},
    {.name = "chkCtl(13)", .kind = ControlKind::CheckBox, .container = "FrameCapcode",
     .text = "4th Capcode Enable", .design = {4200, 1605, 2400, 252}, .tag = "&H14,7,1,chk",
     .tool_tip = "Enable or disable the 4th Capcode( address )"},

    // ----- Frame "Power UP"
    {.name = "FramePowerUp", .kind = ControlKind::Frame, .container = "picSet1",
     .text = "Power UP", .design = {444, 3552, 8016, 1020}},
    {.name = "lblLogoCaption", .kind = ControlKind::Label, .container = "FramePowerUp",
     .text = "LOGO(0~12 Characters,Valid Character Is 0~9,SP,U,-,[,])",
     .design = {240, 300, 5400, 255}, .tool_tip = "Power up prompt"},
    {.name = "txtLogo", .kind = ControlKind::TextBox, .container = "FramePowerUp",
     .design = {5760, 270, 2040, 285}, .max_length = 12},
    {.name = "lblPassCaption", .kind = ControlKind::Label, .container = "FramePowerUp",
     .text = "Password Code Of Pager( 4 Dec Digit )", .design = {240, 660, 5400, 255},
     .tool_tip = "The password may or may not be required for writed or manual writed"},
    {.name = "txtPass", .kind = ControlKind::TextBox, .container = "FramePowerUp",
     .design = {5760, 630, 900, 285}, .max_length = 4},

    // ----- Frame "Auto Increase 1 After Write"
    {.name = "FrameAutoIncrease", .kind = ControlKind::Frame, .container = "picSet1",
     .text = "Auto Increase 1 After Write", .design = {444, 4752, 8016, 756}},
    {.name = "optAuto1", .kind = ControlKind::CheckBox, .container = "FrameAutoIncrease",
     .text = "1st Capcode Auto Increase", .design = {240, 330, 3000, 252},
     .tool_tip = "1st capcode always increments by one after writed"},
    {.name = "optAuto2", .kind = ControlKind::CheckBox, .container = "FrameAutoIncrease",
     .text = "2rd Capcode Auto Increase", .design = {4200, 330, 3000, 252},
     .tool_tip = "2nd capcode always increments by one after writed"},

    // ----- Synthesizer readout (no caption)
    {.name = "FrameSynthesizer", .kind = ControlKind::Frame, .container = "picSet1",
     .design = {444, 5580, 8016, 330}},
    {.name = "lblPLLRCaption", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .text = "PLL-R(BASE):", .design = {120, 45, 1320, 255}},
    {.name = "lblPLLR", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .design = {1470, 45, 780, 255}},
    {.name = "lblPLLNCaption", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .text = "PLL-N(RFHX):", .design = {2400, 45, 1320, 255}},
    {.name = "lblPLLN", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .design = {3750, 45, 900, 255}},
    {.name = "lblINCDCaption", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .text = "INCD:", .design = {4800, 45, 540, 255}},
    {.name = "lblINCD", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .design = {5370, 45, 600, 255}},
    {.name = "lblMUTLCaption", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .text = "MUTL:", .design = {6060, 45, 570, 255}},
    {.name = "lblMUTL", .kind = ControlKind::Label, .container = "FrameSynthesizer",
     .design = {6660, 45, 600, 255}},

    // ----- Page "Alert and Status": frame "Alerts"
    {.name = "FrameAlerts", .kind = ControlKind::Frame, .container = "picSet2",
     .text = "Alerts", .design = {225, 0, 8472, 1515}},
    {.name = "lblCtlCaption(1)", .kind = ControlKind::Label, .container = "FrameAlerts",
     .text = "Low Battery Alter Time", .design = {240, 390, 2100, 255},
     .tool_tip = "The pager emits an alert when it enters a low-battery contion for the selected time"},
    {.name = "cboCtl(1)", .kind = ControlKind::List, .container = "FrameAlerts",
     .design = {2400, 360, 1500, 315}, .tag = "&H24,2,2,cbo",
     .entries = main_window_entries::kAlertTimes},
    {.name = "lblCtlCaption(2)", .kind = ControlKind::Label, .container = "FrameAlerts",
     .text = "Reminder Tone Time", .design = {4440, 390, 1800, 255},
     .tool_tip = "When page is not read within the selected time cause the pager to generate a reminder alert"},
    {.name = "cboCtl(2)", .kind = ControlKind::List, .container = "FrameAlerts",
     .design = {6300, 360, 1800, 315}, .tag = "&H24,6,2,cbo",
     .entries = main_window_entries::kAlertTimes},
    {.name = "lblAlertLengthCaption", .kind = ControlKind::Label, .container = "FrameAlerts",
     .text = "Alert Length", .design = {240, 900, 2100, 255}},
    {.name = "cboAlertLength", .kind = ControlKind::List, .container = "FrameAlerts",
     .design = {2400, 870, 1500, 315}, .entries = main_window_entries::kAlertLength},
    {.name = "lblCtlCaption(3)", .kind = ControlKind::Label, .container = "FrameAlerts",
     .text = "Silent Type", .design = {4440, 900, 1800, 255},
     .tool_tip = "Silent alerts can be set to silent only or silent then beep"},
    {.name = "cboCtl(3)", .kind = ControlKind::List, .container = "FrameAlerts",
     .design = {6300, 870, 1800, 315}, .tag = "&H21,1,1,cbo",
     .entries = main_window_entries::kSilentType},

    // ----- Frame "Manual Write"
    {.name = "FrameManualWrite", .kind = ControlKind::Frame, .container = "picSet2",
     .text = "Manual Write", .design = {225, 1569, 8472, 1815}},
    {.name = "chkCtl(0)", .kind = ControlKind::CheckBox, .container = "FrameManualWrite",
     .text = "Manual Programming Enable", .design = {300, 252, 3012, 252},
     .tag = "&H20,7,1,chk"},
    {.name = "chkCtl(1)", .kind = ControlKind::CheckBox, .container = "FrameManualWrite",
     .text = "Frequency Modification Enable", .design = {300, 582, 3012, 252},
     .tag = "&H20,6,1,chk"},
    {.name = "chkCtl(2)", .kind = ControlKind::CheckBox, .container = "FrameManualWrite",
     .text = "Password Required Enable", .design = {300, 912, 3012, 252},
     .tag = "&H20,5,1,chk"},
    {.name = "chkPass", .kind = ControlKind::CheckBox, .container = "FrameManualWrite",
     .text = "Password Modification Enable ", .design = {300, 1242, 3012, 252}},
    {.name = "chkCtl(3)", .kind = ControlKind::CheckBox, .container = "FrameManualWrite",
     .text = "Lock Enable ", .design = {4440, 252, 3012, 252}, .tag = "&H21,4,1,chk",
     .tool_tip = "Pager extension function enable"},
    {.name = "chkCtl(5)", .kind = ControlKind::CheckBox, .container = "FrameManualWrite",
     .text = "Air Lock Of Pager", .design = {4440, 582, 3012, 252}, .tag = "&H20,3,1,chk",
     .tool_tip = "Enable to use air command to disable to receive message"},
    {.name = "lblCtlCaption(4)", .kind = ControlKind::Label, .container = "FrameManualWrite",
     .text = "Lock Mode", .design = {4440, 942, 2460, 255},
     .tool_tip = "You can select front or end part of the message for pager extension"},
    {.name = "cboCtl(4)", .kind = ControlKind::List, .container = "FrameManualWrite",
     .design = {7020, 912, 1200, 315}, .tag = "&H21,0,1,cbo",
     .entries = main_window_entries::kLockMode},
    {.name = "lblLockCaption", .kind = ControlKind::Label, .container = "FrameManualWrite",
     .text = "Code Of Lock(0~4 Dec Digit)", .design = {4440, 1302, 2460, 255},
     .tool_tip = "You can input less than 4 decimal digits"},
    {.name = "txtLock1", .kind = ControlKind::TextBox, .container = "FrameManualWrite",
     .design = {7020, 1272, 900, 285}, .max_length = 4},

    // ----- Frame "Status"
    {.name = "FrameStatus", .kind = ControlKind::Frame, .container = "picSet2",
     .text = "Status", .design = {225, 3438, 8472, 1728}},
    {.name = "lblCtlCaption(5)", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Display Message Mode", .design = {240, 300, 2100, 255},
     .tool_tip = "When received message it can display on counter mode or direct show mode"},
    {.name = "cboCtl(5)", .kind = ControlKind::List, .container = "FrameStatus",
     .design = {2400, 270, 1800, 315}, .tag = "&H21,5,1,cbo",
     .entries = main_window_entries::kDisplayMode},
    {.name = "lblCtlCaption(6)", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Pager Signal Polarity", .design = {240, 645, 2100, 255}},
    {.name = "cboCtl(6)", .kind = ControlKind::List, .container = "FrameStatus",
     .design = {2400, 615, 1800, 315}, .tag = "&H1E,7,1,cbo",
     .entries = main_window_entries::kPolarity},
    {.name = "lblCtlCaption(7)", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Character Set Of Pager ", .design = {240, 990, 2100, 255}},
    {.name = "cboCtl(7)", .kind = ControlKind::List, .container = "FrameStatus",
     .design = {2400, 960, 1800, 315}, .tag = "&H21,6,1,cbo",
     .entries = main_window_entries::kCharacterSet},
    {.name = "lblSLCCaption", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Sequential Lock Time", .design = {240, 1335, 2100, 255},
     .tool_tip = "The pager ignores duplicate transmissions that occur within the selected time period"},
    {.name = "cboSLC", .kind = ControlKind::List, .container = "FrameStatus",
     .design = {2400, 1305, 1800, 315}, .entries = kSequentialLockTime.entries},
    {.name = "lblORCCaption", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Out Of Service Time", .design = {4440, 300, 2100, 255},
     .tool_tip = "When out of range for the time selected,the Out-of-Range indicator displays on the pager LCD and an alert is generated"},
    {.name = "cboORC", .kind = ControlKind::List, .container = "FrameStatus",
     .design = {6600, 270, 1680, 315}, .entries = kOutOfServiceTime.entries},
    {.name = "lblControlCaption(0)", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Code Of Phrase Called", .design = {4440, 645, 2100, 255},
     .tool_tip = "Code of phrase called and code=00 represent disable"},
    {.name = "txtControl(0)", .kind = ControlKind::TextBox, .container = "FrameStatus",
     .design = {6600, 615, 600, 285}, .max_length = 2},
    {.name = "lblControlCaption(1)", .kind = ControlKind::Label, .container = "FrameStatus",
     .text = "Code Of Music Called", .design = {4440, 990, 2100, 255},
     .tool_tip = "Code of music called and code=00 represent disable"},
    {.name = "txtControl(1)", .kind = ControlKind::TextBox, .container = "FrameStatus",
     .design = {6600, 960, 600, 285}, .max_length = 2},

    // ----- Frame "Otehrs"
    {.name = "FrameOthers", .kind = ControlKind::Frame, .container = "picSet2",
     .text = "Otehrs", .design = {225, 5220, 8472, 588}},
    {.name = "chkCtl(4)", .kind = ControlKind::CheckBox, .container = "FrameOthers",
     .text = "Air Write Of Pager", .design = {300, 255, 3012, 252}, .tag = "&H20,2,1,chk",
     .tool_tip = "Enable to use air command to modify eeprom"},
    {.name = "chkSave", .kind = ControlKind::CheckBox, .container = "FrameOthers",
     .text = "Battery Saving Without Time", .design = {4440, 255, 3012, 252},
     .tool_tip = "The time indicator on the pager LCD will disappear when the option selected"},

    // ----- Menus
    {.name = "mnuFile", .kind = ControlKind::MenuItem, .container = "Form1", .text = "File",
     .has_geometry = false, .font_size = 0},
    {.name = "mnuOpen", .kind = ControlKind::MenuItem, .container = "mnuFile", .text = "Open",
     .has_geometry = false, .font_size = 0, .shortcut = "Ctrl+O"},
    {.name = "mnuSave", .kind = ControlKind::MenuItem, .container = "mnuFile", .text = "Save ",
     .has_geometry = false, .font_size = 0, .shortcut = "Ctrl+S"},
    {.name = "mnuSA", .kind = ControlKind::MenuItem, .container = "mnuFile",
     .text = "Save As...", .has_geometry = false, .font_size = 0, .shortcut = "Ctrl+A"},
    {.name = "mnuDash", .kind = ControlKind::MenuItem, .container = "mnuFile", .text = "-",
     .has_geometry = false, .font_size = 0},
    {.name = "mnuExit", .kind = ControlKind::MenuItem, .container = "mnuFile", .text = "Exit",
     .has_geometry = false, .font_size = 0, .shortcut = "Ctrl+X"},
    {.name = "mnuPager", .kind = ControlKind::MenuItem, .container = "Form1", .text = "Pager",
     .has_geometry = false, .font_size = 0},
    {.name = "mnuRead", .kind = ControlKind::MenuItem, .container = "mnuPager", .text = "Read",
     .has_geometry = false, .font_size = 0, .shortcut = "F3"},
    {.name = "mnuWrite", .kind = ControlKind::MenuItem, .container = "mnuPager",
     .text = "Write", .has_geometry = false, .font_size = 0, .shortcut = "F4"},
    {.name = "mnuVerify", .kind = ControlKind::MenuItem, .container = "mnuPager",
     .text = "Verify", .has_geometry = false, .font_size = 0, .shortcut = "F9"},
    {.name = "mnuHelp", .kind = ControlKind::MenuItem, .container = "Form1", .text = "Help",
     .has_geometry = false, .font_size = 0},
    {.name = "mnuAbout", .kind = ControlKind::MenuItem, .container = "mnuHelp",
     .text = "About", .has_geometry = false, .font_size = 0},
};
// clang-format on

}  // namespace pagerprog
