/*
 * Runs an LptLink on a simulated parallel board with a TraceFile attached, then checks the text it
 * writes. Each operation writes a '#' line with a time and the operation's name. Each port access
 * then gets its own line: microseconds, direction, port and value in hex. The file also checks how
 * the trace path is taken from the command line and how an unwritable path is reported.
 */
#include "link/trace_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/simulated_lpt_board.h"
#include "link_test_doubles.h"

namespace pagerprog {
namespace {

// getline drops each newline and adds no empty entry after the last one, so seven written lines
// give a size of 7.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Members are built in declaration order, and the later ones take references to earlier ones:
// board needs clock, link needs board, clock, messages and pump, and trace needs text. Reordering
// them would hand out references to members not yet built.
struct Traced {
    FakeClock clock{0, 10'000};
    SimulatedLptBoard board{clock};
    test::RecordingMessages messages;
    NullEventPump pump;
    LptLink link{board, clock, messages, pump};
    std::ostringstream text;
    TraceFile trace{text};
    Traced() { link.set_trace(&trace); }
};

TEST(TraceFile, ProbeWritesEveryAccessWithItsTimeAndAMarker) {
    Traced t;
    t.board.set_data_register(0x30);
    // 888 is 0x378, which the trace prints as four hex digits.
    ASSERT_TRUE(t.link.probe_lpt_port(888));

    const auto lines = lines_of(t.text.str());
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(# \d+ probe_lpt_port 0378)")));
    const char* const events[] = {"in 0378 30",  "out 0378 32", "in 0378 32",
                                  "out 0378 30", "in 0379 77",  "out 0378 FC"};
    // Starts below zero so that the first access may be stamped 0.
    long previous = -1;
    for (std::size_t i = 0; i < 6; ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i + 1], m, std::regex(R"((\d+) (.*))"))) << lines[i + 1];
        EXPECT_EQ(m[2].str(), events[i]);
        const long us = std::stol(m[1].str());
        EXPECT_GE(us, previous);
        previous = us;
    }
    // The status read comes after the two 50 ms waits.
    EXPECT_GE(std::stol(lines[5]), 100'000);
}

TEST(TraceFile, DiWaitWritesOnlyTheSampleThatEndsIt) {
    Traced t;
    t.link.set_LptBase(888);
    t.board.set_faults({.di_stuck = false});
    // Polls for 3 s without DI ever reaching 1, then gives up.
    EXPECT_FALSE(t.link.wait_DI(1));

    // Exactly three lines: the polls before the last leave no trace. Only the read that ended the
    // wait and the write after it appear.
    const auto lines = lines_of(t.text.str());
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(# \d+ wait_DI 1)")));
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, std::regex(R"((\d+) in 0379 7F)")));
    // More than 3'000'000 µs puts the ending sample past the 3 s limit.
    EXPECT_GT(std::stol(m[1].str()), 3'000'000);
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\d+ out 0378 FC)")));
}

TEST(TraceFile, TransferIsMarkedAtEachSignal) {
    Traced t;
    t.link.set_LptBase(888);
    t.link.ReadSquential();

    std::vector<std::string> marks;
    // Only marker lines are kept, with their '# <time> ' prefix cut so that they compare as plain
    // text.
    for (const auto& line : lines_of(t.text.str())) {
        if (line.starts_with("#")) {
            marks.push_back(std::regex_replace(line, std::regex(R"(^# \d+ )"), ""));
        }
    }
    ASSERT_GE(marks.size(), 6U);
    EXPECT_EQ(marks[0], "lpt_ReadSquential");
    EXPECT_EQ(marks[1], "read_pager 0 75");
    EXPECT_EQ(marks[2], "start_signal");
    // One receive_byte marker per byte received, 77 for this read.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "receive_byte"), 77);
    EXPECT_EQ(std::count(marks.begin(), marks.end(), "success_signal"), 1);
}

TEST(TraceFile, OptionTakesTheFileFromTheNextArgumentOrAfterTheEqualsSign) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<std::string> path;
    };
    // Covers a value in the next argument, the equals form with a space inside the value, a
    // missing value, an empty value, and a longer option that only begins with --trace.
    const Case cases[] = {
        {{"pagerctl", "read", "--trace", "out.txt"}, "out.txt"},
        {{"pagerctl", "--trace=run 1.txt", "write"}, "run 1.txt"},
        {{"pagerctl", "--trace"}, std::nullopt},
        {{"pagerctl", "--trace="}, std::nullopt},
        {{"pagerctl", "--tracer", "x"}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto path = trace_option_path(static_cast<int>(c.argv.size()), c.argv.data());
        // argv[1] exists in every case, so it names the case on failure. The path is compared as a
        // string, or as nullopt.
        EXPECT_EQ(path ? std::optional(path->string()) : std::nullopt, c.path) << c.argv[1];
    }
}

TEST(TraceFile, UnwritablePathIsReported) {
    std::string error;
    // A failed open returns null and writes an error that names the path.
    EXPECT_EQ(TraceFile::open("/nonexistent-folder/trace.txt", error), nullptr);
    EXPECT_NE(error.find("/nonexistent-folder/trace.txt"), std::string::npos);
}

}  // namespace
}  // namespace pagerprog
