// The main window `Form1` as a model of its controls, without any toolkit.
//
// Names of the windows: a model is named for what it is (MainWindow, ProgrammingDialog,
// AboutBox, in pagerprog); the Qt window that shows it keeps the window's own name, the
// name of the model's form control (ui::Form1, ui::Form2, ui::frmAbout).
//
// Reading: `controls()` lists every control in the window's control order (names as the
// handlers use them: "txtFreq", "txtAddr(0)", "chkCtl(10)", "cboCtl(3)", "FrameCapcode",
// "mnuOpen", ...; the window itself is "Form1" with the caption as its text). `find(name)`
// gives one control; `focused()` the control holding the keyboard focus.
//
// Events: a view turns what the person does into the event calls below and mirrors the
// controls back when the observer hears `control_changed`. Every event call refuses
// (returns false / nothing) a control that does not exist, is hidden, is disabled (itself
// or a control that holds it) or cannot take that event; a refused event changes nothing
// and, where the view may already show the change, reports the control as changed so the
// view reads it back. A control that lies behind another (`lies_behind`) counts as hidden
// for every event. Acting on a control that takes the focus (typing, ticking, picking,
// pressing) first brings the focus to it, as a mouse click does; when the control that had
// the focus keeps it (it rejected its entry), the event is refused.
// - focus(name): the model owns the focus. It runs the old control's LostFocus, then the
//   new one's GotFocus. A LostFocus that sends the focus back (a rejected entry) makes the
//   model keep the focus on the old control and run its GotFocus again.
// - key_press(name, c): the character the box receives after its key-press rule (upper
//   case, ...) or nothing when the key is swallowed (Enter moves the focus away).
// - set_text(name, text): the box's text after typing or editing (clipped to the box's
//   longest text). The view then sends key_up(name) for the released key.
// - click(name): buttons, option buttons, check boxes (toggles), menu items, pictures.
// - set_checked(name, v), select(name, index): check boxes and lists; the change handler
//   runs for a user change. When the model itself sets a check or selection and it
//   changes, the control's change handler runs as well, inside the model.
// - menu(name): a menu command ("mnuOpen", "mnuSave", "mnuSA", "mnuExit", "mnuRead",
//   "mnuWrite", "mnuVerify", "mnuAbout").
//
// The handlers carry the names of the design (`Form_Load`, `txtFreq_LostFocus`,
// `cboDefault_Click`, ...). Which of them an event runs for which control is listed in one
// table, kMainWindowHandlers (main_window_handlers.h), beside the design rows in
// kMainWindowControls (main_window_controls.h): a new control adds a row to each. The
// handlers may also be called directly, for example by the programming runs
// (`detect_range`, `init_ctl`, `set_capcode`) and by tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/edit_result.h"
#include "codecs/synthesizer.h"
#include "editor/about_box.h"
#include "editor/control.h"
#include "editor/control_set.h"
#include "editor/editor_state.h"
#include "editor/link_kind.h"
#include "editor/window_host.h"
#include "link/host.h"

namespace pagerprog {

struct MainWindowSetup {
    LinkKind link_kind = LinkKind::Lpt;
    // The program's directory; "default.tbl" there is loaded at start-up and is the
    // first target of "Save ".
    std::filesystem::path app_dir;
    // False: the start-up does not look for "default.tbl" (a freshly started window
    // whatever lies beside the program).
    bool open_default_table = true;
};

class MainWindow {
  public:
    // Design inner size of the window, twips.
    static constexpr int kDesignWidth = 9510;
    static constexpr int kDesignHeight = 6690;

    // Builds every control in its design state (nothing loaded yet: call Form_Load).
    // `runs` and `host` may be null: then the start-up skips calibration, the detection
    // counts as failed, Pager commands stop after their checks and About/Exit only
    // update the model.
    MainWindow(MainWindowSetup setup, Messages& messages, EventPump& pump, FileDialogs& dialogs,
               WindowHost* host = nullptr, ProgrammingRuns* runs = nullptr);

    void set_observer(ModelObserver* observer);
    void set_programming_runs(ProgrammingRuns* runs) { runs_ = runs; }
    void set_window_host(WindowHost* host) { host_ = host; }

    // ----- Reading the window
    const std::vector<Control>& controls() const { return controls_.all(); }
    const Control* find(std::string_view name) const { return controls_.find(name); }
    const std::string& focused() const { return focused_; }
    const std::string& caption() const;
    EditorState& state() { return state_; }
    const EditorState& state() const { return state_; }
    const PagerImage& image() const { return state_.image; }
    LinkKind link_kind() const { return setup_.link_kind; }
    // "Modify Mode" is selected (editing enabled, writing refused).
    bool modify_mode() const;
    // The page in front: "picSet1" ("Code and Features") or "picSet2".
    std::string active_page() const;
    // The tab page ("picSet1" or "picSet2") that holds `name`; empty outside the pages.
    std::string tab_page(std::string_view name) const;
    // The tab button that brings `page` to the front: "EMoptCode" for "picSet1",
    // "EMoptStatus" for "picSet2"; empty for anything else.
    static std::string_view tab_button(std::string_view page);
    // What keeps `name` out of a person's reach by lying behind another control: `name`
    // itself or the nearest control holding it that a shown control of the same container
    // covers wholly from in front (the channel list of the other range, the tab page in
    // the back). Empty when nothing lies in front of it. Such a control takes no focus,
    // key, click or selection.
    std::string covered_control(std::string_view name) const;
    bool lies_behind(std::string_view name) const { return !covered_control(name).empty(); }
    // The range selected in "Range Of Frequency", -1 none.
    int range_position() const;
    // The About box while it is shown (null otherwise).
    const AboutBox* about_box() const { return about_.get(); }
    // The program was ended by "Exit" or the close box.
    bool ended() const { return ended_; }

    // ----- Events from the person at the window
    bool focus(std::string_view name);
    std::optional<char> key_press(std::string_view name, char c);
    bool set_text(std::string_view name, std::string_view text);
    bool key_up(std::string_view name);
    bool click(std::string_view name);
    bool set_checked(std::string_view name, bool checked);
    bool select(std::string_view name, int index);
    bool menu(std::string_view name);
    // Typing as a person does: focus the box, then for each character key_press, the
    // text change and key_up, while the box keeps the focus. For scripted use.
    bool type_text(std::string_view name, std::string_view text);

    // ----- Start-up and refresh
    void Form_Load();
    void init_tables();
    void init_ctl();
    void READ_CONTROL();
    void detect_range();

    // ----- Tagged controls and the range list
    void chkCtl_Click(int index);
    void cboCtl_Click(int index);
    void cboDefault_Click();

    // ----- Frequency and synthesizer words
    void txtFreq_GotFocus();
    void txtFreq_KeyPress(char& key);  // key 0 afterwards: swallowed
    void txtFreq_KeyUp();
    void txtFreq_LostFocus();
    void cboChannel_Click();
    void Combo1_Click();
    void SetFreqPLL(std::int32_t freq);
    void read_pll();
    void read_freq() { read_pll(); }

    // ----- Capcodes
    void txtAddr_GotFocus(int index);
    void txtAddr_KeyPress(int index, char& key);
    void txtAddr_LostFocus(int index);
    void read_capcode();
    void optAuto1_Click();
    void optAuto2_Click();
    // Raises capcode `index` (0 or 1) by one in its box and in the image after a good
    // write; at the limit shows "Capcode n > 2097151 so can not be increase!".
    void set_capcode(int index);

    // ----- Logo, password, lock and call codes
    void txtLogo_GotFocus();
    void txtLogo_KeyPress(char& key);
    void txtLogo_KeyUp();
    void txtLogo_LostFocus();
    void read_logo();
    void txtPass_GotFocus();
    void txtPass_KeyPress(char& key);
    void txtPass_KeyUp();
    void txtPass_LostFocus();
    void read_pass();
    void txtLock1_KeyUp();
    void txtLock1_LostFocus();
    void read_lock1();
    void txtControl_GotFocus(int index);
    void txtControl_KeyPress(int index, char& key);
    void txtControl_KeyUp(int index);
    void txtControl_LostFocus(int index);

    // ----- Baud rate, alerts and option lists
    void cboBaud_Click();
    void cboAlertLength_Click();
    void cboORC_Click();
    void cboSLC_Click();
    void chkPass_Click();
    void chkSave_Click();
    void read_baud();
    void AlertLength();

    // ----- Window frame: modes, tabs, background
    void WriteOpt_Click();
    void ModifyOpt_Click();
    void EMoptCode_Click();
    void EMoptStatus_Click();
    void picTabBack_MouseMove();
    // The programmer link's verdict (USB connection polling): status line and "Pager" menu.
    void set_link_status(bool connected);
    // Starts or stops the 1000 ms connection polling (`Timer1`); disabled at start.
    void set_polling(bool enabled);

    // ----- Menus
    void mnuOpen_Click();
    // Opens `file` as "Open" opens the file chosen in its dialog, without the dialog (the
    // programs' FILE argument). A file that cannot be read is told to the user and leaves
    // the window and the current file as they were; then, or when a rejected entry is
    // pending (the flag is cleared, as "Open" does), the result is false.
    bool open_file(const std::filesystem::path& file);
    void mnuSave_Click();
    void mnuSA_Click();
    void mnuRead_Click();
    void mnuWrite_Click();
    void mnuVerify_Click();
    void mnuAbout_Click();
    void mnuExit_Click();
    void Form_Unload();

  private:
    void build_controls();
    void record_layout();
    Control* control(std::string_view name) { return controls_.find(name); }
    bool accepts_input(std::string_view name) const;

    // Code-side changes that run the control's change handler when the state changes.
    void check_from_code(std::string_view name, bool checked);
    void select_from_code(std::string_view name, int index);
    // Runs the handler kMainWindowHandlers lists for `event` on `name`, if any; `key` is
    // the KeyPress handler's key.
    void run_handler(ControlEvent event, std::string_view name, char* key = nullptr);
    // Moves the focus from code (SetFocus); inside a LostFocus it redirects the move.
    void move_focus(std::string_view name);
    void focus_background_first();

    std::string text_of(std::string_view name) const;
    void set_box_text(std::string_view name, std::string_view text);
    void warn(std::string_view text);
    void put_file_into_caption();
    void start_run(PagerCommand command);
    void lock_editing(bool locked);
    SynthesizerState synthesizer_state() const;
    void apply_frequency_result(const FrequencyEntryResult& result);
    void apply_edit_result(const EditResult& result, std::string_view box,
                           void (MainWindow::*redisplay)());
    // The Open command's load of `file`: `chosen` in a dialog (it becomes the current
    // file) or the current file itself. False when it could not be read (told to the user).
    bool load_table(const std::filesystem::path& file, bool chosen);

    MainWindowSetup setup_;
    Messages& messages_;
    EventPump& pump_;
    FileDialogs& dialogs_;
    WindowHost* host_;
    ProgrammingRuns* runs_;

    ControlSet controls_;
    EditorState state_;
    std::string focused_;
    bool in_focus_change_ = false;
    // True while init_ctl runs: the untagged list and check handlers then leave the
    // image alone, so showing a stored value never rewrites it.
    bool refreshing_ = false;
    std::string focus_redirect_;
    std::unique_ptr<AboutBox> about_;
    bool ended_ = false;
    bool loaded_ = false;
};

}  // namespace pagerprog
