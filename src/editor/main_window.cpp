// The main window model: its controls, the event entry points and the focus rules.
// The handlers themselves live in the main_window_*.cpp files by subject.
#include "editor/main_window.h"

#include "codecs/box_text.h"
#include "editor/control_name.h"
#include "editor/layout_record.h"
#include "editor/main_window_controls.h"
#include "editor/main_window_handlers.h"
#include "image/messages.h"

namespace pagerprog {

// Controls are built in their design state before anything else; the current table file starts as
// the default table in the program directory.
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

namespace {

// The design position is copied only when the row has one, so a control without it gets no
// positions in its layout record.
Control from_design(const ControlDesign& design) {
    Control c;
    c.name = design.name;
    c.kind = design.kind;
    c.container = design.container;
    c.text = design.text;
    for (std::string_view entry : design.entries)
        c.entries.emplace_back(entry);
    c.visible = design.visible;
    c.enabled = design.enabled;
    c.checked = design.checked;
    c.max_length = design.max_length;
    c.tool_tip = design.tool_tip;
    c.shortcut = design.shortcut;
    c.tag = design.tag;
    if (design.has_geometry)
        c.design = design.design;
    c.font_size = design.font_size;
    c.z_order = design.z_order;
    return c;
}

// Keeps the form row's design size and the window's declared design size equal at compile time.
static_assert(kMainWindowForm.design.width == MainWindow::kDesignWidth &&
              kMainWindowForm.design.height == MainWindow::kDesignHeight);

}  // namespace

// The form comes first, then the rows of kMainWindowControls in table order.
void MainWindow::build_controls() {
    controls_.add(from_design(kMainWindowForm));
    for (const ControlDesign& design : kMainWindowControls)
        controls_.add(from_design(design));
}

// The observer lives on the control set, so control changes and the focus changes from move_focus
// reach the same listener.
void MainWindow::set_observer(ModelObserver* observer) {
    controls_.set_observer(observer);
}

const std::string& MainWindow::caption() const {
    // "Form1" is always added by build_controls, so the lookup is never null.
    return controls_.find("Form1")->text;
}

bool MainWindow::modify_mode() const {
    const Control* c = controls_.find("ModifyOpt");
    // A missing "ModifyOpt" counts as not in Modify Mode.
    return c != nullptr && c->checked;
}

int MainWindow::range_position() const {
    const Control* c = controls_.find("cboDefault");
    return c == nullptr ? -1 : c->selected;
}

std::string MainWindow::text_of(std::string_view name) const {
    // Unknown names give empty text, so callers need no null check.
    const Control* c = controls_.find(name);
    return c == nullptr ? std::string() : c->text;
}

void MainWindow::set_box_text(std::string_view name, std::string_view text) {
    // Code-side text change: no focus move and no clipping, unlike set_text.
    controls_.set_text(name, text);
}

void MainWindow::warn(std::string_view text) {
    // Only an Ok button is offered and the answer is ignored.
    messages_.show(text, MessageIcon::Warning, MessageButtons::Ok);
}

// ----- Which controls a person can reach

namespace {

// Clips a UTF-8 text to `limit` characters (0: no limit).
std::string clip_characters(std::string_view text, int limit) {
    if (limit <= 0)
        return std::string(text);
    int count = 0;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Counts characters by skipping UTF-8 continuation bytes, so none is split: "äbc" with
        // limit 2 keeps "äb", three bytes.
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
    // The form itself never takes input, and nothing does once the program has ended.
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
        // A container name that matches no control ends the walk with null and refuses input.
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
    // Moving to the control that already holds the focus runs neither LostFocus nor GotFocus.
    if (name == focused_)
        return;
    // LostFocus runs with the redirect set to the target; whatever it leaves there becomes the
    // focus, so a handler that calls move_focus with its own name keeps the focus and has its
    // GotFocus run again.
    in_focus_change_ = true;
    const std::string old = focused_;
    focus_redirect_ = name;
    run_handler(ControlEvent::LostFocus, old);
    const std::string next = focus_redirect_;
    in_focus_change_ = false;
    focused_ = next;
    // The view hears the new focus before GotFocus runs.
    if (controls_.observer() != nullptr)
        controls_.observer()->focus_changed(focused_);
    run_handler(ControlEvent::GotFocus, focused_);
}

void MainWindow::focus_background_first() {
    // Moving the focus away runs the edited box's LostFocus first, so a pending entry is checked,
    // and maybe rejected, before the event pump runs and the caller goes on.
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
    // Unknown controls, kinds that take no GotFocus and unreachable controls are refused before
    // any focus moves.
    if (c == nullptr || !control_takes(c->kind, ControlEvent::GotFocus) || !accepts_input(name))
        return false;
    move_focus(name);
    // False when the old control's LostFocus redirected the focus elsewhere.
    return focused_ == name;
}

// ----- Handlers

void MainWindow::run_handler(ControlEvent event, std::string_view name, char* key) {
    const ControlHandler* row = find_handler(event, name);
    // A control without a row for this event is silently ignored.
    if (row == nullptr)
        return;
    // The table pairs array rows with index handlers and KeyPress with key handlers.
    const int index = parse_control_name(name).index.value_or(0);
    char no_key = 0;
    // Calls without a key hand key handlers a local dummy, so they may write to it freely.
    char& k = key != nullptr ? *key : no_key;
    const auto& h = row->handler;
    if (const auto* plain = std::get_if<ControlHandler::Plain>(&h))
        (this->**plain)();
    else if (const auto* indexed = std::get_if<ControlHandler::Indexed>(&h))
        (this->**indexed)(index);
    else if (const auto* keyed = std::get_if<ControlHandler::Key>(&h))
        (this->**keyed)(k);
    else if (const auto* both = std::get_if<ControlHandler::IndexedKey>(&h))
        (this->**both)(index, k);
}

// ----- Keys and text

std::optional<char> MainWindow::key_press(std::string_view name, char c) {
    if (!focus(name))
        return std::nullopt;
    run_handler(ControlEvent::KeyPress, name, &c);
    // A handler swallows the key by setting it to 0.
    if (c == 0)
        return std::nullopt;
    return c;
}

bool MainWindow::set_text(std::string_view name, std::string_view text) {
    const Control* c = controls_.find(name);
    if (c == nullptr || c->kind != ControlKind::TextBox || !focus(name)) {
        // A refused change notifies the observer so the view reads the model's text back over what
        // it may already show.
        controls_.notify(std::string(name));
        return false;
    }
    // The box's max_length counts characters, not bytes; 0 keeps everything.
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
    // Only the focused box gets KeyUp; no focus move happens here, unlike key_press.
    if (c == nullptr || focused_ != name || !accepts_input(name))
        return false;
    run_handler(ControlEvent::KeyUp, name);
    return true;
}

// For "12" into a box: each character goes through key_press, is appended unless swallowed, then
// KeyUp runs; once the focus leaves, the rest is dropped and the result is still true.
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

void MainWindow::check_from_code(std::string_view name, bool checked) {
    // Only an actual change runs the Click handler; setting the same value again is silent.
    if (controls_.set_checked(name, checked))
        run_handler(ControlEvent::Click, name);
}

void MainWindow::select_from_code(std::string_view name, int index) {
    if (controls_.set_selected(name, index))
        run_handler(ControlEvent::Click, name);
}

bool MainWindow::click(std::string_view name) {
    const Control* c = controls_.find(name);
    if (c == nullptr)
        return false;
    // Menu items go to menu(), which does its own reach check.
    if (c->kind == ControlKind::MenuItem)
        return menu(name);
    if (!accepts_input(name))
        return false;
    switch (c->kind) {
        case ControlKind::CheckBox:
            // Check boxes toggle, while option buttons can only be turned on.
            return set_checked(name, !c->checked);
        case ControlKind::OptionButton:
            return set_checked(name, true);
        case ControlKind::Button:
        case ControlKind::Picture:
            // A focus kept by a box that rejected its entry cancels the press.
            if (!focus(name))
                return false;
            run_handler(ControlEvent::Click, name);
            return true;
        default:
            // Other kinds, such as text boxes and lists, return false without notifying the view.
            return false;
    }
}

bool MainWindow::set_checked(std::string_view name, bool checked) {
    const Control* c = controls_.find(name);
    // Unchecking an option button is refused: an option is cleared only by choosing another of its
    // group.
    const bool box = c != nullptr && (c->kind == ControlKind::CheckBox ||
                                      (c->kind == ControlKind::OptionButton && checked));
    if (!box || !focus(name)) {
        controls_.notify(std::string(name));
        return false;
    }
    // Option buttons run Click even when already selected; check boxes run it only on a change.
    if (c->kind == ControlKind::OptionButton) {
        // Selecting an option button clears the others of its container.
        const std::string container = c->container;
        // Every option button sharing the container name forms one group.
        for (const Control& other : controls_.all()) {
            if (other.kind == ControlKind::OptionButton && other.container == container &&
                other.name != name)
                controls_.set_checked(other.name, false);
        }
        controls_.set_checked(name, true);
        run_handler(ControlEvent::Click, name);
        return true;
    }
    if (controls_.set_checked(name, checked))
        run_handler(ControlEvent::Click, name);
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
    run_handler(ControlEvent::Click, name);
    return true;
}

bool MainWindow::menu(std::string_view name) {
    const Control* c = controls_.find(name);
    // A menu item is reachable only while it and every control holding it are visible and enabled.
    if (c == nullptr || c->kind != ControlKind::MenuItem || !accepts_input(name))
        return false;
    run_handler(ControlEvent::Click, name);
    return true;
}

}  // namespace pagerprog
