// Capcodes, logo, password, lock code and call codes: the boxes' key and focus rules.
#include "codecs/box_text.h"
#include "codecs/call_code.h"
#include "codecs/capcode.h"
#include "codecs/capcode_increase.h"
#include "codecs/lock_code.h"
#include "codecs/logo.h"
#include "codecs/password.h"
#include "editor/control_name.h"
#include "editor/main_window.h"

namespace pagerprog {
namespace {

// Carriage-return character code. The KeyPress handlers compare the typed key against it, so Enter
// ends the edit instead of being typed into the box.
constexpr char kEnter = 13;

}  // namespace

// A box's encoder said what to do next: warn, show the stored value again, keep focus.
void MainWindow::apply_edit_result(const EditResult& result, std::string_view box,
                                   void (MainWindow::*redisplay)()) {
    // The order matters: the warning is shown first, then the box is refilled from the image, then
    // focus goes back to the box so the user can correct the value.
    if (result.warned())
        warn(result.warning);
    if (result.redisplay)
        (this->*redisplay)();
    if (result.keep_focus)
        move_focus(box);
}

// ----- Capcodes

void MainWindow::txtAddr_GotFocus(int index) {
    // Focusing a capcode box empties it so the user types a fresh value. The image is not changed
    // until LostFocus encodes whatever text is left.
    set_box_text(member_name("txtAddr", index), "");
}

void MainWindow::txtAddr_KeyPress(int /*index*/, char& key) {
    if (key == kEnter) {
        // Clearing the key swallows the Enter so the box never receives it. Moving focus to
        // picTabBack then fires this box's LostFocus, and that handler stores the value.
        key = 0;
        move_focus("picTabBack");
    }
}

void MainWindow::txtAddr_LostFocus(int index) {
    // An out-of-range index returns at once, so neither member_name nor encode_capcode ever sees
    // it.
    if (!capcode_index_valid(index))
        return;
    const std::string box = member_name("txtAddr", index);
    // The encoder checks the text and writes it into the image. If it asks for a redisplay,
    // read_capcode refills every capcode box, not only this one.
    apply_edit_result(encode_capcode(state_.image, index, text_of(box)), box,
                      &MainWindow::read_capcode);
}

void MainWindow::read_capcode() {
    // All kCapcodeCount texts come from the image in one call, and box i receives texts[i].
    const auto texts = pagerprog::read_capcode(state_.image);
    for (int i = 0; i < kCapcodeCount; ++i)
        set_box_text(member_name("txtAddr", i), texts[static_cast<std::size_t>(i)]);
}

void MainWindow::optAuto1_Click() {
    const Control* c = controls_.find("optAuto1");
    // A control that cannot be found counts as unchecked, so the flag becomes false rather than
    // reading through a null pointer.
    state_.AutoIncrease1 = c != nullptr && c->checked;
}

void MainWindow::optAuto2_Click() {
    const Control* c = controls_.find("optAuto2");
    state_.AutoIncrease2 = c != nullptr && c->checked;
}

void MainWindow::set_capcode(int index) {
    // Only indices below kAutoIncreaseCount can be raised; any other index is ignored.
    if (index < 0 || index >= kAutoIncreaseCount)
        return;
    const std::string box = member_name("txtAddr", index);
    const CapcodeIncrease r = pagerprog::set_capcode(state_.image, index, text_of(box));
    // There are three outcomes. A raised capcode shows its new text in the box. Otherwise a
    // non-empty warning is shown. If neither applies, the box is left alone.
    if (r.raised)
        set_box_text(box, r.text);
    else if (!r.warning.empty())
        warn(r.warning);
}

// ----- Logo

void MainWindow::txtLogo_GotFocus() {
    set_box_text("txtLogo", "");
}

void MainWindow::txtLogo_KeyPress(char& key) {
    if (key == kEnter) {
        key = 0;
        move_focus("picTabBack");
        return;
    }
    // The key is upper-cased before the logo box receives it, so the encoder only ever sees
    // upper-case letters.
    key = upper_case_key(key);
}

void MainWindow::txtLogo_KeyUp() {
    // The logo is encoded on every key release, so the image follows the box as the user types.
    apply_edit_result(encode_logo(state_.image, text_of("txtLogo")), "txtLogo",
                      &MainWindow::read_logo);
}

void MainWindow::txtLogo_LostFocus() {
    // Leaving the box refills it from the image, so text the encoder rejected does not stay on
    // screen.
    read_logo();
}

void MainWindow::read_logo() {
    set_box_text("txtLogo", pagerprog::read_logo(state_.image));
}

// ----- Password

void MainWindow::txtPass_GotFocus() {
    // Same rule as the capcode boxes: the box is emptied on focus and filled again from the image
    // when focus leaves.
    set_box_text("txtPass", "");
}

void MainWindow::txtPass_KeyPress(char& key) {
    if (key == kEnter) {
        key = 0;
        move_focus("picTabBack");
    }
}

void MainWindow::txtPass_KeyUp() {
    apply_edit_result(encode_password(state_.image, text_of("txtPass")), "txtPass",
                      &MainWindow::read_pass);
}

void MainWindow::txtPass_LostFocus() {
    read_pass();
}

void MainWindow::read_pass() {
    set_box_text("txtPass", pagerprog::read_pass(state_.image));
}

// ----- Lock code

void MainWindow::txtLock1_KeyUp() {
    // The lock code is encoded on each key release and redisplayed from the image when focus
    // leaves.
    apply_edit_result(encode_lock_code(state_.image, text_of("txtLock1")), "txtLock1",
                      &MainWindow::read_lock1);
}

void MainWindow::txtLock1_LostFocus() {
    read_lock1();
}

void MainWindow::read_lock1() {
    set_box_text("txtLock1", pagerprog::read_lock1(state_.image));
}

// ----- Call codes

void MainWindow::txtControl_GotFocus(int index) {
    set_box_text(member_name("txtControl", index), "");
}

void MainWindow::txtControl_KeyPress(int /*index*/, char& key) {
    key = upper_case_key(key);
}

void MainWindow::txtControl_KeyUp(int index) {
    // An out-of-range index returns before a box name is built or the encoder is called.
    if (index < 0 || index >= kCallCodeCount)
        return;
    const std::string box = member_name("txtControl", index);
    apply_edit_result(encode_call_code(state_.image, index, text_of(box)), box,
                      &MainWindow::READ_CONTROL);
}

void MainWindow::txtControl_LostFocus(int /*index*/) {
    // READ_CONTROL takes no index, so leaving any call-code box refreshes through the same call
    // whatever its index.
    READ_CONTROL();
}

}  // namespace pagerprog
