// Baud rate, alert length, the two time lists and the two whole-byte check boxes.
// While the refresh pass shows the image these handlers store nothing: a stored value
// that is shown by another entry (an alert length of 0 shows as "8 sec", a byte 0x1C of
// 1 shows as ticked) must come through a load or a read unchanged.
#include "codecs/option_lists.h"
#include "editor/main_window.h"

namespace pagerprog {

void MainWindow::cboBaud_Click() {
    const Control* c = controls_.find("cboBaud");
    if (refreshing_ || c == nullptr)
        return;
    encode_baud(state_.image, c->selected);
}

void MainWindow::cboAlertLength_Click() {
    const Control* c = controls_.find("cboAlertLength");
    if (refreshing_ || c == nullptr)
        return;
    const std::optional<int> entry =
        c->selected >= 0 ? std::optional<int>(c->selected) : std::nullopt;
    const std::optional<int> shown = encode_alert_length(state_.image, entry);
    select_from_code("cboAlertLength", shown.value_or(-1));
}

void MainWindow::cboORC_Click() {
    const Control* c = controls_.find("cboORC");
    if (refreshing_ || c == nullptr)
        return;
    encode_time_list(state_.image, kOutOfServiceTime, c->selected);
}

void MainWindow::cboSLC_Click() {
    const Control* c = controls_.find("cboSLC");
    if (refreshing_ || c == nullptr)
        return;
    encode_time_list(state_.image, kSequentialLockTime, c->selected);
}

void MainWindow::chkPass_Click() {
    const Control* c = controls_.find("chkPass");
    if (refreshing_ || c == nullptr)
        return;
    encode_option_byte(state_.image, kPasswordModification, c->checked);
}

void MainWindow::chkSave_Click() {
    const Control* c = controls_.find("chkSave");
    if (refreshing_ || c == nullptr)
        return;
    encode_option_byte(state_.image, kBatterySaving, c->checked);
}

void MainWindow::read_baud() {
    select_from_code("cboBaud", pagerprog::read_baud(state_.image).value_or(-1));
}

void MainWindow::AlertLength() {
    const Control* c = controls_.find("cboAlertLength");
    if (c == nullptr)
        return;
    const std::optional<int> current =
        c->selected >= 0 ? std::optional<int>(c->selected) : std::nullopt;
    const std::optional<int> shown = pagerprog::AlertLength(state_.image, current);
    select_from_code("cboAlertLength", shown.value_or(-1));
}

}  // namespace pagerprog
