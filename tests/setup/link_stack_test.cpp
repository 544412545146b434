// The link stack every program builds from its options: the clock policy, the simulated
// boards with their faults and pager file, the trace, and --serial-port's one device.
#include "setup/link_stack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/message_log.h"
#include "image/table_file.h"
#include "link/fake_clock.h"
#include "link/lpt_link.h"
#include "link/programmer_link.h"
#include "link/simulated_lpt_board.h"
#include "link/system_clock.h"
#include "link/usb_link.h"
#include "link/usb_port_list.h"
#include "registry/serial_port_map.h"
#include "setup/pause_free_clock.h"

namespace pagerprog::setup {
namespace {

namespace fs = std::filesystem;

// Each test gets its own empty folder under the temp dir, named after the test, plus the message
// log and event pump that every built stack reports to. build forwards to LinkStack::build with
// default settings unless a test passes its own.
class LinkStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               (std::string("pagerprog-setup-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run of the same test are removed first, so they cannot change
        // its result.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // fake_clock defaults to true, so tests get the fake-clock test aid. Passing false gives the
    // clock a run without that aid would choose.
    static LinkOptions simulated(LinkKind kind, bool fake_clock = true) {
        LinkOptions o;
        o.kind = kind;
        o.simulate = true;
        o.fake_clock = fake_clock;
        return o;
    }
    LinkStack::Result build(const LinkOptions& options, const LinkStackSettings& settings = {}) {
        return LinkStack::build(options, messages_, pump_, settings);
    }
    fs::path path(const std::string& name) const { return dir_ / name; }

    fs::path dir_;
    MessageLog messages_;
    NullEventPump pump_;
};

// Four clock policies: the simulated parallel-port board without the aid gets a PauseFreeClock,
// and the USB board gets the SystemClock. With the aid both kinds get a FakeClock, and a clock
// given in the settings is used as it is.
TEST_F(LinkStackTest, TheClockFitsTheBoard) {
    {
        // The simulated parallel-port board on the machine's time: without its pauses.
        const auto built = build(simulated(LinkKind::Lpt, false));
        ASSERT_TRUE(built.stack) << built.error;
        EXPECT_NE(dynamic_cast<PauseFreeClock*>(&built.stack->clock()), nullptr);
    }
    {
        // The USB board waits for real: the machine's clock as it is.
        const auto built = build(simulated(LinkKind::Usb, false));
        ASSERT_TRUE(built.stack) << built.error;
        EXPECT_NE(dynamic_cast<SystemClock*>(&built.stack->clock()), nullptr);
    }
    for (const LinkKind kind : {LinkKind::Lpt, LinkKind::Usb}) {
        // The test aid: a fake clock, which the USB board's waits move on.
        const auto built = build(simulated(kind));
        ASSERT_TRUE(built.stack) << built.error;
        auto* fake = dynamic_cast<FakeClock*>(&built.stack->clock());
        ASSERT_NE(fake, nullptr);
        // Detection must move the fake clock forward. elapsed_ns above 0 shows that the board's
        // waits ran on this clock and not on the machine's.
        EXPECT_TRUE(built.stack->link().detect_programmer());
        EXPECT_GT(fake->elapsed_ns(), 0);
    }
    {
        // A clock of the caller's wins.
        FakeClock mine;
        LinkStackSettings settings;
        settings.clock = &mine;
        const auto built = build(simulated(LinkKind::Lpt, false), settings);
        ASSERT_TRUE(built.stack) << built.error;
        EXPECT_EQ(&built.stack->clock(), &mine);
    }
}

TEST_F(LinkStackTest, FaultSwitchesReachTheSimulatedBoard) {
    // Each board is first built sound and found. The same options with a fault switch added are
    // then built again, and detection must fail.
    for (const auto& [kind, fault] :
         {std::pair{LinkKind::Lpt, "absent"}, std::pair{LinkKind::Usb, "silent"}}) {
        LinkOptions o = simulated(kind);
        const auto sound = build(o);
        ASSERT_TRUE(sound.stack) << sound.error;
        EXPECT_TRUE(sound.stack->link().detect_programmer());
        o.sim_faults = fault;
        const auto faulty = build(o);
        ASSERT_TRUE(faulty.stack) << faulty.error;
        EXPECT_FALSE(faulty.stack->link().detect_programmer()) << fault;
    }
    LinkOptions o = simulated(LinkKind::Lpt);
    // An unknown switch is refused by build itself, with a text that names which simulated board
    // it was meant for.
    o.sim_faults = "on-fire";
    EXPECT_EQ(build(o).error,
              "unknown fault switch \"on-fire\" for the simulated parallel-port board");
    o.kind = LinkKind::Usb;
    EXPECT_EQ(build(o).error, "unknown fault switch \"on-fire\" for the simulated USB board");
}

TEST_F(LinkStackTest, ThePagerFileIsLoadedAndWrittenBack) {
    PagerImage stored = fresh_pager_image();
    // One byte differs from a fresh image, so a board loaded from the file can be told apart from
    // one that kept the default.
    stored[20] ^= 0x0F;
    ASSERT_TRUE(write_table_file(path("pager.tbl"), stored, 3, 2).ok);
    for (const LinkKind kind : {LinkKind::Lpt, LinkKind::Usb}) {
        LinkOptions o = simulated(kind);
        o.pager_file = path("pager.tbl").string();
        auto built = build(o);
        ASSERT_TRUE(built.stack) << built.error;
        LinkStack& stack = *built.stack;
        const PagerImage& pager =
            kind == LinkKind::Lpt ? stack.lpt_board()->pager() : stack.usb_board()->pager();
        EXPECT_EQ(pager, stored);

        // stored carries over between the rounds. The USB round loads the file the parallel-port
        // round wrote back, with byte 21 already flipped, and then flips it back again.
        stored[21] ^= 0x01;  // what a write leaves in the pager
        if (kind == LinkKind::Lpt)
            stack.lpt_board()->set_pager(stored);
        else
            stack.usb_board()->set_pager(stored);
        std::string error;
        // finish must write the board's pager back to the same file. A false result with its error
        // text fails the test.
        ASSERT_TRUE(stack.finish(error)) << error;
        const TableReadResult back = read_table_file(path("pager.tbl"));
        ASSERT_TRUE(back.ok);
        // std::equal reads as many bytes of stored as back.bytes holds, starting from its
        // beginning.
        EXPECT_TRUE(std::equal(back.bytes.begin(), back.bytes.end(), stored.begin()));
    }

    // A file that is no table file is refused before any board is made.
    std::ofstream(path("short.tbl")) << "12345";
    LinkOptions o = simulated(LinkKind::Lpt);
    o.pager_file = path("short.tbl").string();
    EXPECT_EQ(build(o).error,
              path("short.tbl").string() + ": 5 bytes long; a table file has exactly 78 bytes");
}

TEST_F(LinkStackTest, ATraceFileThatCannotBeWrittenReadsTheSameOnBothLinks) {
    // The folder does not exist, so the trace file cannot be created. Both link kinds must give
    // the same text.
    const std::string trace = (dir_ / "no-such-folder" / "trace.txt").string();
    for (const LinkKind kind : {LinkKind::Lpt, LinkKind::Usb}) {
        LinkOptions o = simulated(kind);
        o.trace = trace;
        EXPECT_EQ(build(o).error, "Cannot write the trace file " + trace);
    }
}

// --serial-port on the parallel-port link is an option mistake. build returns exactly the
// link_options_error text and no stack. The trace file, which a good build would open, is never
// created, which shows the options are checked first.
TEST_F(LinkStackTest, MistakesAreFoundBeforeAnythingIsOpened) {
    LinkOptions o = simulated(LinkKind::Lpt);
    o.serial_port = "/dev/ttyUSB0";
    o.trace = path("trace.txt").string();
    const auto built = build(o);
    EXPECT_EQ(built.stack, nullptr);
    EXPECT_EQ(built.error, link_options_error(o));
    EXPECT_FALSE(fs::exists(path("trace.txt")));
}

// A machine's serial ports under a folder of the test: a USB adapter and a serial port
// that sysfs shows, and a device of another kind beside them.
class SerialPortTest : public LinkStackTest {
  protected:
    // Under the test folder, ttyUSB0 and ttyS0 each get a sys/class/tty entry with a device folder
    // and a dev file, while dev/ttyX7 has no sysfs entry. The map reads those two roots, and
    // usb_sleep advances the fake clock so waits take no real time.
    void SetUp() override {
        LinkStackTest::SetUp();
        fs::create_directories(dir_ / "dev");
        for (const char* name : {"ttyUSB0", "ttyS0"}) {
            fs::create_directories(dir_ / "sys/class/tty" / name / "device");
            std::ofstream(dev(name)) << "";
        }
        std::ofstream(dev("ttyX7")) << "";
        map_ = std::make_unique<SerialPortMap>(dir_ / "sys", dir_ / "dev");
        settings_.serial_ports = map_.get();
        settings_.clock = &clock_;
        settings_.usb_sleep = [this](std::int64_t ns) { clock_.advance_ns(ns); };
        // The board hangs on the port the device was given.
        settings_.serial_lib = [this](SerialPortMap& map) -> std::unique_ptr<SerialLib> {
            map_seen_ = &map;
            auto board =
                std::make_unique<SimulatedUsbBoard>(clock_, settings_.usb_sleep, board_port_);
            board->set_pager(fresh_pager_image());
            return board;
        };
    }
    std::string dev(const std::string& name) const { return (dir_ / "dev" / name).string(); }

    LinkOptions usb(const std::string& serial_port) const {
        LinkOptions o;
        o.kind = LinkKind::Usb;
        o.serial_port = serial_port;
        return o;
    }

    FakeClock clock_;
    std::unique_ptr<SerialPortMap> map_;
    LinkStackSettings settings_;
    SerialPortMap* map_seen_ = nullptr;
    // The number the simulated board answers on. The tests below expect the map to give ttyUSB0
    // this same 33.
    std::int16_t board_port_ = 33;
};

// With --serial-port given, the factory gets the fixture's map, and the stack's port list holds
// only the given device's COM name. UsbPort is set before detection and stays the same after it.
TEST_F(SerialPortTest, TheGivenDeviceIsTheOnlyPortSearched) {
    const auto built = build(usb(dev("ttyUSB0")), settings_);
    ASSERT_TRUE(built.stack) << built.error;
    LinkStack& stack = *built.stack;
    EXPECT_EQ(map_seen_, map_.get());
    EXPECT_TRUE(stack.board_port_given());
    // ttyUSB0 is COM33; COM1 (ttyS0) is never asked.
    EXPECT_EQ(stack.serial_ports()->EnumValues(), std::vector<std::string>{"COM33"});
    EXPECT_EQ(stack.usb()->UsbPort(), 33);
    EXPECT_TRUE(stack.link().detect_programmer());
    EXPECT_EQ(stack.usb()->UsbPort(), 33);

    // Unplugged, the device leaves the list, so the polling sees it go.
    fs::remove_all(dir_ / "sys/class/tty/ttyUSB0");
    EXPECT_TRUE(stack.serial_ports()->EnumValues().empty());
}

// ttyX7 has no sysfs entry, so only its "=COM40" suffix gives it a number. board_port_ is moved to
// 40 so the board answers there.
TEST_F(SerialPortTest, ADeviceTheMapDoesNotListGetsANumber) {
    board_port_ = 40;
    const auto asked = build(usb(dev("ttyX7") + "=COM40"), settings_);
    ASSERT_TRUE(asked.stack) << asked.error;
    EXPECT_EQ(asked.stack->serial_ports()->EnumValues(), std::vector<std::string>{"COM40"});
    EXPECT_TRUE(asked.stack->link().detect_programmer());
}

#ifndef _WIN32
// A by-id symlink is followed to ttyUSB0 and so gets the same COM33. This test is built only where
// _WIN32 is not defined.
TEST_F(SerialPortTest, ALinkToADeviceFindsTheDevicesPort) {
    fs::create_directories(dir_ / "dev/serial/by-id");
    fs::create_symlink(dev("ttyUSB0"), dir_ / "dev/serial/by-id/usb-adapter-port0");
    const auto built =
        build(usb((dir_ / "dev/serial/by-id/usb-adapter-port0").string()), settings_);
    ASSERT_TRUE(built.stack) << built.error;
    EXPECT_EQ(built.stack->serial_ports()->EnumValues(), std::vector<std::string>{"COM33"});
}
#endif

// Three refusals: a path the dev folder lacks, a relative name (the option rule's text), and
// settings with no serial_lib factory.
TEST_F(SerialPortTest, DevicesThatCannotBeUsedAreRefused) {
    EXPECT_EQ(build(usb(dev("ttyUSB9")), settings_).error,
              dev("ttyUSB9") + ": no such serial device");
    EXPECT_EQ(build(usb("ttyUSB0"), settings_).error,
              "--serial-port wants an absolute device path, optionally followed by =COMn (n "
              "from 1 to 256), not \"ttyUSB0\"");
    settings_.serial_lib = nullptr;
    EXPECT_EQ(build(usb(dev("ttyUSB0")), settings_).error,
              "This program cannot reach serial ports: use --simulate.");
}

}  // namespace
}  // namespace pagerprog::setup
