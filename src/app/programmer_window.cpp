/*
 * Builds the editor model, its Qt window, the dialog host and the programming runs over the
 * stack's link, and registers the model's observer with the link. For a USB stack it also puts
 * PollSafeRuns in front of the runs and drives a UsbConnectionPoll from Timer1. The destructor
 * detaches what the stack and window still point at before the members go.
 */
#include "app/programmer_window.h"

#include "app/poll_safe_runs.h"
#include "editor/link_programming_runs.h"
#include "editor/main_window.h"
#include "editor/window_link_observer.h"
#include "link/usb_connection_poll.h"
#include "link/usb_link.h"
#include "setup/link_stack.h"
#include "ui/access_explanation.h"
#include "ui/form1.h"
#include "ui/qt_dialog_host.h"

namespace pagerprog::app {

ProgrammerWindow::ProgrammerWindow(setup::LinkStack& stack, Messages& messages, EventPump& pump,
                                   FileDialogs& dialogs, const std::filesystem::path& app_dir)
    : stack_(stack) {
    MainWindowSetup setup;
    setup.link_kind = stack.kind();
    setup.app_dir = app_dir;
    model_ = std::make_unique<MainWindow>(setup, messages, pump, dialogs);
    window_ = std::make_unique<ui::Form1>(*model_);
    host_ = std::make_unique<ui::QtDialogHost>(window_.get());
    runs_ = std::make_unique<LinkProgrammingRuns>(stack.link(), *model_, messages, *host_);
    model_->set_programming_runs(runs_.get());
    observer_ = std::make_unique<WindowLinkObserver>(*model_);
    stack.link().set_observer(observer_.get());

    // The model's runs are replaced by the wrapper. The wrapper still calls runs_, so both must
    // live as long as the model uses them.
    if (UsbLink* usb = stack.usb()) {
        poll_safe_runs_ = std::make_unique<PollSafeRuns>(*runs_, *usb);
        model_->set_programming_runs(poll_safe_runs_.get());
        poll_ = std::make_unique<UsbConnectionPoll>(*usb, *stack.serial_ports(), *observer_,
                                                    stack.clock());
        window_->set_Timer1_handler([this] { poll_->tick(); });
    }
    if (stack.simulated()) {
        window_->set_caption_suffix(
            QString::fromUtf8(kSimulatedCaptionSuffix.data(), kSimulatedCaptionSuffix.size()));
    }
}

ProgrammerWindow::~ProgrammerWindow() {
    // Cleared so the window no longer calls into poll_, which is destroyed along with this object.
    window_->set_Timer1_handler({});
    stack_.link().set_observer(nullptr);
    model_->set_programming_runs(nullptr);
}

void ProgrammerWindow::Form_Load() {
    window_->Form_Load();
}

std::string ProgrammerWindow::explanation(std::string_view message) {
    return ui::access_explanation(message, stack_.link());
}

}  // namespace pagerprog::app
