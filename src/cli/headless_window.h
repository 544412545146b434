// The main window without a screen, as the command line drives it: started fresh (its
// program folder is an empty temporary folder, so no "default.tbl" is loaded), then
// driven through the same events a person's clicks and keys produce. Its messages go to
// the error stream as they come up.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/console_messages.h"
#include "cli/temp_dir.h"
#include "editor/link_kind.h"
#include "editor/main_window.h"
#include "editor/window_host.h"
#include "link/host.h"

namespace pagerprog::cli {

// Answers the next file dialog with the file given; any further dialog is cancelled,
// so a command that would ask again ends instead of looping.
class ScriptedFileDialogs final : public FileDialogs {
  public:
    void answer_next(std::filesystem::path file) { next_ = std::move(file); }
    std::optional<std::filesystem::path> open_file(const std::filesystem::path&,
                                                   std::string_view) override;
    std::optional<std::filesystem::path> save_file(const std::filesystem::path&,
                                                   std::string_view) override;

  private:
    std::optional<std::filesystem::path> next_;
};

class HeadlessWindow {
  public:
    // Every message ends up on `messages` (the console). `through` is what the window
    // shows its messages on when they must pass something else first (a log of the
    // programming run that forwards to the console); null for the console itself.
    // Both must outlive the window.
    explicit HeadlessWindow(ConsoleMessages& messages, LinkKind kind = LinkKind::Lpt,
                            Messages* through = nullptr);

    // False (with error()) when the temporary program folder could not be made; the
    // window is then not started.
    bool ok() const { return app_dir_.ok(); }
    const std::string& error() const { return app_dir_.error(); }

    // Form_Load. With programming runs handed to the window first, the start-up also
    // calibrates and detects the programmer.
    void start();
    // "File" > "Open" with `file` chosen in the dialog. True when the file was loaded
    // (no message came up).
    bool open(const std::filesystem::path& file);
    // "File" > "Save ": writes the current table file (the one opened) safely. True
    // when the file holds what the window saved (no message came up, and the file
    // reads back as the window's image, range and multiplier).
    bool save();

    MainWindow& window() { return window_; }
    const MainWindow& window() const { return window_; }
    ConsoleMessages& messages() { return messages_; }
    EventPump& pump() { return pump_; }

  private:
    TempDir app_dir_;
    ConsoleMessages& messages_;
    NullEventPump pump_;
    ScriptedFileDialogs dialogs_;
    MainWindow window_;
};

}  // namespace pagerprog::cli
