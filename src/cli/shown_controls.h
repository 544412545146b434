// What the main window shows of a configuration: the controls `show` prints, `diff`
// compares and `set` may change, in the window's page order, each with the label that
// stands beside it. The values are read from the window model, never decoded from the
// image here.
#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/main_window.h"

namespace pagerprog::cli {

struct ShownControl {
    std::string_view name;
    // The label beside the control; empty where the control carries its own caption
    // (check boxes).
    std::string_view caption_label;
};

// clang-format off
inline constexpr std::array<ShownControl, 42> kShownControls{{
    // "Code and Features": frequency, channel spacing and synthesizer readout
    {"cboDefault", "lblRangeCaption"},
    {"txtFreq", "lblFreqCaption"},
    {"cboChannel", "lblChannelCaption"},
    {"Combo1", "lblChannelCaption"},
    {"lblCHANNEL", "lblChannelCaption"},
    {"lblMUTL", "lblMUTLCaption"},
    {"lblINCD", "lblINCDCaption"},
    {"lblPLLN", "lblPLLNCaption"},
    {"lblPLLR", "lblPLLRCaption"},
    {"cboBaud", "lblBaudCaption"},
    {"cboCtl(0)", "lblCtlCaption(0)"},
    // capcodes with their enable boxes
    {"txtAddr(0)", "lblAddrCaption(0)"},
    {"chkCtl(10)", ""},
    {"txtAddr(1)", "lblAddrCaption(1)"},
    {"chkCtl(11)", ""},
    {"txtAddr(2)", "lblAddrCaption(2)"},
    {"chkCtl(12)", ""},
    {"txtAddr(3)", "lblAddrCaption(3)"},
    {"chkCtl(13)", ""},
    // power-up logo and password
    {"txtLogo", "lblLogoCaption"},
    {"txtPass", "lblPassCaption"},
    // "Alert and Status": alerts
    {"cboCtl(1)", "lblCtlCaption(1)"},
    {"cboCtl(2)", "lblCtlCaption(2)"},
    {"cboAlertLength", "lblAlertLengthCaption"},
    {"cboCtl(3)", "lblCtlCaption(3)"},
    // manual write
    {"chkCtl(0)", ""},
    {"chkCtl(1)", ""},
    {"chkCtl(2)", ""},
    {"chkPass", ""},
    {"chkCtl(3)", ""},
    {"chkCtl(5)", ""},
    {"cboCtl(4)", "lblCtlCaption(4)"},
    {"txtLock1", "lblLockCaption"},
    // status
    {"cboCtl(5)", "lblCtlCaption(5)"},
    {"cboCtl(6)", "lblCtlCaption(6)"},
    {"cboCtl(7)", "lblCtlCaption(7)"},
    {"cboSLC", "lblSLCCaption"},
    {"cboORC", "lblORCCaption"},
    {"txtControl(0)", "lblControlCaption(0)"},
    {"txtControl(1)", "lblControlCaption(1)"},
    // others
    {"chkCtl(4)", ""},
    {"chkSave", ""},
}};
// clang-format on

enum class ShownKind { Check, List, Text };

struct ShownValue {
    std::string name;
    std::string caption;
    ShownKind kind = ShownKind::Text;
    bool checked = false;              // Check
    std::optional<std::string> entry;  // List: the selected entry, none when nothing is
    std::string text;                  // Text: the box's text or the label's caption
    // The control and everything holding it are shown and nothing lies on top of it.
    bool visible = true;
    // Shown, but another control of its tab page lies on top of it (the channel list of
    // the other range): out of reach until the range changes. The tab page itself being
    // in the back does not count; its tab brings it forward.
    bool behind = false;
    bool enabled = true;  // the control and everything holding it take input

    // The value as it reads in a listing: true/false, "text", or (none).
    std::string display() const;
    // The value as a JSON value: true/false, the entry's text or null, the text.
    nlohmann::ordered_json json() const;
    friend bool operator==(const ShownValue& a, const ShownValue& b) {
        return a.kind == b.kind && a.checked == b.checked && a.entry == b.entry && a.text == b.text;
    }
};

// The shown controls of the table above, as `window` shows them now.
std::vector<ShownValue> shown_values(const MainWindow& window);

// The entry of kShownControls called `name`; nothing for any other name.
std::optional<ShownControl> find_shown_control(std::string_view name);

}  // namespace pagerprog::cli
