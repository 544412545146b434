// What the editor model asks of whoever hosts it, beyond the message boxes and the
// event pump of link/host.h: file dialogs, the programming runs, the About box and the
// end of the program. The GUI implements them with real windows; tests record.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pagerprog {

class AboutBox;

// The standard file-open and file-save dialogs. They neither check that a file exists nor
// ask before overwriting (the commands do that) and add no extension. Cancel is an empty
// result.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // `filter` is "Table files (*.tbl)|*.tbl": description, bar, pattern.
    virtual std::optional<std::filesystem::path> open_file(const std::filesystem::path& initial_dir,
                                                           std::string_view filter) = 0;
    virtual std::optional<std::filesystem::path> save_file(const std::filesystem::path& initial_dir,
                                                           std::string_view filter) = 0;
};

// Which Pager command started a programming run.
enum class PagerCommand { Read = 0, Write = 1, Verify = 2 };

// The link side of the main window: the start-up steps that need the programmer and the
// programming dialog that carries out a Pager command. Built by the programming-run code;
// the model works without it (no calibration, detection counts as failed, no runs).
class ProgrammingRuns {
  public:
    virtual ~ProgrammingRuns() = default;
    // Start-up: create the programming dialog hidden and run its delay calibration.
    virtual void prepare() = 0;
    // Start-up: detect the programmer once (its failure messages are its own).
    // `MainWindow::state().StartupDetect` is true during this call.
    virtual bool detect_programmer() = 0;
    // Show the programming dialog modally for `command` and return when it has closed.
    // The main window has already moved the focus, set `PagerCommand` and checked
    // `InputErrorPending`.
    virtual void run(PagerCommand command) = 0;
};

// What the window host does beyond showing controls.
class WindowHost {
  public:
    virtual ~WindowHost() = default;
    // Show the About box modally; return when it has been closed.
    virtual void show_about(AboutBox& box) = 0;
    // "Exit" or the window's close box: end the program now, asking nothing.
    virtual void end_program() = 0;
};

}  // namespace pagerprog
