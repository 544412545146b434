// Read, Write and Verify without a window, as the command line runs them, and the
// message log that collects what they said.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codecs/capcode.h"
#include "editor/headless_programmer.h"
#include "editor/message_log.h"
#include "image/messages.h"
#include "programming_fixture.h"

namespace pagerprog::test {
namespace {

// Builds the expected log entry for an information message with an Ok button.
LoggedMessage information(std::string_view text) {
    return {std::string(text), MessageIcon::Information, MessageButtons::Ok};
}
LoggedMessage warning(std::string_view text) {
    return {std::string(text), MessageIcon::Warning, MessageButtons::Ok};
}
using Logged = std::vector<LoggedMessage>;

// Points the window at a missing directory, so it starts from its built-in values rather than a
// saved table.
MainWindowSetup no_table_setup() {
    MainWindowSetup setup;
    // A directory that does not exist: no "default.tbl" is loaded.
    setup.app_dir = fs::temp_directory_path() / "pagerprog-runs-test-no-such-dir";
    return setup;
}

// Members are built in declaration order, so board_, clock_, log_ and pump_ must come before
// link_, and window_ and link_ before programmer_, which takes references to them.
class Headless : public ::testing::Test {
  protected:
    FakeClock clock_{0, 10'000};
    SimulatedLptBoard board_{clock_};
    MessageLog log_;
    CountingPump pump_;
    FakeFileDialogs dialogs_;
    LptLink link_{board_, clock_, log_, pump_};
    MainWindow window_{no_table_setup(), log_, pump_, dialogs_};
    HeadlessProgrammer programmer_{window_, link_, log_};
};

// With the simulated board present, start-up finds the programmer and logs nothing.
TEST_F(Headless, StartUpReportsTheBoard) {
    const HeadlessStartUp up = programmer_.start_up();
    EXPECT_TRUE(up.programmer_found);
    EXPECT_TRUE(up.messages.empty());
}

// An absent board gives exactly one warning and no programmer.
TEST_F(Headless, StartUpWithoutABoard) {
    board_.set_faults({.absent = true});
    const HeadlessStartUp up = programmer_.start_up();
    EXPECT_FALSE(up.programmer_found);
    EXPECT_EQ(up.messages, Logged{warning(msg::kBoardNotResponding)});
}

// One command run through programmer_.run with the mode and the pager contents set up before it.
struct CommandCase {
    const char* name;
    PagerCommand command;
    // Whether WriteOpt is clicked first; otherwise the window stays in the mode the Write case
    // refuses.
    bool write_mode;
    bool pager_matches;  // the board's pager holds the window's image before the command
    bool success;
    RunResult result;
    Logged messages;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}

class HeadlessCommand : public Headless, public ::testing::WithParamInterface<CommandCase> {};

// The other image differs from the window's only in capcode 0, which is set to 42, so matching and
// mismatching pagers differ by one field.
TEST_P(HeadlessCommand, ReturnsTheOutcomeAndItsMessages) {
    const CommandCase& c = GetParam();
    programmer_.start_up();
    PagerImage other = window_.image();
    ASSERT_TRUE(store_capcode(other, 0, 42));
    board_.set_pager(c.pager_matches ? window_.image() : other);
    if (c.write_mode) {
        ASSERT_TRUE(window_.click("WriteOpt"));
    }

    const HeadlessOutcome out = programmer_.run(c.command);

    EXPECT_TRUE(out.started);
    EXPECT_EQ(out.success, c.success);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.messages, c.messages);
    if (c.success) {  // read, write and verify all leave pager and image alike
        EXPECT_EQ(board_.pager(), window_.image());
    }
}

// Read fixes a differing pager by copying it into the window, Write by copying the window out, and
// Verify only compares. Writing outside write mode is refused, and a mismatch fails Verify with a
// warning.
INSTANTIATE_TEST_SUITE_P(Commands, HeadlessCommand,
                         ::testing::Values(CommandCase{"Read",
                                                       PagerCommand::Read,
                                                       false,
                                                       false,
                                                       true,
                                                       RunResult::Succeeded,
                                                       {information(msg::kReadSuccess)}},
                                           CommandCase{"Write",
                                                       PagerCommand::Write,
                                                       true,
                                                       false,
                                                       true,
                                                       RunResult::Succeeded,
                                                       {information(msg::kWriteSuccess)}},
                                           CommandCase{"WriteInModifyMode",
                                                       PagerCommand::Write,
                                                       false,
                                                       false,
                                                       false,
                                                       RunResult::Refused,
                                                       {warning(msg::kModifyModeCannotWrite)}},
                                           CommandCase{"Verify",
                                                       PagerCommand::Verify,
                                                       false,
                                                       true,
                                                       true,
                                                       RunResult::Succeeded,
                                                       {information(msg::kVerifySuccess)}},
                                           CommandCase{"VerifyMismatch",
                                                       PagerCommand::Verify,
                                                       false,
                                                       false,
                                                       false,
                                                       RunResult::Failed,
                                                       {warning(msg::kVerifyError)}}),
                         [](const auto& p) { return std::string(p.param.name); });

// 20000000 lies above range 3's upper bound of 17500000. The rejected entry stops the read before
// any board command is sent.
TEST_F(Headless, RejectedFrequencyEntryStartsNothing) {
    programmer_.start_up();
    ASSERT_TRUE(window_.type_text("txtFreq", "20000000"));
    const HeadlessOutcome out = programmer_.read();
    EXPECT_FALSE(out.started);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.messages.size(), 1u);  // the frequency box's own message
    EXPECT_TRUE(board_.commands().empty());
}

// optAuto1 makes the first capcode count up after each write, so one write stores 1234567 and
// leaves 1234568 in the box.
TEST_F(Headless, AutoIncreaseWriteIsOneStep) {
    programmer_.start_up();
    ASSERT_TRUE(window_.set_checked("optAuto1", true));
    ASSERT_TRUE(window_.click("WriteOpt"));

    // No press: the run only waits, nothing is written.
    HeadlessOutcome out = programmer_.run(PagerCommand::Write, 0);
    EXPECT_TRUE(out.started);
    EXPECT_FALSE(out.success);
    EXPECT_EQ(out.result, RunResult::Waiting);
    EXPECT_TRUE(board_.commands().empty());

    out = programmer_.write();
    EXPECT_TRUE(out.success);
    EXPECT_EQ(out.messages, Logged{information(msg::kWriteSuccess)});
    EXPECT_EQ(capcode_value(board_.pager(), 0), 1234567u);
    EXPECT_EQ(window_.find("txtAddr(0)")->text, "1234568");
}

// MessageLog records each message and forwards it to the sink. The queued Yes answers the YesNo
// question, while the Ok message still returns Ok.
TEST(MessageLogTest, RecordsAndForwards) {
    RecordingMessages shown;
    shown.answers.push_back(MessageAnswer::Yes);
    MessageLog log(&shown);
    EXPECT_EQ(log.show("a", MessageIcon::Warning), MessageAnswer::Ok);
    EXPECT_EQ(log.show("b?", MessageIcon::None, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(shown.texts(), (std::vector<std::string>{"a", "b?"}));
    // since(1) returns the entries from index 1 on; an index past the end gives an empty list.
    EXPECT_EQ(log.since(1), (Logged{{"b?", MessageIcon::None, MessageButtons::YesNo}}));
    EXPECT_TRUE(log.since(5).empty());

    // With no sink, a YesNo question is answered No and still recorded.
    MessageLog alone;
    EXPECT_EQ(alone.show("c?", MessageIcon::None, MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(alone.entries().size(), 1u);
}

}  // namespace
}  // namespace pagerprog::test
