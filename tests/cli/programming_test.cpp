// pagerctl read, write and verify over the simulated boards of both links, and over the
// real serial path to a board on a pseudo-terminal.
#include <thread>

#include "cli_fixture.h"
#include "pty_usb_board.h"

namespace pagerprog::test {
namespace {

// Each TEST_P below runs once for each link name given at the instantiation, "lpt" and "usb".
class ProgrammingTest : public CliTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // Adds --link with the current parameter after the given arguments.
    std::vector<std::string> with_link(std::vector<std::string> args) const {
        args.push_back("--link");
        args.push_back(GetParam());
        return args;
    }
    // A fresh image with capcode 765432 in slot 0 and byte 0x26 set to 0x42, so it differs from a
    // fresh pager.
    PagerImage configured() const {
        PagerImage image = fresh_image();
        set_capcode_bytes(image, 0, 765432);
        image[0x26] = 0x42;
        return image;
    }
};

TEST_P(ProgrammingTest, WriteVerifyAndReadBack) {
    make_table("a.tbl", configured());
    // The three commands run in turn against the same pager.tbl, so verify and read see what write
    // left there.
    const PagerctlRun w = run(with_link({"write", "a.tbl", "--simulate=pager.tbl"}));
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.err, "Write Success!\n");
    // The virtual pager was written back to its file.
    EXPECT_EQ(image_of(path("pager.tbl")), configured());

    const PagerctlRun v = run(with_link({"verify", "a.tbl", "--simulate=pager.tbl"}));
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.err, "Verify Success!\n");

    const PagerctlRun r = run(with_link({"read", "out.tbl", "--simulate=pager.tbl"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Read Success!\n");
    // The read file matches the written table byte for byte, trailing bytes included.
    EXPECT_EQ(bytes_of(path("out.tbl")), bytes_of(path("a.tbl")));
}

TEST_P(ProgrammingTest, VerifyFindsADifferentPager) {
    make_table("a.tbl", configured());
    // The pager holds a fresh image, which differs from the configured table in a.tbl.
    make_table("pager.tbl");
    const Bytes pager_before = bytes_of(path("pager.tbl"));
    const PagerctlRun v = run(with_link({"verify", "a.tbl", "--simulate=pager.tbl"}));
    EXPECT_EQ(v.status, 1);
    EXPECT_EQ(v.err, "Verify Error!\n");
    EXPECT_EQ(bytes_of(path("pager.tbl")), pager_before);
}

TEST_P(ProgrammingTest, NoBoardAnswering) {
    make_table("a.tbl", configured());
    make_table("out.tbl");
    const Bytes out_before = bytes_of(path("out.tbl"));
    const bool lpt = GetParam() == "lpt";
    // The fault and its message differ by link: "absent" for the parallel port, "silent" for USB.
    const std::map<std::string, std::string> env{
        {"PAGERPROG_SIM_FAULTS", lpt ? "absent" : "silent"}};
    const std::string message =
        lpt ? "The Board is not responding!" : "The Programmed Board is not responding!";
    for (const std::string command : {"write", "verify", "read"}) {
        const std::string file = command == "read" ? "out.tbl" : "a.tbl";
        const PagerctlRun r = run(with_link({command, file, "--simulate=pager.tbl"}), {}, env);
        EXPECT_EQ(r.status, 1) << command;
        // rfind with position 0 checks that the message starts err, followed by a newline.
        EXPECT_EQ(r.err.rfind(message + "\n", 0), 0u) << command << "\n" << r.err;
    }
    // A failed read leaves its output file alone.
    EXPECT_EQ(bytes_of(path("out.tbl")), out_before);
}

TEST_P(ProgrammingTest, ReadPicksTheRangeOfThePager) {
    PagerImage uhf = fresh_image();
    uhf[0x30] = 4;  // "400-499MHz"
    make_table("pager.tbl", uhf);
    const PagerctlRun r = run(with_link({"read", "out.tbl", "--simulate=pager.tbl"}));
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes out = bytes_of(path("out.tbl"));
    // Besides the image checked below, the two trailing bytes must hold the range position and
    // multiplier.
    ASSERT_EQ(out.size(), 78u);
    EXPECT_EQ(out[76], 1);  // the range position detect_range found
    EXPECT_EQ(out[77], 3);  // and its multiplier
    EXPECT_EQ(image_of(path("out.tbl")), uhf);
}

TEST_P(ProgrammingTest, TraceOfTheLink) {
    make_table("a.tbl");
    // --simulate is given without a file name here, and the trace goes to t.txt.
    const PagerctlRun r = run(with_link({"verify", "a.tbl", "--simulate", "--trace", "t.txt"}));
    EXPECT_EQ(r.status, 0) << r.err;
    const Bytes trace = bytes_of(path("t.txt"));
    const std::string text(trace.begin(), trace.end());
    // Each link writes its own kind of trace line: " out 0378 " for the parallel port, " tx " for
    // USB.
    EXPECT_NE(text.find(GetParam() == "lpt" ? " out 0378 " : " tx "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Links, ProgrammingTest, ::testing::Values("lpt", "usb"));

TEST_F(CliTest, ParallelPortReadFailureKeepsTheOutputFile) {
    make_table("out.tbl");
    const Bytes before = bytes_of(path("out.tbl"));
    // The fault makes the read's checksum check fail, so the read reports an error and keeps the
    // old file.
    const PagerctlRun r = run({"read", "out.tbl", "--simulate"}, {},
                              {{"PAGERPROG_SIM_FAULTS", "wrong-read-checksum"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Read Error!\n");
    EXPECT_EQ(bytes_of(path("out.tbl")), before);
}

TEST_F(CliTest, PortIoSimIsTheSimulatedBoard) {
    make_table("a.tbl");
    // --port-io=sim reaches the simulated board without --simulate.
    const PagerctlRun r = run({"write", "a.tbl", "--port-io=sim"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "Write Success!\n");
}

TEST_F(CliTest, UnknownFaultSwitchIsAUsageError) {
    make_table("a.tbl");
    // A fault name the simulator does not know is a usage error, status 2, not a failed pager.
    const PagerctlRun r =
        run({"write", "a.tbl", "--simulate"}, {}, {{"PAGERPROG_SIM_FAULTS", "on-fire"}});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown fault switch \"on-fire\""), std::string::npos) << r.err;
}

// --verbose: after each parallel-port transfer a line says how its steps were timed;
// without it nothing is added. The USB link takes the option and has nothing to say.
TEST_F(CliTest, VerboseSaysHowTheParallelPortTimedItsSteps) {
    make_table("a.tbl");
    const PagerctlRun w = run({"write", "a.tbl", "--simulate", "--verbose"});
    EXPECT_EQ(w.status, 0) << w.err;
    // Each of the three transfers of a write must have its own line, cut here at the next newline.
    for (const std::string name : {"write_pager", "read_pager", "success_signal"}) {
        const std::string head = "pagerctl write: " + name + ": ";
        const std::size_t at = w.err.find(head);
        ASSERT_NE(at, std::string::npos) << w.err;
        const std::string line = w.err.substr(at, w.err.find('\n', at) - at);
        EXPECT_NE(line.find(" steps, "), std::string::npos) << line;
        EXPECT_NE(line.find("; priority "), std::string::npos) << line;
    }
    // The timing lines come before the final message, which stays last.
    EXPECT_TRUE(w.err.ends_with("\nWrite Success!\n")) << w.err;

    const PagerctlRun r = run({"read", "out.tbl", "--simulate", "--verbose"});
    EXPECT_EQ(r.status, 0) << r.err;
    // For a read, the timing line of its one transfer is the first thing on standard error.
    EXPECT_EQ(r.err.rfind("pagerctl read: read_pager: ", 0), 0U) << r.err;

    // Without --verbose neither link adds anything.
    for (const std::string link : {"lpt", "usb"}) {
        const PagerctlRun quiet = run({"verify", "a.tbl", "--simulate", "--link", link});
        EXPECT_EQ(quiet.err, "Verify Success!\n") << link;
    }
    // With --verbose the USB link still prints only the result.
    const PagerctlRun usb = run({"verify", "a.tbl", "--simulate", "--link", "usb", "--verbose"});
    EXPECT_EQ(usb.err, "Verify Success!\n");
    for (const std::string command : {"read", "write", "verify"}) {
        // The help of each of the three commands lists the option.
        EXPECT_NE(run({"help", command}).out.find("--verbose"), std::string::npos) << command;
    }
}

// The USB board on a pseudo-terminal, reached through the machine's serial path with
// --serial-port (real time: the line runs at 9600 baud).
TEST_F(CliTest, SerialPortGivenSkipsTheSearch) {
    PtyUsbBoard board;
    ASSERT_TRUE(board.ok()) << board.error();
    // The board is served on its own thread, since run_pagerctl blocks until the child exits.
    std::thread server([&board] { board.serve(); });
    PagerImage image = fresh_image();
    set_capcode_bytes(image, 0, 4242);
    make_table("a.tbl", image);
    PagerctlCall call;
    // An empty name gives the fixture's folder, so the relative a.tbl is found.
    call.folder = path("");
    call.args = {"write", "a.tbl", "--link", "usb", "--serial-port", board.slave_path()};
    const PagerctlRun w = run_pagerctl(call);
    call.args = {"verify", "a.tbl", "--link", "usb", "--serial-port", board.slave_path()};
    const PagerctlRun v = run_pagerctl(call);
    // The thread is stopped and joined before the checks, so board.pager() is read only after
    // serving has ended.
    board.stop();
    server.join();
    EXPECT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.err, "Write Success!\n");
    EXPECT_EQ(v.status, 0) << v.err;
    EXPECT_EQ(v.err, "Verify Success!\n");
    EXPECT_EQ(board.pager(), image);

    // A serial device that does not exist is a usage error, status 2.
    call.args = {"write", "a.tbl", "--link", "usb", "--serial-port", path("nothing").string()};
    const PagerctlRun missing = run_pagerctl(call);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("no such serial device"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace pagerprog::test
