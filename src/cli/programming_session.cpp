/*
 * Builds and holds the objects one programming command needs, and tears them down in order. The
 * constructor ties the console to the error stream and the message log to the console. start
 * builds the event pump, the link stack, the window and then the programmer, each from the ones
 * before it. open_input, detect and choose_write_mode prepare a run and need a successful start.
 * finish releases the programmer before finishing the stack, and it also works when start failed.
 */
#include "cli/programming_session.h"

#include <algorithm>

#include "cli/exit_status.h"
#include "image/table_input.h"
#include "link/programmer_link.h"
#include "serial/qt_serial_lib.h"

namespace pagerprog::cli {

// log_ takes the address of console_, which is declared before it and so already constructed.
ProgrammingSession::ProgrammingSession(CliIo& io, std::string command)
    : io_(io), command_(std::move(command)), console_(io.err), log_(&console_) {}

void ProgrammingSession::error(std::string_view text) {
    io_.err << "pagerctl " << command_ << ": " << text << '\n';
    io_.err.flush();
}

bool ProgrammingSession::start(const setup::LinkOptions& options, bool verbose) {
    // The pump is created first because the stack build takes it by reference.
    pump_ = std::make_unique<CliEventPump>(!options.fake_time());
    setup::LinkStackSettings settings;
    settings.serial_lib = make_qt_serial_lib;
    setup::LinkStack::Result built = setup::LinkStack::build(options, log_, *pump_, settings);
    if (!built.stack) {
        error(built.error);
        return false;
    }
    stack_ = std::move(built.stack);
    pump_->set_link_blocks(stack_->waits_block_on_the_port());
    if (verbose) {
        // The callback captures this, so the session must outlive the link that calls it.
        stack_->link().set_timing_log([this](std::string_view line) {
            io_.err << "pagerctl " << command_ << ": " << line << '\n';
            io_.err.flush();
        });
    }
    window_ = std::make_unique<HeadlessWindow>(console_, stack_->kind(), &log_);
    if (!window_->ok()) {
        error(window_->error());
        return false;
    }
    // The window starts without the programming runs: the detection is this session's
    // own step (skipped when the board's port is given).
    window_->start();
    // Created last because it takes the window and the link built just before.
    programmer_ = std::make_unique<HeadlessProgrammer>(window_->window(), stack_->link(), log_);
    return true;
}

bool ProgrammingSession::open_input(const std::filesystem::path& file) {
    const TableInput input = read_table_input(file);
    if (!input.ok) {
        error(input.error);
        return false;
    }
    if (!window_->open(file)) {
        error(file.string() + ": the window could not open it");
        return false;
    }
    // What goes into the pager is the file's image, byte for byte.
    const PagerImage& image = window_->window().image();
    // Compares each image byte with the file's leading bytes; any difference refuses the file
    // before a run can use it.
    if (!std::equal(image.begin(), image.end(), input.bytes.begin())) {
        error(file.string() + ": the window did not load the file's image unchanged");
        return false;
    }
    return true;
}

bool ProgrammingSession::detect() {
    if (stack_->board_port_given())
        return true;
    MainWindow& w = window_->window();
    // The flag is raised only around the detection call, so detection runs as it does at window
    // start-up and the window returns to normal afterwards.
    w.state().StartupDetect = true;
    const bool found = programmer_->runs().detect_programmer();
    w.state().StartupDetect = false;
    if (!found) {
        explain_access_problem();
        error("no programmer board answered");
    }
    return found;
}

void ProgrammingSession::choose_write_mode() {
    window_->window().set_checked("WriteOpt", true);
}

void ProgrammingSession::explain_access_problem() {
    // The null check lets both explain methods be called even when start never built a stack.
    const std::string problem = stack_ ? stack_->link().access_problem() : std::string{};
    if (!problem.empty())
        error(problem);
}

void ProgrammingSession::explain_transfer_problem() {
    const std::string problem = stack_ ? stack_->link().transfer_problem() : std::string{};
    if (!problem.empty())
        error(problem);
}

int ProgrammingSession::finish(int status) {
    // The programming runs go before the window and the link they use.
    programmer_.reset();
    if (!stack_)
        return status;
    std::string failure;
    if (!stack_->finish(failure)) {
        error(failure);
        // A stack failure turns a success into kExitFailed, but an earlier failure status is kept
        // as it is.
        return status == kExitOk ? kExitFailed : status;
    }
    return status;
}

}  // namespace pagerprog::cli
