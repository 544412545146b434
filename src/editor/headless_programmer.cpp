/*
 * Drives the Pager commands through the main window's own menu handlers, with a synchronous host
 * standing in for the modal dialog; each call notes the log's length first so its outcome holds
 * only the messages it produced.
 */
#include "editor/headless_programmer.h"

#include "editor/main_window.h"

namespace pagerprog {

// host_ is declared before runs_, so it already exists when runs_ takes it by reference.
HeadlessProgrammer::HeadlessProgrammer(MainWindow& window, ProgrammerLink& link, MessageLog& log)
    : window_(window), log_(log), runs_(link, window, log, host_) {
    window_.set_programming_runs(&runs_);
}

HeadlessProgrammer::~HeadlessProgrammer() {
    window_.set_programming_runs(nullptr);
}

HeadlessStartUp HeadlessProgrammer::start_up() {
    const std::size_t mark = log_.entries().size();
    window_.Form_Load();
    return {runs_.programmer_found(), log_.since(mark)};
}

HeadlessOutcome HeadlessProgrammer::run(PagerCommand command, int auto_increase_writes) {
    const std::size_t mark = log_.entries().size();
    const int runs_before = runs_.runs();
    host_.set_writes_per_run(auto_increase_writes);
    if (command == PagerCommand::Read)
        window_.mnuRead_Click();
    else if (command == PagerCommand::Write)
        window_.mnuWrite_Click();
    else if (command == PagerCommand::Verify)
        window_.mnuVerify_Click();

    HeadlessOutcome outcome;
    // A command the window refuses never reaches the runs, so an unchanged counter means no dialog
    // opened.
    outcome.started = runs_.runs() != runs_before;
    outcome.result = outcome.started ? runs_.last_result() : RunResult::None;
    outcome.success = outcome.result == RunResult::Succeeded;
    outcome.messages = log_.since(mark);
    return outcome;
}

}  // namespace pagerprog
