// The programming dialog "Pager Program" (the window `Form2`, shown by ui::Form2) as a
// model, without any toolkit: its controls, the
// progress bar that shows the link's reports, and the programming run it carries out for
// one Pager command.
//
// A dialog lives for one programming run. Whoever shows it (a DialogHost) calls
// `Form_Activate` once it is on the screen; Read, Verify and a Write without
// auto-increase run there and close the dialog themselves. A Write with an auto-increase
// box ticked leaves the dialog waiting: each `cmdWrite_Click` writes the next pager and
// raises the capcodes, `cmdExit_Click` or the close box (`request_close`) ends the run.
//
// Binding a view: `controls()` lists the window "Form2" and its controls in the
// dialog's order (design look in programming_dialog_design.h), `pb1()` the bar of
// "PB1". The observer hears `control_changed(name)` for every change of a control, for
// "PB1" also when its bar changes, and for "Form2" when the dialog closes (its
// `visible` becomes false, `closed()` true); the view then closes its window.
//
// No second transfer ever starts inside the first. The transfers let pending window
// events run, so presses and the close box can arrive while one runs: they are refused
// (return false) then. The close box works while the auto-increase run waits.
#pragma once

#include <string_view>
#include <vector>

#include "editor/control_set.h"
#include "editor/programming_dialog_design.h"
#include "editor/window_host.h"
#include "link/host.h"
#include "link/link_observer.h"

namespace pagerprog {

class MainWindow;
class ProgrammerLink;

// The bar of PB1. Positions above the maximum are kept as they are (a write ends at 77
// against the maximum of 76) and show a full bar.
struct ProgressBarState {
    int position = 0;
    int maximum = kPB1DesignMaximum;
    BarColour colour = kBarPurple;
};

// What the dialog's last step came to.
enum class RunResult {
    None,       // not activated yet
    Waiting,    // auto-increase run: waiting for "Write", nothing written by this step
    Succeeded,  // the read, write or verify went through
    Failed,     // the transfer or the detection failed (the link has said why)
    Refused,    // Write in "Modify Mode": nothing reached the programmer
};

class ProgrammingDialog final : public LinkObserver {
  public:
    // Client area, twips.
    static constexpr int kWidth = 5205;
    static constexpr int kHeight = 3975;

    // Builds the dialog in its design state for `command` and makes it the link's
    // observer until it is destroyed, when the link's observer before it comes back. The
    // references must outlive the dialog.
    ProgrammingDialog(PagerCommand command, ProgrammerLink& link, MainWindow& window,
                      Messages& messages);
    ~ProgrammingDialog() override;
    ProgrammingDialog(const ProgrammingDialog&) = delete;
    ProgrammingDialog& operator=(const ProgrammingDialog&) = delete;

    void set_observer(ModelObserver* observer) { controls_.set_observer(observer); }

    // ----- Reading the dialog
    const std::vector<Control>& controls() const { return controls_.all(); }
    const Control* find(std::string_view name) const { return controls_.find(name); }
    const ProgressBarState& pb1() const { return pb1_; }
    PagerCommand command() const { return command_; }
    RunResult result() const { return result_; }
    // Unloaded: by itself at the end of a run, by "Exit" or by the close box.
    bool closed() const { return closed_; }
    // A transfer (or the activation that runs one) is under way.
    bool transfer_running() const { return busy_; }
    // The auto-increase run waits for "Write" or "Exit".
    bool waiting() const;

    // ----- Events
    // Carries out the run of the command; only the first call acts.
    void Form_Activate();
    // One write of the auto-increase run. Refused unless the run is waiting.
    bool cmdWrite_Click();
    // Ends the auto-increase run. Refused unless the run is waiting.
    bool cmdExit_Click();
    // The window's close box: refused while a transfer runs, otherwise unloads.
    bool request_close();
    // Unloads the dialog; nothing else changes (flags and capcode boxes keep their
    // values). Further calls do nothing.
    void Form_Unload();

    // Raises capcode `index` (0 or 1) by one in the main window's box and in the image;
    // at the limit the main window shows "Capcode n > 2097151 so can not be increase!".
    void set_capcode(int index);

    // ----- LinkObserver: the link's reports during a transfer, shown in PB1 (visible,
    // maximum, position, colour) and Label1 (the activity's text). The connection and
    // the polling go on to the link's observer from before the dialog.
    void progress_shown(bool shown) override;
    void progress_maximum(int maximum) override;
    void progress_position(int position) override;
    void progress_direction(TransferDirection direction) override;
    void activity(LinkActivity activity) override;
    void connection(bool connected) override;
    void polling(bool run) override;

  private:
    void build_controls();
    void read_run();
    void write_run();
    void verify_run();
    // WriteSeqential of the main window's image, then the link's idle state.
    bool write_image();
    void close();

    PagerCommand command_;
    ProgrammerLink& link_;
    MainWindow& window_;
    Messages& messages_;
    LinkObserver* outer_;  // the link's observer before the dialog; may be null

    ControlSet controls_;
    ProgressBarState pb1_;
    RunResult result_ = RunResult::None;
    bool activated_ = false;
    bool busy_ = false;
    bool closed_ = false;
};

}  // namespace pagerprog
