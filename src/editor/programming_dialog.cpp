// The dialog's controls, its progress bar and its closing.
#include "editor/programming_dialog.h"

#include "editor/programming_dialog_design.h"
#include "link/programmer_link.h"

namespace pagerprog {

// Controls are built before the dialog becomes the link's observer. The observer it replaces is
// kept in outer_ and put back by the destructor; it may be null.
ProgrammingDialog::ProgrammingDialog(PagerCommand command, ProgrammerLink& link, MainWindow& window,
                                     Messages& messages)
    : command_(command),
      link_(link),
      window_(window),
      messages_(messages),
      outer_(link.observer()) {
    build_controls();
    link_.set_observer(this);
}

ProgrammingDialog::~ProgrammingDialog() {
    link_.set_observer(outer_);
}

void ProgrammingDialog::build_controls() {
    for (const DialogControlDesign& d : kProgrammingDialogDesign) {
        Control c;
        c.name = d.name;
        c.kind = d.kind;
        // Only the form has no container; every other design row sits in Form2.
        c.container = d.kind == ControlKind::Form ? "" : "Form2";
        c.text = d.text;
        c.visible = d.visible;
        c.design = d.design;
        c.font_size = d.font_size;
        c.fore_color = d.fore_color;
        controls_.add(std::move(c));
    }
}

bool ProgrammingDialog::waiting() const {
    const Control* write = controls_.find("cmdWrite");
    // cmdWrite_Click disables Write for its own transfer, so presses that arrive during that write
    // are refused here.
    return !closed_ && !busy_ && write != nullptr && write->visible && write->enabled;
}

bool ProgrammingDialog::cmdExit_Click() {
    const Control* exit = controls_.find("cmdExit");
    if (closed_ || busy_ || exit == nullptr || !exit->visible || !exit->enabled)
        return false;
    Form_Unload();
    return true;
}

// The close box needs no visible button, so it also works before activation and while the
// auto-increase run waits.
bool ProgrammingDialog::request_close() {
    if (closed_ || busy_)
        return false;
    Form_Unload();
    return true;
}

void ProgrammingDialog::Form_Unload() {
    close();
}

void ProgrammingDialog::close() {
    // Repeated calls return early, so the view hears of the close only once.
    if (closed_)
        return;
    closed_ = true;
    // The form's own entry tells the view that the window goes.
    Control* form = controls_.find("Form2");
    // If Form2 is already hidden, an explicit notify still tells the view that the dialog closed.
    if (form != nullptr && form->visible)
        controls_.set_visible("Form2", false);
    else
        controls_.notify("Form2");
}

// ----- The link's reports: PB1 and Label1

void ProgrammingDialog::progress_position(int position) {
    // Unchanged values are dropped, so PB1 is only announced on a real change. The maximum and the
    // colour follow the same rule.
    if (pb1_.position == position)
        return;
    pb1_.position = position;
    controls_.notify("PB1");
}

void ProgrammingDialog::progress_maximum(int maximum) {
    if (pb1_.maximum == maximum)
        return;
    pb1_.maximum = maximum;
    controls_.notify("PB1");
}

void ProgrammingDialog::progress_direction(TransferDirection direction) {
    // A write (ToPager) gets the system highlight colour; any other direction gets purple.
    const BarColour colour = pb1_colour(direction);
    if (pb1_.colour == colour)
        return;
    pb1_.colour = colour;
    controls_.notify("PB1");
}

void ProgrammingDialog::progress_shown(bool shown) {
    controls_.set_visible("PB1", shown);
}

void ProgrammingDialog::activity(LinkActivity activity) {
    controls_.set_text("Label1", label1_text(activity));
}

void ProgrammingDialog::connection(bool connected) {
    // Connection and polling reports pass through to the observer from before the dialog, if there
    // is one.
    if (outer_ != nullptr)
        outer_->connection(connected);
}

void ProgrammingDialog::polling(bool run) {
    if (outer_ != nullptr)
        outer_->polling(run);
}

}  // namespace pagerprog
