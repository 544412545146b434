// A dialog host without a window, for the command line: it activates the dialog and,
// when the run waits in the auto-increase state, presses "Write" a set number of times
// and then "Exit".
#pragma once

#include "editor/dialog_host.h"

namespace pagerprog {

class SynchronousDialogHost final : public DialogHost {
  public:
    // `writes_per_run`: presses of "Write" in an auto-increase run (negative counts as 0).
    explicit SynchronousDialogHost(int writes_per_run = 1) { set_writes_per_run(writes_per_run); }

    void set_writes_per_run(int writes) { writes_per_run_ = writes < 0 ? 0 : writes; }
    int writes_per_run() const { return writes_per_run_; }

    void show_modal(ProgrammingDialog& dialog) override;

  private:
    int writes_per_run_ = 1;
};

}  // namespace pagerprog
