#include "editor/link_programming_runs.h"

#include "editor/dialog_host.h"
#include "editor/main_window.h"
#include "link/lpt_link.h"
#include "link/programmer_link.h"
#include "link/usb_link.h"

namespace pagerprog {

LinkProgrammingRuns::LinkProgrammingRuns(ProgrammerLink& link, MainWindow& window,
                                         Messages& messages, DialogHost& host)
    : link_(link), window_(window), messages_(messages), host_(&host) {}

void LinkProgrammingRuns::prepare() {
    if (auto* lpt = dynamic_cast<LptLink*>(&link_))
        lpt->caltime();
}

bool LinkProgrammingRuns::detect_programmer() {
    auto* usb = dynamic_cast<UsbLink*>(&link_);
    if (usb != nullptr)
        usb->set_StartupDetect(window_.state().StartupDetect);
    found_ = link_.detect_programmer();
    if (usb != nullptr)
        usb->set_StartupDetect(false);
    return found_;
}

void LinkProgrammingRuns::run(PagerCommand command) {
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
