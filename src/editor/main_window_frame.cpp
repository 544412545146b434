// The window's frame: the edit lock, the tab strip, the link's status line, the Pager
// and Help commands and the end of the program.
#include "editor/main_window.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

// Controls the edit lock disables, by the first three letters of their names.
bool edit_locked(std::string_view name) {
    const std::string_view prefix = name.substr(0, 3);
    return prefix == "txt" || prefix == "opt" || prefix == "cbo" || prefix == "chk";
}

constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kRed = 255;  // 0xBBGGRR

}  // namespace

// ----- Edit lock

void MainWindow::lock_editing(bool locked) {
    std::vector<std::string> names;
    for (const Control& c : controls_.all()) {
        if (edit_locked(c.name))
            names.push_back(c.name);
    }
    for (const std::string& name : names)
        controls_.set_enabled(name, !locked);
}

void MainWindow::WriteOpt_Click() {
    const Control* c = controls_.find("WriteOpt");
    if (c != nullptr && c->checked)
        lock_editing(true);
}

void MainWindow::ModifyOpt_Click() {
    const Control* c = controls_.find("ModifyOpt");
    if (c != nullptr && c->checked)
        lock_editing(false);
}

// ----- Tab strip

void MainWindow::EMoptCode_Click() {
    move_focus("picTabBack");
    controls_.set_visible("EMoptCode", false);
    controls_.set_visible("EMoptStatus", true);
    controls_.bring_to_front("picSet1");
}

void MainWindow::EMoptStatus_Click() {
    move_focus("picTabBack");
    controls_.set_visible("EMoptCode", true);
    controls_.set_visible("EMoptStatus", false);
    controls_.bring_to_front("picSet2");
}

std::string MainWindow::active_page() const {
    const Control* one = controls_.find("picSet1");
    const Control* two = controls_.find("picSet2");
    if (one == nullptr || two == nullptr)
        return {};
    return one->z_order >= two->z_order ? one->name : two->name;
}

// ----- Link status (USB connection polling)

void MainWindow::set_link_status(bool connected) {
    controls_.set_fore_color("lblMsg", connected ? kBlack : kRed);
    controls_.set_text("lblMsg", connected ? msg::kBoardConnect : msg::kBoardDisconnect);
    controls_.set_enabled("mnuPager", connected);
}

void MainWindow::set_polling(bool enabled) {
    controls_.set_enabled("Timer1", enabled);
}

// ----- Pager commands

void MainWindow::start_run(PagerCommand command) {
    move_focus("picTabBack");
    state_.PagerCommand = command;
    pump_.pump();
    if (state_.InputErrorPending) {
        state_.InputErrorPending = false;
        return;
    }
    // Hook: the programming dialog carries out the command.
    if (runs_ != nullptr)
        runs_->run(command);
}

void MainWindow::mnuRead_Click() {
    start_run(PagerCommand::Read);
}

void MainWindow::mnuWrite_Click() {
    start_run(PagerCommand::Write);
}

void MainWindow::mnuVerify_Click() {
    start_run(PagerCommand::Verify);
}

// ----- Help and exit

void MainWindow::mnuAbout_Click() {
    focus_background_first();
    about_ = std::make_unique<AboutBox>();
    const Control* ranges = controls_.find("cboDefault");
    const std::string first =
        ranges != nullptr && !ranges->entries.empty() ? ranges->entries.front() : std::string();
    about_->Form_Load(first, setup_.link_kind);
    if (host_ != nullptr)
        host_->show_about(*about_);
    about_.reset();
}

void MainWindow::mnuExit_Click() {
    Form_Unload();
}

void MainWindow::Form_Unload() {
    if (ended_)
        return;
    ended_ = true;
    if (host_ != nullptr)
        host_->end_program();
}

}  // namespace pagerprog
