// The main window model: its controls, the event entry points and the focus rules.
// The handlers themselves live in the main_window_*.cpp files by subject.
#include "editor/main_window.h"

#include "codecs/box_text.h"
#include "editor/control_name.h"
#include "editor/layout_record.h"
#include "editor/main_window_controls.h"
#include "image/messages.h"

namespace pagerprog {

MainWindow::MainWindow(MainWindowSetup setup, Messages& messages, EventPump& pump,
                       FileDialogs& dialogs, WindowHost* host, ProgrammingRuns* runs)
    : setup_(std::move(setup)),
      messages_(messages),
      pump_(pump),
      dialogs_(dialogs),
      host_(host),
      runs_(runs) {
    build_controls();
    state_.AppDir = setup_.app_dir;
    state_.TableFileName = setup_.app_dir / msg::kDefaultTableName;
}

void MainWindow::build_controls() {
    Control form;
    form.name = "Form1";
    form.kind = ControlKind::Form;
    form.design = Geometry{0, 0, kDesignWidth, kDesignHeight};
    controls_.add(form);

    for (const ControlDesign& design_entry : kMainWindowControls) {
        Control c;
        c.name = design_entry.name;
        c.kind = design_entry.kind;
        c.container = design_entry.container;
        c.text = design_entry.text;
        for (std::string_view entry : design_entry.entries)
            c.entries.emplace_back(entry);
        c.visible = design_entry.visible;
        c.enabled = design_entry.enabled;
        c.checked = design_entry.checked;
        c.max_length = design_entry.max_length;
        c.tool_tip = design_entry.tool_tip;
        c.shortcut = design_entry.shortcut;
        c.tag = design_entry.tag;
        if (design_entry.has_geometry)
            c.design = design_entry.design;
        c.font_size = design_entry.font_size;
        c.z_order = design_entry.z_order;
        controls_.add(std::move(c));
    }
}

void MainWindow::set_observer(ModelObserver* observer) {
    controls_.set_observer(observer);
}

const std::string& MainWindow::caption() const {
    return controls_.find("Form1")->text;
}

bool MainWindow::modify_mode() const {
    const Control* c = controls_.find("ModifyOpt");
    return c != nullptr && c->checked;
}

int MainWindow::range_position() const {
    const Control* c = controls_.find("cboDefault");
    return c == nullptr ? -1 : c->selected;
}

std::string MainWindow::text_of(std::string_view name) const {
    const Control* c = controls_.find(name);
    return c == nullptr ? std::string() : c->text;
}

void MainWindow::set_box_text(std::string_view name, std::string_view text) {
    controls_.set_text(name, text);
}

void MainWindow::warn(std::string_view text) {
    messages_.show(text, MessageIcon::Warning, MessageButtons::Ok);
}

// ----- Which controls a person can reach

namespace {

bool takes_focus(ControlKind kind) {
    switch (kind) {
        case ControlKind::TextBox:
        case ControlKind::List:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Button:
        case ControlKind::Picture:
            return true;
        default:
            return false;
    }
}

// Clips a UTF-8 text to `limit` characters (0: no limit).
std::string clip_characters(std::string_view text, int limit) {
    if (limit <= 0)
        return std::string(text);
    int count = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            if (count == limit)
                break;
            ++count;
        }
    }
    return std::string(text.substr(0, i));
}

}  // namespace

bool MainWindow::accepts_input(std::string_view name) const {
    const Control* c = controls_.find(name);
    if (ended_ || c == nullptr || c->kind == ControlKind::Form)
        return false;
    // Only what lies in front can be reached.
    if (lies_behind(name))
        return false;
    // The control and every control that holds it must be visible and enabled.
    for (int depth = 0; c != nullptr && depth < 16; ++depth) {
        if (!c->visible || !c->enabled)
            return false;
        if (c->container.empty())
            return true;
        c = controls_.find(c->container);
    }
    return c != nullptr;
}

// ----- Focus

void MainWindow::move_focus(std::string_view name) {
    if (in_focus_change_) {
        // A LostFocus handler sends the focus elsewhere (back to itself after a
        // rejected entry): that is where the focus goes instead.
        focus_redirect_ = name;
        return;
    }
    if (name == focused_)
        return;
    in_focus_change_ = true;
    const std::string old = focused_;
    focus_redirect_ = name;
    run_lost_focus(old);
    const std::string next = focus_redirect_;
    in_focus_change_ = false;
    focused_ = next;
    if (controls_.observer() != nullptr)
        controls_.observer()->focus_changed(focused_);
    run_got_focus(focused_);
}

void MainWindow::focus_background_first() {
    move_focus("picTabBack");
    pump_.pump();
}

void MainWindow::picTabBack_MouseMove() {
    move_focus("picTabBack");
}

// Brings the focus to a control a person acts on; false when it did not arrive there
// (the control that had it kept it after rejecting its entry).
bool MainWindow::focus(std::string_view name) {
    const Control* c = controls_.find(name);
    if (c == nullptr || !takes_focus(c->kind) || !accepts_input(name))
        return false;
    move_focus(name);
    return focused_ == name;
}

void MainWindow::run_got_focus(std::string_view name) {
    const ControlName n = parse_control_name(name);
    if (n.base == "txtFreq")
        txtFreq_GotFocus();
    else if (n.base == "txtAddr" && n.index)
        txtAddr_GotFocus(*n.index);
    else if (n.base == "txtLogo")
        txtLogo_GotFocus();
    else if (n.base == "txtPass")
        txtPass_GotFocus();
    else if (n.base == "txtControl" && n.index)
        txtControl_GotFocus(*n.index);
}

void MainWindow::run_lost_focus(std::string_view name) {
    const ControlName n = parse_control_name(name);
    if (n.base == "txtFreq")
        txtFreq_LostFocus();
    else if (n.base == "txtAddr" && n.index)
        txtAddr_LostFocus(*n.index);
    else if (n.base == "txtLogo")
        txtLogo_LostFocus();
    else if (n.base == "txtPass")
        txtPass_LostFocus();
    else if (n.base == "txtLock1")
        txtLock1_LostFocus();
    else if (n.base == "txtControl" && n.index)
        txtControl_LostFocus(*n.index);
}

// ----- Keys and text

std::optional<char> MainWindow::run_key_press(std::string_view name, char c) {
    const ControlName n = parse_control_name(name);
    if (n.base == "txtFreq")
        txtFreq_KeyPress(c);
    else if (n.base == "txtAddr" && n.index)
        txtAddr_KeyPress(*n.index, c);
    else if (n.base == "txtLogo")
        txtLogo_KeyPress(c);
    else if (n.base == "txtPass")
        txtPass_KeyPress(c);
    else if (n.base == "txtControl" && n.index)
        txtControl_KeyPress(*n.index, c);
    if (c == 0)
        return std::nullopt;
    return c;
}

void MainWindow::run_key_up(std::string_view name) {
    const ControlName n = parse_control_name(name);
    if (n.base == "txtFreq")
        txtFreq_KeyUp();
    else if (n.base == "txtLogo")
        txtLogo_KeyUp();
    else if (n.base == "txtPass")
        txtPass_KeyUp();
    else if (n.base == "txtLock1")
        txtLock1_KeyUp();
    else if (n.base == "txtControl" && n.index)
        txtControl_KeyUp(*n.index);
}

std::optional<char> MainWindow::key_press(std::string_view name, char c) {
    if (!focus(name))
        return std::nullopt;
    return run_key_press(name, c);
}

bool MainWindow::set_text(std::string_view name, std::string_view text) {
    const Control* c = controls_.find(name);
    if (c == nullptr || c->kind != ControlKind::TextBox || !focus(name)) {
        controls_.notify(std::string(name));
        return false;
    }
    std::string value = clip_characters(text, c->max_length);
    const ControlName n = parse_control_name(name);
    if (n.base == "txtLogo" || n.base == "txtControl") {
        // These boxes take upper case only, pasted text included.
        value = upper_case_text(value);
    }
    controls_.set_text(name, value);
    return true;
}

bool MainWindow::key_up(std::string_view name) {
    const Control* c = controls_.find(name);
    if (c == nullptr || focused_ != name || !accepts_input(name))
        return false;
    run_key_up(name);
    return true;
}

bool MainWindow::type_text(std::string_view name, std::string_view text) {
    if (!focus(name))
        return false;
    const std::string box(name);
    for (char ch : text) {
        const auto typed = key_press(box, ch);
        if (focused_ != box)
            break;  // Enter moved the focus on: the rest goes elsewhere
        if (typed)
            set_text(box, text_of(box) + *typed);
        key_up(box);
    }
    return true;
}

// ----- Clicks, checks and selections

void MainWindow::run_click_handler(std::string_view name) {
    const ControlName n = parse_control_name(name);
    if (n.base == "chkCtl" && n.index)
        chkCtl_Click(*n.index);
    else if (n.base == "cboCtl" && n.index)
        cboCtl_Click(*n.index);
    else if (n.base == "cboDefault")
        cboDefault_Click();
    else if (n.base == "cboChannel")
        cboChannel_Click();
    else if (n.base == "Combo1")
        Combo1_Click();
    else if (n.base == "cboBaud")
        cboBaud_Click();
    else if (n.base == "cboAlertLength")
        cboAlertLength_Click();
    else if (n.base == "cboORC")
        cboORC_Click();
    else if (n.base == "cboSLC")
        cboSLC_Click();
    else if (n.base == "chkPass")
        chkPass_Click();
    else if (n.base == "chkSave")
        chkSave_Click();
    else if (n.base == "optAuto1")
        optAuto1_Click();
    else if (n.base == "optAuto2")
        optAuto2_Click();
    else if (n.base == "WriteOpt")
        WriteOpt_Click();
    else if (n.base == "ModifyOpt")
        ModifyOpt_Click();
    else if (n.base == "EMoptCode")
        EMoptCode_Click();
    else if (n.base == "EMoptStatus")
        EMoptStatus_Click();
}

void MainWindow::check_from_code(std::string_view name, bool checked) {
    if (controls_.set_checked(name, checked))
        run_click_handler(name);
}

void MainWindow::select_from_code(std::string_view name, int index) {
    if (controls_.set_selected(name, index))
        run_click_handler(name);
}

bool MainWindow::click(std::string_view name) {
    const Control* c = controls_.find(name);
    if (c == nullptr)
        return false;
    if (c->kind == ControlKind::MenuItem)
        return menu(name);
    if (!accepts_input(name))
        return false;
    switch (c->kind) {
        case ControlKind::CheckBox:
            return set_checked(name, !c->checked);
        case ControlKind::OptionButton:
            return set_checked(name, true);
        case ControlKind::Button:
        case ControlKind::Picture:
            if (!focus(name))
                return false;
            run_click_handler(name);
            return true;
        default:
            return false;
    }
}

bool MainWindow::set_checked(std::string_view name, bool checked) {
    const Control* c = controls_.find(name);
    const bool box = c != nullptr && (c->kind == ControlKind::CheckBox ||
                                      (c->kind == ControlKind::OptionButton && checked));
    if (!box || !focus(name)) {
        controls_.notify(std::string(name));
        return false;
    }
    if (c->kind == ControlKind::OptionButton) {
        // Selecting an option button clears the others of its container.
        const std::string container = c->container;
        for (const Control& other : controls_.all()) {
            if (other.kind == ControlKind::OptionButton && other.container == container &&
                other.name != name)
                controls_.set_checked(other.name, false);
        }
        controls_.set_checked(name, true);
        run_click_handler(name);
        return true;
    }
    if (controls_.set_checked(name, checked))
        run_click_handler(name);
    return true;
}

bool MainWindow::select(std::string_view name, int index) {
    const Control* c = controls_.find(name);
    if (c == nullptr || c->kind != ControlKind::List || index < 0 ||
        index >= static_cast<int>(c->entries.size()) || !focus(name)) {
        controls_.notify(std::string(name));
        return false;
    }
    // A person picking an entry runs the list's handler even when it was selected.
    controls_.set_selected(name, index);
    run_click_handler(name);
    return true;
}

bool MainWindow::menu(std::string_view name) {
    const Control* c = controls_.find(name);
    if (c == nullptr || c->kind != ControlKind::MenuItem || !accepts_input(name))
        return false;
    if (name == "mnuOpen")
        mnuOpen_Click();
    else if (name == "mnuSave")
        mnuSave_Click();
    else if (name == "mnuSA")
        mnuSA_Click();
    else if (name == "mnuExit")
        mnuExit_Click();
    else if (name == "mnuRead")
        mnuRead_Click();
    else if (name == "mnuWrite")
        mnuWrite_Click();
    else if (name == "mnuVerify")
        mnuVerify_Click();
    else if (name == "mnuAbout")
        mnuAbout_Click();
    return true;
}

}  // namespace pagerprog
