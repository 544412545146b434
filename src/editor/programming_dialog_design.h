// The programming dialog "Pager Program" in its design state: the window and its six
// controls with position (twips, within the dialog's client area), caption, visibility
// and look. The model builds its controls from this table; a GUI takes the font name,
// boldness and background colour from here, as the editor's Control carries only the
// font size and the text colour. Also here: the progress bar's look and what the dialog
// shows for the link's reports.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "editor/control.h"
#include "image/messages.h"
#include "link/link_observer.h"

namespace pagerprog {

// Captions of the capcode labels; a write appends the capcode box's text.
inline constexpr std::string_view kLblAuto1Caption = " 1st capcode : ";
inline constexpr std::string_view kLblAuto2Caption = " 2nd capcode : ";

struct DialogControlDesign {
    std::string_view name{};
    ControlKind kind = ControlKind::Label;
    std::string_view text{};
    Geometry design{};
    bool visible = true;
    std::string_view font_name{};  // empty: the toolkit's default font
    double font_size = 0;          // 0: the toolkit's default size (or no font)
    bool bold = false;
    std::uint32_t fore_color = 0;  // 0xBBGGRR, as Control::fore_color
    std::uint32_t back_color = 0;  // 0xBBGGRR
};

// Colours of the dialog, 0xBBGGRR.
inline constexpr std::uint32_t kDialogGrey = 0xC0C0C0;
inline constexpr std::uint32_t kDialogTeal = 0x808000;  // RGB(0, 128, 128)
inline constexpr std::uint32_t kDialogCyan = 0xFFFF00;  // RGB(0, 255, 255)
inline constexpr std::uint32_t kDialogWhite = 0xFFFFFF;
inline constexpr std::uint32_t kDialogBlack = 0x000000;

inline constexpr std::string_view kDialogFont = "Courier New";

// The progress bar PB1: its design maximum and its bar colours.
inline constexpr int kPB1DesignMaximum = 76;

struct BarColour {
    bool system_highlight = false;  // the desktop's highlight colour (system colour 13)
    std::uint32_t rgb = 0;          // 0xRRGGBB, used when system_highlight is false
    friend bool operator==(const BarColour&, const BarColour&) = default;
};

// Bar colour of a write: the system highlight colour.
inline constexpr BarColour kBarSystemHighlight{true, 0};
// Bar colour of a read and the bar's design colour: RGB(128, 0, 128).
inline constexpr BarColour kBarPurple{false, 0x800080};

// What the dialog shows of the link's reports: the bar colour for the way the bytes go,
// and the text of Label1 for the activity.
constexpr BarColour pb1_colour(TransferDirection direction) {
    return direction == TransferDirection::ToPager ? kBarSystemHighlight : kBarPurple;
}
constexpr std::string_view label1_text(LinkActivity activity) {
    switch (activity) {
        case LinkActivity::Writing:
            return msg::kWritingNow;
        case LinkActivity::Reading:
            return msg::kReadingNow;
        case LinkActivity::Verifying:
            return msg::kVerifyingNow;
        case LinkActivity::None:
            break;
    }
    return {};
}

// The progress bar has no kind of its own among the editor's controls: it is listed as
// a picture, and its bar (position, maximum, colour) is kept beside the controls.
// clang-format off
inline constexpr std::array<DialogControlDesign, 7> kProgrammingDialogDesign{{
    {.name = "Form2", .kind = ControlKind::Form, .text = "Pager Program",
     .design = {0, 0, 5205, 3975}, .back_color = kDialogGrey},
    {.name = "lblAuto1", .kind = ControlKind::Label, .text = kLblAuto1Caption,
     .design = {588, 252, 4080, 312}, .visible = false, .font_name = kDialogFont,
     .font_size = 12, .bold = true, .fore_color = kDialogCyan, .back_color = kDialogTeal},
    {.name = "lblAuto2", .kind = ControlKind::Label, .text = kLblAuto2Caption,
     .design = {588, 696, 4080, 312}, .visible = false, .font_name = kDialogFont,
     .font_size = 12, .bold = true, .fore_color = kDialogCyan, .back_color = kDialogTeal},
    {.name = "Label1", .kind = ControlKind::Label, .text = "",
     .design = {588, 1128, 4068, 408}, .font_name = kDialogFont, .font_size = 18,
     .bold = true, .fore_color = kDialogWhite, .back_color = kDialogGrey},
    {.name = "PB1", .kind = ControlKind::Picture, .design = {588, 1692, 4080, 312},
     .visible = false},
    {.name = "cmdWrite", .kind = ControlKind::Button, .text = "Write",
     .design = {1164, 2976, 1116, 432}, .visible = false, .fore_color = kDialogBlack,
     .back_color = kDialogGrey},
    {.name = "cmdExit", .kind = ControlKind::Button, .text = "Exit",
     .design = {3000, 2976, 1116, 432}, .visible = false, .fore_color = kDialogBlack,
     .back_color = kDialogGrey},
}};
// clang-format on

// The design row of a control of the dialog; null for a name it does not have.
constexpr const DialogControlDesign* programming_dialog_design(std::string_view name) {
    for (const DialogControlDesign& d : kProgrammingDialogDesign) {
        if (d.name == name)
            return &d;
    }
    return nullptr;
}

}  // namespace pagerprog
