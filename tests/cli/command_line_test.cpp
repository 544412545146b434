// pagerctl's command line: help, version, usage errors and files it must refuse.
#include <unistd.h>

#include "cli_fixture.h"

namespace pagerprog::test {
namespace {

using CommandLineTest = CliTest;

// Each command's help is reached two ways, help CMD and CMD --help. Both must exit 0 and print the
// very same text, and that text holds the command's own usage line.
TEST_F(CommandLineTest, HelpForEveryCommandBothWays) {
    for (const std::string command :
         {"show", "set", "diff", "read", "write", "verify", "ports", "udev-rule", "page"}) {
        const PagerctlRun by_help = run({"help", command});
        const PagerctlRun by_option = run({command, "--help"});
        EXPECT_EQ(by_help.status, 0) << command;
        EXPECT_NE(by_help.out.find("Usage: pagerctl " + command), std::string::npos) << command;
        EXPECT_EQ(by_option.out, by_help.out) << command;
        EXPECT_EQ(by_option.status, 0) << command;
        // The fake clock is a testing aid, kept out of the help.
        EXPECT_EQ(by_help.out.find("FAKE_CLOCK"), std::string::npos) << command;
    }
    // Without a command, --help prints the overview with its command list, and --version prints
    // one line that starts with the program's name.
    const PagerctlRun overview = run({"--help"});
    EXPECT_EQ(overview.status, 0);
    EXPECT_NE(overview.out.find("Commands:"), std::string::npos);
    const PagerctlRun version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind starting at position 0 can only match at the very start, so a result of 0 means the
    // output begins with "pagerctl ".
    EXPECT_EQ(version.out.rfind("pagerctl ", 0), 0u);
}

// Every usage mistake exits with status 2 and explains itself on standard error. Each case pairs
// its words with a piece of that message, not the whole text.
TEST_F(CommandLineTest, UsageErrorsExitTwoWithAReason) {
    // a.tbl exists, so the cases that name it fail on their words and options, not on a missing
    // file.
    make_table("a.tbl");
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "no command called \"frobnicate\""},
        {{"help", "frobnicate"}, "no command called \"frobnicate\""},
        {{"show"}, "give exactly one table file"},
        {{"show", "a.tbl", "--jsn"}, "unknown option --jsn"},
        {{"show", "a.tbl", "--json", "--json"}, "given twice"},
        {{"diff", "a.tbl"}, "give exactly two table files"},
        {{"set", "a.tbl"}, "at least one NAME=VALUE"},
        {{"read"}, "give exactly one output file"},
        {{"write", "a.tbl", "--link", "serial"}, "--link takes lpt or usb"},
        {{"write", "a.tbl", "--link"}, "needs a value"},
        {{"write", "a.tbl", "--link", "usb", "--port-io=sim"}, "does not go with --link usb"},
        {{"write", "a.tbl", "--serial-port", "/dev/null"}, "give --link usb too"},
        {{"write", "a.tbl", "--port-io=parallel"}, "--port-io takes"},
        {{"write", "a.tbl", "--count", "3"}, "--count belongs to --auto-increase"},
        {{"write", "a.tbl", "--auto-increase", "3"}, "takes 1, 2 or both"},
        {{"write", "a.tbl", "--auto-increase", "1", "--count", "0"}, "--count takes"},
        {{"write", "a.tbl", "--auto-increase", "1", "--no-wait"}, "--no-wait needs --count"},
        {{"verify", "a.tbl", "--auto-increase", "1"}, "unknown option --auto-increase"},
        {{"ports", "a.tbl"}, "takes no file"},
        {{"write", "a.tbl", "--link", "usb", "--parport", "/dev/parport1"},
         "does not go with --link usb"},
        {{"write", "a.tbl", "--simulate", "--parport", "/dev/parport1"}, "do not go together"},
        {{"write", "a.tbl", "--port-io=sim", "--parport", "/dev/parport1"},
         "does not go with --port-io=sim"},
        {{"write", "a.tbl", "--parport"}, "needs a value"},
        {{"read", "out.tbl", "--parport", "/dev/parport97"}, "knows no parallel port parport97"},
        {{"read", "out.tbl", "--parport", "/dev/null"}, "not a parallel-port device"},
    };
    for (const auto& c : cases) {
        const PagerctlRun r = run(c.args);
        // The words joined with spaces, printed with any failing case.
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, 2) << line;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << line << "\n" << r.err;
    }
}

// Files that are not table files: refused by every command with a reason, and a file
// given to `set` or `read` is never half-written.
TEST_F(CommandLineTest, FilesThatAreNotTableFilesAreRefused) {
    // Bad files are built from a valid table: its first 40 bytes, and the whole table plus one
    // zero byte. That makes 79, so a valid table file is 78 bytes long.
    const fs::path good = make_table("good.tbl");
    const Bytes good_bytes = bytes_of(good);
    make_file("empty.tbl", {});
    make_file("short.tbl", Bytes(good_bytes.begin(), good_bytes.begin() + 40));
    Bytes long_bytes = good_bytes;
    long_bytes.push_back(0);
    make_file("79.tbl", long_bytes);
    // Ten million bytes: a very large file is refused by its length, like the others.
    make_file("big.tbl", Bytes(10'000'000, 0x5A));
    // A folder that carries a table file's name. missing.tbl, the last case, is never created.
    fs::create_directory(path("folder.tbl"));

    const struct {
        std::string file;
        std::string says;
    } files[] = {
        {"empty.tbl", "0 bytes long"},    {"short.tbl", "40 bytes long"},
        {"79.tbl", "79 bytes long"},      {"big.tbl", "10000000 bytes long"},
        {"folder.tbl", "it is a folder"}, {"missing.tbl", "no such file"},
    };
    // Each bad file goes to the five commands that read a table file. diff takes it as its second
    // file, beside the valid one.
    for (const auto& f : files) {
        const std::vector<std::vector<std::string>> commands{
            {"show", f.file},
            {"set", f.file, "txtAddr(0)=1000"},
            {"diff", "good.tbl", f.file},
            {"write", f.file, "--simulate"},
            {"verify", f.file, "--simulate"},
        };
        for (const auto& args : commands) {
            // The bytes are taken before the run, to show that set, which writes its file, leaves
            // a refused file untouched. For the folder and the missing file, bytes_of gives
            // nothing on both sides.
            const Bytes before = bytes_of(path(f.file));
            const PagerctlRun r = run(args);
            EXPECT_EQ(r.status, 2) << args[0] << " " << f.file;
            // The reason follows the file's name and a colon, so the message says which file was
            // refused.
            EXPECT_NE(r.err.find(f.file + ": " + f.says), std::string::npos)
                << args[0] << " " << f.file << "\n"
                << r.err;
            EXPECT_TRUE(r.out.empty()) << args[0] << " " << f.file;
            EXPECT_EQ(bytes_of(path(f.file)), before) << args[0] << " " << f.file;
        }
    }
    // read names a file to write, not one to read, so it gets its own cases: an existing folder, a
    // device, and a path whose folder is missing.
    const PagerctlRun into_folder = run({"read", "folder.tbl", "--simulate"});
    EXPECT_EQ(into_folder.status, 2);
    EXPECT_NE(into_folder.err.find("it is a folder"), std::string::npos);
    const PagerctlRun device = run({"read", "/dev/null", "--simulate"});
    EXPECT_EQ(device.status, 2);
    EXPECT_NE(device.err.find("/dev/null: not a regular file"), std::string::npos) << device.err;
    // Makes sure /dev/null is a character device on this machine, so the case above tests what it
    // claims to.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const PagerctlRun nowhere = run({"read", "no/such/folder/out.tbl", "--simulate"});
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_NE(nowhere.err.find("its folder does not exist"), std::string::npos);
}

// A file with every permission removed cannot be opened, and the system's reason follows the
// file's name.
TEST_F(CommandLineTest, UnreadableFileIsRefused) {
    // Root reads past file permissions, so nothing would be refused.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const fs::path file = make_table("locked.tbl");
    fs::permissions(file, fs::perms::none);
    const PagerctlRun r = run({"show", "locked.tbl"});
    // Read and write rights come back right after the run, before any check, so the file is not
    // left locked whatever the checks find.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("locked.tbl: Permission denied"), std::string::npos) << r.err;
}

// The three commands that use a programmer, and ports as well, must document --parport and mention
// parallel ports on a PCI or PCIe card.
TEST_F(CommandLineTest, HelpOfTheProgrammingCommandsNamesTheParallelPortOption) {
    for (const std::string command : {"read", "write", "verify"}) {
        const PagerctlRun r = run({"help", command});
        EXPECT_NE(r.out.find("--parport DEVICE"), std::string::npos) << command;
        EXPECT_NE(r.out.find("PCI or PCIe card"), std::string::npos) << command;
    }
    EXPECT_NE(run({"help", "ports"}).out.find("--parport DEVICE"), std::string::npos);
}

TEST_F(CommandLineTest, PortsListsTheSerialPortsWithTheirComNumbers) {
    // An extra port is listed while its device path exists.
    make_file("fake-tty", {});
    // PAGERPROG_EXTRA_SERIAL_PORTS adds a port as PATH=NAME. Here the path is an empty file in the
    // test's folder, and it is listed with COM77 in front of it.
    const PagerctlRun r =
        run({"ports", "--port-io=sim"}, {},
            {{"PAGERPROG_EXTRA_SERIAL_PORTS", path("fake-tty").string() + "=COM77"}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("COM77  " + path("fake-tty").string()), std::string::npos) << r.out;
    // With --port-io=sim, the parallel-port list shows the simulated programmer board at 0x0378.
    EXPECT_NE(r.out.find("Parallel ports (--link lpt, --port-io=sim)"), std::string::npos);
    EXPECT_NE(r.out.find("0x0378  the simulated programmer board"), std::string::npos);
}

}  // namespace
}  // namespace pagerprog::test
