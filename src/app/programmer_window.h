// The main window of a program wired to its programmer link: the editor model, the Qt
// window over it, the programming runs with their Qt dialog, the link's reports into the
// model, and for the USB link the 1000 ms connection polling. The window says in its
// title when the board is simulated.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "editor/link_kind.h"

namespace pagerprog {
class EventPump;
class FileDialogs;
class LinkProgrammingRuns;
class MainWindow;
class Messages;
class UsbConnectionPoll;
class WindowLinkObserver;
}  // namespace pagerprog

namespace pagerprog::ui {
class Form1;
class QtDialogHost;
}  // namespace pagerprog::ui

namespace pagerprog::setup {
class LinkStack;
}  // namespace pagerprog::setup

namespace pagerprog::app {

class PollSafeRuns;

// Shown after the caption in the title bar while the board is simulated.
inline constexpr std::string_view kSimulatedCaptionSuffix = " (simulated board)";

class ProgrammerWindow {
  public:
    // All references must outlive the window. Nothing is loaded yet: call Form_Load.
    ProgrammerWindow(setup::LinkStack& stack, Messages& messages, EventPump& pump,
                     FileDialogs& dialogs, const std::filesystem::path& app_dir);
    ~ProgrammerWindow();
    ProgrammerWindow(const ProgrammerWindow&) = delete;
    ProgrammerWindow& operator=(const ProgrammerWindow&) = delete;

    // The window's start-up: calibration, programmer detection, "default.tbl".
    void Form_Load();

    MainWindow& model() { return *model_; }
    ui::Form1& window() { return *window_; }
    ui::QtDialogHost& dialog_host() { return *host_; }
    LinkProgrammingRuns& runs() { return *runs_; }
    setup::LinkStack& stack() { return stack_; }
    // The USB connection polling (null for the parallel port).
    UsbConnectionPoll* poll() { return poll_.get(); }

    // What to tell the user beside `message`: why the hardware could not be reached.
    std::string explanation(std::string_view message);

  private:
    setup::LinkStack& stack_;
    std::unique_ptr<MainWindow> model_;
    std::unique_ptr<ui::Form1> window_;
    std::unique_ptr<ui::QtDialogHost> host_;
    std::unique_ptr<LinkProgrammingRuns> runs_;
    std::unique_ptr<PollSafeRuns> poll_safe_runs_;
    std::unique_ptr<WindowLinkObserver> observer_;
    std::unique_ptr<UsbConnectionPoll> poll_;
};

}  // namespace pagerprog::app
