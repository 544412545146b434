/*
 * Checks that the tracing serial layer writes one text line per port event: timed tx and rx lines
 * of uppercase hex bytes, and '#' notes for open, flush, close and failed calls. The first test
 * runs discovery and a sequential read through a trace wrapped around the simulated board, then
 * checks the order of the line kinds and that times never decrease. The second test checks the
 * exact notes left for a port the board does not have.
 */
#include "link/usb_trace.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "usb_rig.h"

namespace pagerprog {
namespace {

// Splits the text on newlines. A trailing newline adds no empty last line, because getline fails
// at the end of the input.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(UsbTrace, LogsEveryByteWrittenAndRead) {
    testing::UsbRig rig;
    std::ostringstream out;
    UsbTrace trace(rig.board, rig.clock, out);
    // The link reaches the board only through the trace, so every byte it sends or receives is
    // written to out.
    UsbLink link(trace, rig.board, rig.clock, rig.messages, rig.pump);
    ASSERT_TRUE(link.find_usb_programmer());
    link.ReadSquential();
    ASSERT_FALSE(link.TransferError());

    // In each of the three patterns, group 1 is the microsecond time, and the loop reads it for
    // every matched line.
    const std::regex tx(R"((\d+) tx( [0-9A-F]{2})+)");
    const std::regex rx(R"((\d+) rx( [0-9A-F]{2})+)");
    const std::regex note(R"(# (\d+) (open|close|flush) COM3)");
    std::vector<std::string> kinds;
    long long last_us = -1;
    for (const auto& line : lines_of(out.str())) {
        std::smatch m;
        if (std::regex_match(line, m, tx)) {
            kinds.push_back("tx");
        } else if (std::regex_match(line, m, rx)) {
            kinds.push_back("rx");
        } else if (std::regex_match(line, m, note)) {
            kinds.push_back(m[2]);
        } else {
            ADD_FAILURE() << "unexpected line: " << line;
            // Skips the time check, because m holds no match for an unexpected line.
            continue;
        }
        const long long us = std::stoll(m[1]);
        EXPECT_GE(us, last_us) << line;
        last_us = us;
    }
    // Discovery: the identify request, its first byte, the other 16; then the read.
    EXPECT_EQ(kinds, (std::vector<std::string>{"open", "flush", "tx", "rx", "rx", "close", "open",
                                               "flush", "tx", "rx", "close"}));
    const auto lines = lines_of(out.str());
    // lines[2] is the first tx line, since the open and flush notes come before it.
    EXPECT_NE(lines[2].find(" tx 4B 65 73 74 72 61 77 6E 69 78 35 52 03 00 00 00 00 8A"),
              std::string::npos);
    EXPECT_NE(lines[3].find(" rx 4B"), std::string::npos);
}

TEST(UsbTrace, NotesFailedCalls) {
    testing::UsbRig rig;
    // With a zero step the fake clock never advances, so both notes carry time 0.
    rig.clock.set_step_ns(0);
    std::ostringstream out;
    UsbTrace trace(rig.board, rig.clock, out);
    // Port 9 is not on the simulated board, so the open fails and the trace notes the -1 it
    // returned.
    EXPECT_LT(trace.sio_open(9), 0);
    const std::uint8_t byte = 0x55;
    EXPECT_LT(trace.sio_write(9, &byte, 1), 0);
    EXPECT_EQ(lines_of(out.str()), (std::vector<std::string>{"# 0 open COM9 failed (-1)",
                                                             "# 0 write COM9 failed (-1)"}));
}

}  // namespace
}  // namespace pagerprog
