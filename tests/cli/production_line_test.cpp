// The production line: pager after pager with capcodes raised and saved after each
// verified write, over the simulated boards.
#include <set>
#include <sstream>

#include "cli_fixture.h"

namespace pagerprog::test {
namespace {

// Every run writes the capcodes kept in line.tbl to the virtual pager file pager.tbl and appends
// one row per attempt to log.csv.
class ProductionLineTest : public CliTest {
  protected:
    // Starts from the fixture's fresh image, stores the two capcodes in slots 0 and 1, and returns
    // the path of line.tbl.
    fs::path line_file(std::uint32_t first, std::uint32_t second) {
        PagerImage image = fresh_image();
        set_capcode_bytes(image, 0, first);
        set_capcode_bytes(image, 1, second);
        return make_table("line.tbl", image);
    }
    // The log's rows after its header, split into fields (no field of ours is quoted).
    std::vector<std::vector<std::string>> log_rows() {
        const Bytes bytes = bytes_of(path("log.csv"));
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        std::string line;
        std::vector<std::vector<std::string>> rows;
        // The header is checked with EXPECT rather than ASSERT, so a wrong header still lets the
        // rows be returned and checked.
        std::getline(lines, line);
        EXPECT_EQ(line, "time,capcode1,capcode2,result,message");
        while (std::getline(lines, line)) {
            std::vector<std::string> fields;
            std::istringstream split(line);
            std::string field;
            while (std::getline(split, field, ','))
                fields.push_back(field);
            rows.push_back(fields);
        }
        return rows;
    }
    // The extra arguments go after the fixed ones, which name the line file, the virtual pager and
    // the log.
    PagerctlRun line(std::vector<std::string> extra, std::string input = {},
                     std::map<std::string, std::string> env = {}) {
        std::vector<std::string> args{"write", "line.tbl", "--simulate=pager.tbl", "--log",
                                      "log.csv"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args, std::move(input), std::move(env));
    }
};

TEST_F(ProductionLineTest, RaisesAndSavesAfterEveryWriteUpToTheLimit) {
    line_file(2097149, 500);
    // With both capcodes raised, the pairs go 2097149/500, 2097150/501, then 2097151/502, which
    // would need to become 2097152 after its write.
    const PagerctlRun r = line({"--auto-increase", "both", "--count", "5", "--no-wait"});
    // 2097149 and 2097150 are written; 2097151 could not be raised after its write, so
    // the line stops before writing it.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "Write Success!\nWrite Success!\nCapcode 1 > 2097151 so can not be increase!\n");
    const PagerImage in = image_of(path("line.tbl"));
    // The line file holds the refused pair, one step past the last pair the pager received.
    EXPECT_EQ(capcode_of(in, 0), 2097151u);
    EXPECT_EQ(capcode_of(in, 1), 502u);
    const PagerImage pager = image_of(path("pager.tbl"));
    EXPECT_EQ(capcode_of(pager, 0), 2097150u);
    EXPECT_EQ(capcode_of(pager, 1), 501u);

    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::vector<std::string>> expected{
        {"2097149", "500", "ok", "Write Success!"},
        {"2097150", "501", "ok", "Write Success!"},
        {"2097151", "502", "refused", "Capcode 1 > 2097151 so can not be increase!"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 5u);
        // Field 0 is the time, which changes from run to run, so only its shape is checked below.
        EXPECT_EQ(std::vector<std::string>(rows[i].begin() + 1, rows[i].end()), expected[i]);
        // ISO 8601 in UTC: 2024-05-01T09:30:00Z
        EXPECT_EQ(rows[i][0].size(), 20u) << rows[i][0];
        // Index 10 is the position after the ten characters of the date.
        EXPECT_EQ(rows[i][0][10], 'T');
        EXPECT_EQ(rows[i][0].back(), 'Z');
    }
}

TEST_F(ProductionLineTest, InterruptedRunResumesWithoutReusingACapcode) {
    line_file(1000, 77);
    // Two pagers, 1000 and 1001, leave 1002 as the next capcode in the line file.
    const PagerctlRun first = line({"--auto-increase", "1", "--count", "2", "--no-wait"});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(capcode_of(image_of(path("line.tbl")), 0), 1002u);
    // A failure on the next pager: the board stops after one good write + verify
    // (77 bytes each way).
    const PagerctlRun failing = line({"--auto-increase", "1", "--count", "5", "--no-wait"}, {},
                                     {{"PAGERPROG_SIM_FAULTS", "stop-after=200"}});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(capcode_of(image_of(path("line.tbl")), 0), 1003u);  // 1002 went out
    // The resumed run writes 1003 and 1004, so 1003 shows up once as failed and once as ok, and no
    // capcode is written twice.
    const PagerctlRun rest = line({"--auto-increase", "1", "--count", "2", "--no-wait"});
    ASSERT_EQ(rest.status, 0) << rest.err;

    std::vector<std::string> written;
    for (const auto& row : log_rows()) {
        ASSERT_EQ(row.size(), 5u);
        // Only capcode 1 is raised, so every row keeps 77.
        EXPECT_EQ(row[2], "77");  // the 2nd capcode is not raised
        if (row[3] == "ok")
            written.push_back(row[1]);
        else
            EXPECT_EQ(row[1], "1003");  // the failed attempt
    }
    EXPECT_EQ(written, (std::vector<std::string>{"1000", "1001", "1002", "1003", "1004"}));
    EXPECT_EQ(capcode_of(image_of(path("line.tbl")), 0), 1005u);
    EXPECT_EQ(capcode_of(image_of(path("pager.tbl")), 0), 1004u);
}

TEST_F(ProductionLineTest, WaitsForEnterAndEndOfInputEndsCleanly) {
    line_file(10, 20);
    // Without --no-wait or --count each Enter writes one pager: two newlines give two writes, the
    // third prompt is shown, and end of input ends the run with status 0. Raising only capcode 2
    // takes it from 20 to 22 while capcode 1 stays at 10.
    const PagerctlRun r = line({"--auto-increase", "2"}, "\n\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Pager 1: capcode 1 10, capcode 2 20. Seat the pager"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Pager 3: capcode 1 10, capcode 2 22. Seat the pager"), std::string::npos);
    EXPECT_NE(r.out.find("End of input: 2 pager(s) written."), std::string::npos);
    const PagerImage in = image_of(path("line.tbl"));
    EXPECT_EQ(capcode_of(in, 0), 10u);
    EXPECT_EQ(capcode_of(in, 1), 22u);
    EXPECT_EQ(log_rows().size(), 2u);
}

TEST_F(ProductionLineTest, FailedWriteKeepsTheCapcodesAndLogsTheMessage) {
    line_file(300, 400);
    const Bytes before = bytes_of(path("line.tbl"));
    const PagerctlRun r = line({"--auto-increase", "both", "--count", "3", "--no-wait"}, {},
                               {{"PAGERPROG_SIM_FAULTS", "stuck-cell=9"}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Verify Error!\n");
    // Nothing is raised after a failed write, so the line file is unchanged byte for byte.
    EXPECT_EQ(bytes_of(path("line.tbl")), before);
    const auto rows = log_rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 1, rows[0].end()),
              (std::vector<std::string>{"300", "400", "failed", "Verify Error!"}));
}

TEST_F(ProductionLineTest, VirtualPagerMustNotBeTheLineFileItself) {
    line_file(1, 2);
    const Bytes before = bytes_of(path("line.tbl"));
    // The same file named as both line file and virtual pager is refused before any write.
    const PagerctlRun r = run({"write", "line.tbl", "--simulate=line.tbl", "--auto-increase", "1",
                               "--count", "1", "--no-wait"});
    // Status 2, not the 1 of a failed pager.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot keep its virtual pager"), std::string::npos) << r.err;
    EXPECT_EQ(bytes_of(path("line.tbl")), before);
}

TEST_F(ProductionLineTest, OverTheUsbBoard) {
    line_file(5000, 1);
    const PagerctlRun r =
        line({"--auto-increase", "1", "--count", "3", "--no-wait", "--link", "usb"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(capcode_of(image_of(path("line.tbl")), 0), 5003u);
    EXPECT_EQ(capcode_of(image_of(path("pager.tbl")), 0), 5002u);
}

}  // namespace
}  // namespace pagerprog::test
