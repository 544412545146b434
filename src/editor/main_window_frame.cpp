// The window's frame: the edit lock, the tab strip, the link's status line, the Pager
// and Help commands and the end of the program.
#include "editor/main_window.h"
#include "image/messages.h"

namespace pagerprog {
namespace {

// Controls the edit lock disables, by the first three letters of their names.
bool edit_locked(std::string_view name) {
    // Shorter names come back whole and never match; any name starting txt, opt, cbo or chk falls
    // under the lock.
    const std::string_view prefix = name.substr(0, 3);
    return prefix == "txt" || prefix == "opt" || prefix == "cbo" || prefix == "chk";
}

constexpr std::uint32_t kBlack = 0;
constexpr std::uint32_t kRed = 255;  // 0xBBGGRR

}  // namespace

// ----- Edit lock

void MainWindow::lock_editing(bool locked) {
    // Names are gathered first, so set_enabled never runs during the walk over controls_.all().
    std::vector<std::string> names;
    for (const Control& c : controls_.all()) {
        if (edit_locked(c.name))
            names.push_back(c.name);
    }
    for (const std::string& name : names)
        controls_.set_enabled(name, !locked);
}

// Only a click that leaves the option ticked locks; ModifyOpt unlocks.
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
    // Moving the focus first lets an edited text box run its LostFocus handler while its page is
    // still in front.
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
    // Higher z_order is in front; a tie goes to picSet1.
    return one->z_order >= two->z_order ? one->name : two->name;
}

std::string MainWindow::tab_page(std::string_view name) const {
    const Control* c = controls_.find(name);
    // At most 16 steps up the containers; a control on neither page gives an empty name.
    for (int depth = 0; c != nullptr && depth < 16; ++depth) {
        if (c->name == "picSet1" || c->name == "picSet2")
            return c->name;
        c = controls_.find(c->container);
    }
    return {};
}

// Maps a page to the button whose click brings it forward; any other name gives an empty view.
std::string_view MainWindow::tab_button(std::string_view page) {
    if (page == "picSet1")
        return "EMoptCode";
    if (page == "picSet2")
        return "EMoptStatus";
    return {};
}

// ----- What lies behind what

namespace {

bool inside(const Geometry& inner, const Geometry& outer) {
    return outer.left <= inner.left && outer.top <= inner.top &&
           outer.left + outer.width >= inner.left + inner.width &&
           outer.top + outer.height >= inner.top + inner.height;
}

// A shown control of the same container, in front of `c`, covers all of it.
bool covered_by_sibling(const ControlSet& controls, const Control& c) {
    if (!c.design)
        return false;
    for (const Control& other : controls.all()) {
        // Only a visible sibling with geometry, strictly in front, counts; equal z_order never
        // covers.
        if (&other == &c || other.container != c.container || !other.visible || !other.design ||
            other.z_order <= c.z_order)
            continue;
        if (inside(*c.design, *other.design))
            return true;
    }
    return false;
}

}  // namespace

std::string MainWindow::covered_control(std::string_view name) const {
    const Control* c = controls_.find(name);
    // Tests the control, then each container up to the top, and names the first a sibling hides: a
    // box on picSet2 with picSet1 enclosing it in front gives "picSet2".
    for (int depth = 0; c != nullptr && depth < 16; ++depth) {
        if (covered_by_sibling(controls_, *c))
            return c->name;
        if (c->container.empty())
            break;
        c = controls_.find(c->container);
    }
    return {};
}

// ----- Link status (USB connection polling)

void MainWindow::set_link_status(bool connected) {
    // Disconnected shows red text and disables the Pager menu, so no run starts without the link.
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
    // The command is stored before pump() runs pending events; if the LostFocus from the focus
    // move flagged a bad entry, the run is dropped and the flag cleared.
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
    // An empty string stands in when cboDefault is missing or has no entries; the box is released
    // once the host has shown it.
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
    // end_program runs at most once, whether Exit or the window's own unload comes first.
    if (ended_)
        return;
    ended_ = true;
    if (host_ != nullptr)
        host_->end_program();
}

}  // namespace pagerprog
