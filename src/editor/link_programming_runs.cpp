/*
 * Connects the main window's start-up and Pager commands to the programmer link: start-up calls go
 * straight to the link, and each command gets a fresh dialog shown through the current host,
 * counted, guarded against re-entry and its result kept.
 */
#include "editor/link_programming_runs.h"

#include "editor/dialog_host.h"
#include "editor/main_window.h"
#include "link/programmer_link.h"

namespace pagerprog {

LinkProgrammingRuns::LinkProgrammingRuns(ProgrammerLink& link, MainWindow& window,
                                         Messages& messages, DialogHost& host)
    : link_(link), window_(window), messages_(messages), host_(&host) {}

void LinkProgrammingRuns::prepare() {
    link_.prepare();
}

bool LinkProgrammingRuns::detect_programmer() {
    found_ = window_.state().StartupDetect ? link_.detect_at_startup() : link_.detect_programmer();
    return found_;
}

void LinkProgrammingRuns::run(PagerCommand command) {
    // A request made while a dialog is showing returns at once, without being counted.
    if (running_)
        return;
    running_ = true;
    ++runs_;
    {
        ProgrammingDialog dialog(command, link_, window_, messages_);
        host_->show_modal(dialog);
        // The dialog exists only during the run: a host that came back early closes it.
        if (!dialog.closed())
            dialog.Form_Unload();
        last_result_ = dialog.result();
    }
    running_ = false;
}

}  // namespace pagerprog
