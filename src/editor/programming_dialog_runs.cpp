// The programming runs of the dialog: Read, Write (with the auto-increase run) and
// Verify, each against the programmer link and the main window's image.
#include <algorithm>
#include <string>

#include "editor/main_window.h"
#include "editor/programming_dialog.h"
#include "editor/programming_dialog_design.h"
#include "image/messages.h"
#include "link/programmer_link.h"

namespace pagerprog {
namespace {

// Marks the dialog busy for a scope: presses and the close box are refused meanwhile.
class BusyScope {
  public:
    explicit BusyScope(bool& flag) : flag_(flag), outer_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = outer_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    bool& flag_;
    bool outer_;
};

std::string box_text(const MainWindow& window, std::string_view name) {
    const Control* c = window.find(name);
    return c == nullptr ? std::string() : c->text;
}

}  // namespace

void ProgrammingDialog::Form_Activate() {
    if (activated_ || closed_)
        return;
    activated_ = true;
    const BusyScope busy(busy_);
    if (command_ == PagerCommand::Read)
        read_run();
    else if (command_ == PagerCommand::Write)
        write_run();
    else if (command_ == PagerCommand::Verify)
        verify_run();
    else
        close();
}

void ProgrammingDialog::read_run() {
    link_.set_TransferError(false);
    link_.ReadSquential();
    link_.idle();
    // A link that reports a good read must also have delivered the whole image;
    // anything less is taken as a failed read rather than half an image.
    const auto bytes = link_.bytes_read();
    if (!link_.TransferError() && bytes.size() < static_cast<std::size_t>(kImageSize))
        link_.set_TransferError(true);
    if (link_.TransferError()) {
        result_ = RunResult::Failed;
        close();
        return;
    }
    EditorState& state = window_.state();
    std::copy_n(bytes.begin(), kImageSize, state.image.begin());
    window_.detect_range();
    state.LoadingTable = true;
    window_.init_ctl();
    state.LoadingTable = false;
    result_ = RunResult::Succeeded;
    close();
}

void ProgrammingDialog::write_run() {
    if (window_.modify_mode()) {
        messages_.show(msg::kModifyModeCannotWrite, MessageIcon::Warning, MessageButtons::Ok);
        result_ = RunResult::Refused;
        close();
        return;
    }
    const EditorState& state = window_.state();
    controls_.set_visible("lblAuto1", state.AutoIncrease1);
    controls_.set_visible("lblAuto2", state.AutoIncrease2);
    if (state.AutoIncrease1 || state.AutoIncrease2) {
        // The auto-increase run: nothing is written until "Write" is pressed.
        controls_.set_visible("cmdWrite", true);
        controls_.set_visible("cmdExit", true);
        result_ = RunResult::Waiting;
        return;
    }
    result_ = write_image() ? RunResult::Succeeded : RunResult::Failed;
    close();
}

void ProgrammingDialog::verify_run() {
    if (!link_.detect_for_command()) {
        // The detection has told the user.
        result_ = RunResult::Failed;
        close();
        return;
    }
    link_.set_TransferError(false);
    link_.verify(window_.image());
    link_.idle();
    if (link_.TransferError()) {
        result_ = RunResult::Failed;
    } else {
        messages_.show(msg::kVerifySuccess, MessageIcon::Information, MessageButtons::Ok);
        result_ = RunResult::Succeeded;
    }
    close();
}

bool ProgrammingDialog::write_image() {
    link_.set_TransferError(false);
    link_.WriteSeqential(window_.image());
    link_.idle();
    return !link_.TransferError();
}

bool ProgrammingDialog::cmdWrite_Click() {
    if (!waiting())
        return false;
    const BusyScope busy(busy_);
    controls_.set_enabled("cmdWrite", false);
    controls_.set_enabled("cmdExit", false);
    // The labels show what this write puts into the pager, hidden or not.
    controls_.set_text("lblAuto1", std::string(kLblAuto1Caption) + box_text(window_, "txtAddr(0)"));
    controls_.set_text("lblAuto2", std::string(kLblAuto2Caption) + box_text(window_, "txtAddr(1)"));

    const bool good = write_image();
    if (good) {
        if (window_.state().AutoIncrease1)
            set_capcode(0);
        if (window_.state().AutoIncrease2)
            set_capcode(1);
    }
    result_ = good ? RunResult::Succeeded : RunResult::Failed;
    if (!closed_) {
        controls_.set_enabled("cmdWrite", true);
        controls_.set_enabled("cmdExit", true);
    }
    return true;
}

void ProgrammingDialog::set_capcode(int index) {
    window_.set_capcode(index);
}

}  // namespace pagerprog
