// Everything a read, write or verify of pagerctl runs with: the console for messages
// (with a log of them), the programmer link, a fresh main window and the headless
// programming runs over both. Messages come out on the error stream as they are shown.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "cli/cli_event_pump.h"
#include "cli/cli_io.h"
#include "cli/console_messages.h"
#include "cli/headless_window.h"
#include "editor/headless_programmer.h"
#include "editor/message_log.h"
#include "setup/link_options.h"
#include "setup/link_stack.h"

namespace pagerprog::cli {

class ProgrammingSession {
  public:
    // `command` names the command in error lines ("pagerctl read: ...").
    ProgrammingSession(CliIo& io, std::string command);

    // Builds the link and starts the window. False (the reason on the error stream,
    // exit status kExitUsage) when the link cannot be built. With `verbose` the link
    // says after each transfer how it timed its steps.
    bool start(const setup::LinkOptions& options, bool verbose = false);
    // Opens a table file into the window (after checking it). False (the reason on the
    // error stream, status kExitUsage) when it cannot be used.
    bool open_input(const std::filesystem::path& file);
    // Runs the programmer detection once, as the window's start-up does (on the USB link
    // its failure is reported). Skipped (true) when the board's port was given. False
    // (status kExitFailed) when no board answered.
    bool detect();

    // "Write Mode", so that a Write is not refused.
    void choose_write_mode();

    HeadlessProgrammer& programmer() { return *programmer_; }
    HeadlessWindow& window() { return *window_; }
    ConsoleMessages& console() { return console_; }
    // Where the session's own messages are shown (the run's log, then the console).
    Messages& messages() { return log_; }
    setup::LinkStack& link() { return *stack_; }

    // Tells why the hardware may not have answered, when the backend knows.
    void explain_access_problem();
    // After a failed run: tells why its transfer could not begin (the port held by
    // another program), when that was the reason.
    void explain_transfer_problem();
    // Writes the error line "pagerctl COMMAND: text".
    void error(std::string_view text);
    // The end of the session: flushes the trace and writes the virtual pager back.
    // Returns `status`, or kExitFailed when that failed.
    int finish(int status);

  private:
    CliIo& io_;
    std::string command_;
    ConsoleMessages console_;
    MessageLog log_;
    std::unique_ptr<CliEventPump> pump_;
    std::unique_ptr<setup::LinkStack> stack_;
    std::unique_ptr<HeadlessWindow> window_;
    std::unique_ptr<HeadlessProgrammer> programmer_;
};

}  // namespace pagerprog::cli
