// Read, Write and Verify without any window, for the command line: the main window
// model stands in for the window (image, capcode boxes, flags) and the programming
// dialog runs on a host that presses its buttons itself.
//
// Build the main window and the link with the same MessageLog as this object, so that
// every message of a run (the link's, the dialog's, the capcode limit) is in the
// outcome. The commands take the main window's paths: the focus moves first, a rejected
// frequency entry stops the command (no dialog, `started` false), and Write is refused
// while "Modify Mode" is selected, which is the window's state at start-up (click
// "WriteOpt" first). With an auto-increase box ticked a Write is one step of the
// auto-increase run: one press of "Write", then "Exit".
#pragma once

#include <vector>

#include "editor/link_programming_runs.h"
#include "editor/message_log.h"
#include "editor/programming_dialog.h"
#include "editor/synchronous_dialog_host.h"
#include "editor/window_host.h"

namespace pagerprog {

class MainWindow;
class ProgrammerLink;

struct HeadlessOutcome {
    bool started = false;  // the programming dialog was opened
    bool success = false;  // the read, write (step) or verify went through
    RunResult result = RunResult::None;
    std::vector<LoggedMessage> messages;  // shown during the command, in order
};

struct HeadlessStartUp {
    bool programmer_found = false;
    std::vector<LoggedMessage> messages;
};

class HeadlessProgrammer {
  public:
    // Becomes the window's programming runs. The references must outlive this object.
    HeadlessProgrammer(MainWindow& window, ProgrammerLink& link, MessageLog& log);
    ~HeadlessProgrammer();
    HeadlessProgrammer(const HeadlessProgrammer&) = delete;
    HeadlessProgrammer& operator=(const HeadlessProgrammer&) = delete;

    // The window's start-up (Form_Load): calibration, detection, "default.tbl".
    HeadlessStartUp start_up();

    HeadlessOutcome read() { return run(PagerCommand::Read); }
    HeadlessOutcome write() { return run(PagerCommand::Write); }
    HeadlessOutcome verify() { return run(PagerCommand::Verify); }
    // `auto_increase_writes`: presses of "Write" when the Write becomes an
    // auto-increase run.
    HeadlessOutcome run(PagerCommand command, int auto_increase_writes = 1);

    LinkProgrammingRuns& runs() { return runs_; }

  private:
    MainWindow& window_;
    MessageLog& log_;
    SynchronousDialogHost host_;
    LinkProgrammingRuns runs_;
};

}  // namespace pagerprog
