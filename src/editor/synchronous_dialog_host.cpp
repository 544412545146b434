/*
 * Activates the dialog and presses Write while the run waits, up to the set count. It then presses
 * Exit, and unloads the dialog if it is still open.
 */
#include "editor/synchronous_dialog_host.h"

#include "editor/programming_dialog.h"

namespace pagerprog {

void SynchronousDialogHost::show_modal(ProgrammingDialog& dialog) {
    dialog.Form_Activate();
    for (int i = 0; i < writes_per_run_ && dialog.waiting(); ++i)
        dialog.cmdWrite_Click();
    if (!dialog.closed())
        dialog.cmdExit_Click();
    if (!dialog.closed())
        dialog.Form_Unload();
}

}  // namespace pagerprog
