// One edit of `pagerctl set`: NAME=VALUE checked against the window's controls, then
// made the way a person makes it, through the window model's events.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/console_messages.h"
#include "editor/main_window.h"

namespace pagerprog::cli {

struct ControlEdit {
    std::string name;
    std::string value;
};

struct EditCheck {
    bool ok = false;
    std::string error;  // why the assignment can never be made, when not ok
    ControlEdit edit;
};

// Parses "NAME=VALUE" and checks what does not depend on the file: the name is one of
// the controls `show` lists and not a label; a check box takes true/false (or 1/0); a
// list takes one of its entries; a box takes printable text no longer than it holds.
// `window` is a started window (the lists' entries and boxes' lengths are read from it).
EditCheck check_edit(std::string_view assignment, const MainWindow& window);

struct EditOutcome {
    bool ok = false;
    std::string error;  // why the window did not take it (its own warnings are already
                        // on the error stream; `error` is then empty)
};

// Makes the edit: a list picks the entry (nothing when it already shows it), a check box
// is ticked or cleared, a box gets the focus, the value is typed key by key (each key
// released before the next) and the focus leaves it, so the box's own validation runs.
// Fails when the control is hidden or disabled now, or when a warning came up.
EditOutcome apply_edit(const ControlEdit& edit, MainWindow& window, ConsoleMessages& messages);

}  // namespace pagerprog::cli
