// The main window's programming runs over a programmer link: the start-up calibration
// and detection, and one programming dialog per Pager command, shown by a DialogHost.
//
// Wiring: build the main window, then this object with the same Messages, and hand it
// to the window (`MainWindow::set_programming_runs`) before `Form_Load`, which runs
// `prepare` and `detect_programmer` at their places in the start-up.
#pragma once

#include "editor/programming_dialog.h"
#include "editor/window_host.h"
#include "link/host.h"

namespace pagerprog {

class DialogHost;
class MainWindow;
class ProgrammerLink;

class LinkProgrammingRuns final : public ProgrammingRuns {
  public:
    // The references must outlive this object.
    LinkProgrammingRuns(ProgrammerLink& link, MainWindow& window, Messages& messages,
                        DialogHost& host);

    void set_dialog_host(DialogHost& host) { host_ = &host; }
    ProgrammerLink& link() { return link_; }

    // Start-up: the link's preparation (the parallel-port link calibrates its delay
    // loop).
    void prepare() override;
    // The link's detection: its start-up detection while the window's StartupDetect is
    // set (the USB link then reports a board that does not answer and pauses the
    // connection polling meanwhile).
    bool detect_programmer() override;
    // Builds a fresh dialog for `command`, has the host show it and returns when it has
    // closed. A run asked for while one is going on is ignored.
    void run(PagerCommand command) override;

    // Dialogs shown so far, and what the last one came to (None before the first).
    int runs() const { return runs_; }
    RunResult last_result() const { return last_result_; }
    bool running() const { return running_; }
    // What the last detection through this object found.
    bool programmer_found() const { return found_; }

  private:
    ProgrammerLink& link_;
    MainWindow& window_;
    Messages& messages_;
    DialogHost* host_;

    int runs_ = 0;
    RunResult last_result_ = RunResult::None;
    bool running_ = false;
    bool found_ = false;
};

}  // namespace pagerprog
