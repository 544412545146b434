// Whoever shows the programming dialog: the GUI with a real modal window, the command
// line without any, a test that presses the buttons itself.
#pragma once

namespace pagerprog {

class ProgrammingDialog;

class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // Shows `dialog` modally and returns when it has closed (`dialog.closed()`):
    // calls `Form_Activate` once the dialog is on the screen, then passes the person's
    // presses of "Write" and "Exit" and the close box to the dialog, and ends when the
    // dialog closes itself or is closed. The main window takes no input meanwhile.
    virtual void show_modal(ProgrammingDialog& dialog) = 0;
};

}  // namespace pagerprog
