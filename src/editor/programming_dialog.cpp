// The dialog's controls, its progress bar and its closing.
#include "editor/programming_dialog.h"

#include "editor/programming_dialog_design.h"
#include "link/programmer_link.h"

namespace pagerprog {

ProgrammingDialog::ProgrammingDialog(PagerCommand command, ProgrammerLink& link, MainWindow& window,
                                     Messages& messages)
    : command_(command), link_(link), window_(window), messages_(messages) {
    build_controls();
    link_.set_view(this);
}

ProgrammingDialog::~ProgrammingDialog() {
    link_.set_view(nullptr);
}

void ProgrammingDialog::build_controls() {
    for (const DialogControlDesign& d : kProgrammingDialogDesign) {
        Control c;
        c.name = d.name;
        c.kind = d.kind;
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
    return !closed_ && !busy_ && write != nullptr && write->visible && write->enabled;
}

bool ProgrammingDialog::cmdExit_Click() {
    const Control* exit = controls_.find("cmdExit");
    if (closed_ || busy_ || exit == nullptr || !exit->visible || !exit->enabled)
        return false;
    Form_Unload();
    return true;
}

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
    if (closed_)
        return;
    closed_ = true;
    // The form's own entry tells the view that the window goes.
    Control* form = controls_.find("Form2");
    if (form != nullptr && form->visible)
        controls_.set_visible("Form2", false);
    else
        controls_.notify("Form2");
}

// ----- PB1 and Label1

void ProgrammingDialog::set_pb1_position(int position) {
    if (pb1_.position == position)
        return;
    pb1_.position = position;
    controls_.notify("PB1");
}

void ProgrammingDialog::set_pb1_maximum(int maximum) {
    if (pb1_.maximum == maximum)
        return;
    pb1_.maximum = maximum;
    controls_.notify("PB1");
}

void ProgrammingDialog::set_pb1_colour(BarColour colour) {
    if (pb1_.colour == colour)
        return;
    pb1_.colour = colour;
    controls_.notify("PB1");
}

void ProgrammingDialog::set_pb1_visible(bool visible) {
    controls_.set_visible("PB1", visible);
}

void ProgrammingDialog::set_label1_text(std::string_view text) {
    controls_.set_text("Label1", text);
}

}  // namespace pagerprog
