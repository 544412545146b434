// A main window wired to the parallel-port link and a simulated board with a virtual
// pager, whose programming dialogs are shown by a test host that activates them and then
// runs the test's script of presses. Time is a fake clock: no test waits for real.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codecs/capcode.h"
#include "editor/dialog_host.h"
#include "editor/link_programming_runs.h"
#include "editor/main_window.h"
#include "editor/programming_dialog.h"
#include "editor_fixture.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/port_io.h"
#include "link/simulated_lpt_board.h"

namespace pagerprog::test {

// Lets a test act at the moments the link lets window events run.
class ScriptedPump final : public EventPump {
  public:
    void pump() override {
        ++count;
        if (during)
            during();
    }
    std::function<void()> during;
    int count = 0;
};

// Counts every register access before passing it on.
class CountingPortIo final : public PortIo {
  public:
    explicit CountingPortIo(PortIo& inner) : inner_(inner) {}
    std::uint8_t Inp32(std::uint16_t port) override {
        ++accesses;
        return inner_.Inp32(port);
    }
    void Out32(std::uint16_t port, std::uint8_t value) override {
        ++accesses;
        inner_.Out32(port, value);
    }
    int accesses = 0;

  private:
    PortIo& inner_;
};

// Remembers the order of the changes a model reports, with a snapshot taken by `probe`.
class RecordingObserver final : public ModelObserver {
  public:
    void control_changed(const std::string& name) override {
        names.push_back(name);
        if (probe)
            probe(name);
    }
    void focus_changed(const std::string&) override {}
    std::vector<std::string> names;
    std::function<void(const std::string&)> probe;
};

// Shows the dialog as a person at the window would use it: activation, then the test's
// script while the dialog is open, then "Exit" if it is still open.
class TestDialogHost final : public DialogHost {
  public:
    void show_modal(ProgrammingDialog& dialog) override {
        ++shown;
        current = &dialog;
        dialog.set_observer(&observer);
        dialog.Form_Activate();
        if (!dialog.closed() && script)
            script(dialog);
        if (!dialog.closed()) {
            EXPECT_TRUE(dialog.cmdExit_Click());
        }
        dialog.set_observer(nullptr);
        current = nullptr;
    }

    std::function<void(ProgrammingDialog&)> script;
    RecordingObserver observer;
    ProgrammingDialog* current = nullptr;
    int shown = 0;
};

// The text and check state of every control: what the person sees.
struct ControlLook {
    std::string name, text;
    bool checked, visible, enabled;
    int selected;
    friend bool operator==(const ControlLook&, const ControlLook&) = default;
};

inline std::vector<ControlLook> look_of(const MainWindow& window) {
    std::vector<ControlLook> look;
    for (const Control& c : window.controls())
        look.push_back({c.name, c.text, c.checked, c.visible, c.enabled, c.selected});
    return look;
}

class ProgrammingRunTest : public ::testing::Test {
  protected:
    // Builds the window on the link and runs its start-up (calibration and detection
    // included); the start-up's messages are forgotten.
    MainWindow& start() {
        MainWindowSetup setup;
        setup.link_kind = LinkKind::Lpt;
        // A directory that does not exist: no "default.tbl" is loaded.
        setup.app_dir = fs::temp_directory_path() / "pagerprog-runs-test-no-such-dir";
        window_ = std::make_unique<MainWindow>(setup, messages_, pump_, dialogs_);
        runs_ = std::make_unique<LinkProgrammingRuns>(link_, *window_, messages_, host_);
        window_->set_programming_runs(runs_.get());
        window_->Form_Load();
        messages_.shown.clear();
        return *window_;
    }
    MainWindow& w() { return *window_; }
    const Control& ctl(std::string_view name) {
        const Control* c = window_->find(name);
        if (c == nullptr) {
            ADD_FAILURE() << "no control " << name;
            static const Control none;
            return none;
        }
        return *c;
    }

    // Capcode boxes can only be typed into in "Modify Mode".
    void type_capcode(int index, std::string_view text) {
        const std::string box = "txtAddr(" + std::to_string(index) + ")";
        ASSERT_TRUE(w().type_text(box, text));
        w().picTabBack_MouseMove();  // leaving the box stores the entry
    }
    void write_mode() { ASSERT_TRUE(w().click("WriteOpt")); }
    std::uint32_t pager_capcode(int index) const { return capcode_value(board_.pager(), index); }
    std::uint32_t image_capcode(int index) const { return capcode_value(window_->image(), index); }

    FakeClock clock_{0, 10'000};
    SimulatedLptBoard board_{clock_};
    CountingPortIo port_{board_};
    RecordingMessages messages_;
    ScriptedPump pump_;
    FakeFileDialogs dialogs_;
    LptLink link_{port_, clock_, messages_, pump_};
    TestDialogHost host_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<LinkProgrammingRuns> runs_;
};

}  // namespace pagerprog::test
