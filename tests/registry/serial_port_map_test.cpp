// The serial-port map over a fake sysfs tree.
#include "registry/serial_port_map.h"

#include <gtest/gtest.h>

#include <fstream>

namespace pagerprog {
namespace {

namespace fs = std::filesystem;

// Each test gets its own fake tree in the temp folder, named after the test. It holds
// sys/class/tty entries for the map to scan and an empty dev folder. No device node is ever made
// in dev, yet the listed paths are built under it.
class SerialPortMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               (std::string("pagerprog-ports-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run of the same test left behind, so every test starts from
        // an empty tree.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sys" / "class" / "tty");
        fs::create_directories(dir_ / "dev");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A tty entry; with a device behind it unless `device` is false, and a `type` file when
    // `uart_type` is given.
    void add_tty(const std::string& name, bool device = true, int uart_type = -1) {
        const fs::path entry = dir_ / "sys" / "class" / "tty" / name;
        fs::create_directories(entry);
        // A tty without a device folder is not listed, as tty0 shows below.
        if (device) {
            fs::create_directories(entry / "device");
        }
        // A type of 0 drops the tty (ttyS1 below) and a type of 4 keeps it. A tty with no type
        // file at all is kept (ttyS3).
        if (uart_type >= 0) {
            std::ofstream(entry / "type") << uart_type << "\n";
        }
    }
    void remove_tty(const std::string& name) {
        fs::remove_all(dir_ / "sys" / "class" / "tty" / name);
    }
    std::string dev(const std::string& name) const { return (dir_ / "dev" / name).string(); }
    // A file standing in for a pseudo-terminal.
    std::string pty(const std::string& name) const {
        const auto path = dir_ / name;
        // Writes one byte so the path exists; an extra port is listed only while its path exists.
        std::ofstream(path).put('\n');
        return path.string();
    }
    // Each call gives a new map with no remembered numbers; numbers are kept only across calls on
    // the same map object.
    SerialPortMap map() const { return SerialPortMap(dir_ / "sys", dir_ / "dev"); }

    using Listing = std::vector<std::pair<std::string, std::uint32_t>>;
    // Keeps the order list() returns, which the expectations show is ascending COM number.
    static Listing listing(SerialPortMap& m) {
        Listing out;
        for (const auto& p : m.list()) {
            out.emplace_back(p.device_path, p.com_number);
        }
        return out;
    }

    fs::path dir_;
};

// Names match without regard to case, and the number must be plain decimal from 1 to 256. Anything
// else around it, even a space or a sign, gives no value.
TEST(ComName, ParsesCom1ToCom256) {
    EXPECT_EQ(parse_com_name("COM1"), 1u);
    EXPECT_EQ(parse_com_name("com256"), 256u);
    EXPECT_EQ(parse_com_name("Com40"), 40u);
    for (const char* bad : {"COM0", "COM257", "COM", "COM1a", "LPT1", "COM 1", "", "COM-1"}) {
        EXPECT_FALSE(parse_com_name(bad).has_value()) << bad;
    }
}

// Numbers follow each family's block. ttyS0 is 1 and ttyS3 is 4 (n+1), ttyUSB0 is 33 and ttyUSB31
// is 64 (33+n), and ttyACM2 is 67. ttyUSB32 falls outside the USB block and ttyAMA0 has none, so
// both take numbers from 97 up in name order: ttyAMA0 gets 97 and ttyUSB32 gets 98.
TEST_F(SerialPortMapTest, ListsTtysWithADeviceByTheirOwnNumbers) {
    add_tty("ttyS0", true, 4);
    add_tty("ttyS1", true, 0);  // an 8250 slot without a UART
    add_tty("ttyS3");
    add_tty("tty0", false);  // a virtual console
    add_tty("ttyUSB0");
    add_tty("ttyUSB31");
    add_tty("ttyACM2");
    add_tty("ttyUSB32");  // beyond its family's block
    add_tty("ttyAMA0");   // a kind without a block
    auto m = map();
    EXPECT_EQ(listing(m), (Listing{{dev("ttyS0"), 1},
                                   {dev("ttyS3"), 4},
                                   {dev("ttyUSB0"), 33},
                                   {dev("ttyUSB31"), 64},
                                   {dev("ttyACM2"), 67},
                                   {dev("ttyAMA0"), 97},
                                   {dev("ttyUSB32"), 98}}));
    EXPECT_EQ(m.list().front().port_name(), "COM1");
    EXPECT_EQ(m.device_for_com(33), dev("ttyUSB0"));
    // COM2 would have been ttyS1, which its type of 0 kept out.
    EXPECT_FALSE(m.device_for_com(2).has_value());
}

TEST_F(SerialPortMapTest, APortKeepsItsNumberWhileOthersComeAndGo) {
    add_tty("ttyUSB0");
    // XR ttys have no block, so ttyXR0 and ttyXR1 start at 97 and 98.
    add_tty("ttyXR0");
    add_tty("ttyXR1");
    auto m = map();
    EXPECT_EQ(listing(m),
              (Listing{{dev("ttyUSB0"), 33}, {dev("ttyXR0"), 97}, {dev("ttyXR1"), 98}}));

    // The map rescans on each list(). The removed tty vanishes and frees 97, while ttyUSB1 takes
    // 34 from its own block.
    remove_tty("ttyXR0");
    add_tty("ttyUSB1");
    EXPECT_EQ(listing(m),
              (Listing{{dev("ttyUSB0"), 33}, {dev("ttyUSB1"), 34}, {dev("ttyXR1"), 98}}));

    // Added in reverse name order; the result shows that the order of adding does not matter.
    add_tty("ttyXR2");
    add_tty("ttyXR0");
    // ttyXR1 keeps 98; the newcomers take the lowest free numbers, by name.
    EXPECT_EQ(listing(m), (Listing{{dev("ttyUSB0"), 33},
                                   {dev("ttyUSB1"), 34},
                                   {dev("ttyXR0"), 97},
                                   {dev("ttyXR1"), 98},
                                   {dev("ttyXR2"), 99}}));
    EXPECT_EQ(m.device_for_com(98), dev("ttyXR1"));
}

// A list is comma-separated, with blanks around items ignored and empty items skipped. "path=comN"
// fixes the number, and a bare path gets one from 97 up, so pts6 is 97.
TEST_F(SerialPortMapTest, ExtraPortsFromAList) {
    const std::string pts5 = pty("pts5");
    const std::string pts6 = pty("pts6");
    const std::string pts7 = pty("pts7");
    auto m = map();
    ASSERT_TRUE(m.add_extra_ports(" " + pts5 + "=com40 , " + pts6 + ",,"));
    ASSERT_TRUE(m.add_extra_port(pts7, 41));
    EXPECT_EQ(listing(m), (Listing{{pts5, 40}, {pts7, 41}, {pts6, 97}}));

    fs::remove(pts5);
    EXPECT_EQ(listing(m), (Listing{{pts7, 41}, {pts6, 97}})) << "listed while the path exists";
    // Removal reports true only when the path was there, so the second attempt fails.
    EXPECT_TRUE(m.remove_extra_port(pts7));
    EXPECT_FALSE(m.remove_extra_port(pts7));
    EXPECT_EQ(listing(m), (Listing{{pts6, 97}}));
}

// Each bad list leaves the fresh map empty, even a list whose first item is good. The list is
// refused for a path given twice, a relative path, an empty path, or a number outside
// COM1..COM256.
TEST_F(SerialPortMapTest, AnExtraPortListIsTakenWholeOrNotAtAll) {
    const std::string pts = pty("pts");
    const std::string other = pty("other");
    for (const std::string& bad :
         {pts + "=COM0", pts + "=COM257", pts + "=LPT1", pts + "=", std::string("relative/path"),
          std::string("=COM5"), other + "," + pts + "=COMX", pts + "," + pts}) {
        SCOPED_TRACE(bad);
        auto m = map();
        EXPECT_FALSE(m.add_extra_ports(bad));
        EXPECT_TRUE(m.list().empty());
    }
    auto m = map();
    // An empty list is accepted and adds nothing.
    EXPECT_TRUE(m.add_extra_ports(""));
    EXPECT_TRUE(m.add_extra_ports(pts));
    // A path already added is refused, even with a number given.
    EXPECT_FALSE(m.add_extra_ports(pts + "=COM3")) << "already there";
    EXPECT_FALSE(m.add_extra_port("relative"));
    // 257 is outside 1..256.
    EXPECT_FALSE(m.add_extra_port(other, 257));
}

// A number once assigned is kept. The extra port holding 33 keeps it, and ttyUSB0, whose block
// would give it 33, is pushed to the first free number from 97.
TEST_F(SerialPortMapTest, WhoeverHoldsANumberFirstKeepsIt) {
    const std::string pts = pty("pts");
    auto m = map();
    ASSERT_TRUE(m.add_extra_port(pts, 33));
    EXPECT_EQ(listing(m), (Listing{{pts, 33}}));
    add_tty("ttyUSB0");  // would be COM33
    EXPECT_EQ(listing(m), (Listing{{pts, 33}, {dev("ttyUSB0"), 97}}));

    // In a fresh map both appear at once: the sysfs port chooses first.
    auto fresh = map();
    ASSERT_TRUE(fresh.add_extra_port(pts, 33));
    // The requested 33 is not reserved: when it is taken, the extra port gets the first free
    // number from 97.
    EXPECT_EQ(listing(fresh), (Listing{{dev("ttyUSB0"), 33}, {pts, 97}}));
}

// A sysfs root that does not exist gives an empty list rather than an error.
TEST_F(SerialPortMapTest, NoSysfsMeansNoPorts) {
    SerialPortMap m(dir_ / "nowhere", dir_ / "dev");
    EXPECT_TRUE(m.list().empty());
}

}  // namespace
}  // namespace pagerprog
