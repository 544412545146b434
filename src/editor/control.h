// One control of a window as plain state: everything a person can see in it, and the
// design layout the GUI builds its widget from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pagerprog {

enum class ControlKind {
    Form,          // the window itself; `text` is its caption
    TextBox,       // `text`, `max_length`
    List,          // drop-down list: `entries`, `selected`
    CheckBox,      // `text` is the caption, `checked`
    OptionButton,  // `text` is the caption, `checked` = selected; one per container
    Label,         // `text` is the caption, `fore_color`
    Button,        // `text` is the caption
    Picture,       // picture box; may hold other controls
    Frame,         // frame with `text` as caption (may be empty); holds other controls
    MenuItem,      // `text` is the caption, `container` the menu it sits in, `shortcut`
    Timer,         // no look; `enabled` says whether it ticks
    Line,          // a decorative line from (left, top) to (left + width, top + height)
};

// The events a control's handler answers, as in the handlers' names: `txtFreq_GotFocus`,
// `txtFreq_KeyPress`, `cboDefault_Click`, `mnuOpen_Click`, ... A list's Click runs when its
// selection changes, a check box's when it is ticked or cleared.
enum class ControlEvent {
    GotFocus,
    LostFocus,
    KeyPress,
    KeyUp,
    Click,
};

// Position and size in twips (1/1440 inch) within the container; font size in points.
struct Geometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Control {
    std::string name;  // "txtFreq", "txtAddr(0)", "chkCtl(10)", "FrameCapcode", "mnuOpen"
    ControlKind kind = ControlKind::Label;
    std::string container;  // the control that holds it ("" for the window itself)

    std::string text;                  // text of a text box, caption of anything else
    std::vector<std::string> entries;  // list entries, position 0 first
    int selected = -1;                 // selected list entry, -1 none
    bool checked = false;              // check box ticked / option button selected
    bool visible = true;
    bool enabled = true;
    int max_length = 0;  // longest text a person can type into a text box; 0 = no limit
    std::string tool_tip;
    std::string shortcut;  // menu items: "Ctrl+O", "F3", ...

    // The control's tag: a field descriptor ("&H20,7,1,chk") or empty; after the window
    // has loaded it also carries the layout record ",#left#top#width#height#fontsize#".
    std::string tag;

    // Design position (none for menus and the timer) and font size (0 when the control
    // has no font).
    std::optional<Geometry> design;
    double font_size = 0;

    // Stacking among controls of the same container: the larger value is in front.
    int z_order = 0;
    // Text colour as 0xBBGGRR (the toolkit's order): 0 black, 255 pure red.
    std::uint32_t fore_color = 0;
};

}  // namespace pagerprog
