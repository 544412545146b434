// pagerctl udev-rule: the rule for the one USB-serial adapter behind a device, read from a
// small fake sysfs tree laid out as the kernel lays it out (class links into the device
// tree, the adapter's interface between the tty and the USB device).
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_fixture.h"

namespace pagerprog::test {
namespace {

class UdevRuleTest : public CliTest {
  protected:
    void SetUp() override {
        CliTest::SetUp();
        sys_ = path("sys");
        fs::create_directories(sys_ / "class" / "tty");
    }

    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << '\n';
    }

    // /sys/class/tty/<tty> as a link into the device tree, and its "device" link to the
    // port's device folder `port` (relative to <sys>/devices).
    void add_tty(const std::string& tty, const fs::path& port) {
        const fs::path node = sys_ / "devices" / port / "tty" / tty;
        fs::create_directories(node);
        fs::create_directory_symlink(fs::relative(sys_ / "devices" / port, node), node / "device");
        fs::create_directory_symlink(fs::relative(node, sys_ / "class" / "tty"),
                                     sys_ / "class" / "tty" / tty);
    }

    // A USB device at <sys>/devices/pci0000:00/0000:00:14.0/usb1/<socket>; `serial` empty:
    // the adapter has no serial number.
    fs::path add_usb_device(const std::string& socket, const std::string& vendor,
                            const std::string& product_id, const std::string& serial,
                            const std::string& product = "FT232R USB UART") {
        const fs::path usb = fs::path("pci0000:00/0000:00:14.0/usb1") / socket;
        write(sys_ / "devices" / usb / "idVendor", vendor);
        write(sys_ / "devices" / usb / "idProduct", product_id);
        write(sys_ / "devices" / usb / "manufacturer", "FTDI");
        write(sys_ / "devices" / usb / "product", product);
        if (!serial.empty())
            write(sys_ / "devices" / usb / "serial", serial);
        // The interface between the USB device and its ports carries no idVendor.
        write(sys_ / "devices" / usb / (socket + ":1.0") / "bInterfaceNumber", "00");
        return usb;
    }

    PagerctlRun rule_for(const std::string& device) {
        return run({"udev-rule", "--serial-port", device}, {},
                   {{"PAGERPROG_SYSFS_ROOT", sys_.string()}});
    }

    // The one line of the output that is not a comment.
    static std::string rule_line(const std::string& out) {
        std::istringstream lines(out);
        std::string line;
        std::string rule;
        while (std::getline(lines, line)) {
            if (!line.empty() && line[0] != '#') {
                EXPECT_TRUE(rule.empty()) << "more than one rule:\n" << out;
                rule = line;
            }
        }
        return rule;
    }

    fs::path sys_;
};

TEST_F(UdevRuleTest, AdapterIsMatchedByVendorProductAndSerialNumber) {
    const fs::path usb = add_usb_device("1-2", "0403", "6001", "A50285BI");
    add_tty("ttyUSB0", usb / "1-2:1.0" / "ttyUSB0");  // usb-serial: tty under its port
    add_tty("ttyACM0", usb / "1-2:1.0");              // cdc-acm: tty under the interface

    for (const std::string device : {"/dev/ttyUSB0", "/dev/ttyACM0"}) {
        const PagerctlRun r = rule_for(device);
        EXPECT_EQ(r.status, 0) << device << '\n' << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(rule_line(r.out),
                  "SUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
                  "ATTRS{serial}==\"A50285BI\", TAG+=\"uaccess\", "
                  "ENV{ID_MM_DEVICE_IGNORE}=\"1\"")
            << device;
        // The comment names the adapter and says where the rule goes.
        EXPECT_NE(r.out.find("# pagerprog: the USB-serial adapter of the programmer board, now " +
                             device),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("FTDI FT232R USB UART, vendor 0403, product 6001, serial number "
                             "A50285BI."),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("sudo tee /etc/udev/rules.d/70-pagerprog-board.rules"),
                  std::string::npos)
            << r.out;
    }
}

TEST_F(UdevRuleTest, LinkToTheDeviceNamesTheDeviceItPointsTo) {
    const fs::path usb = add_usb_device("3-1.4", "10c4", "ea60", "0001");
    add_tty("ttyUSB1", usb / "3-1.4:1.0" / "ttyUSB1");
    // As /dev/serial/by-id/... points at ../../ttyUSB1.
    std::ofstream(path("ttyUSB1")) << "";
    fs::create_directories(path("by-id"));
    const fs::path link = path("by-id") / "usb-Silicon_Labs_CP2102-if00-port0";
    fs::create_symlink("../ttyUSB1", link);

    const PagerctlRun r = rule_for(link.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(rule_line(r.out).find("ATTRS{idVendor}==\"10c4\", ATTRS{idProduct}==\"ea60\", "
                                    "ATTRS{serial}==\"0001\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("now " + link.string() + " (ttyUSB1)"), std::string::npos) << r.out;
}

TEST_F(UdevRuleTest, AdapterWithoutSerialNumberIsMatchedInItsSocket) {
    const fs::path usb = add_usb_device("1-1.3", "1a86", "7523", "", "USB Serial");
    add_tty("ttyUSB0", usb / "1-1.3:1.0" / "ttyUSB0");

    const PagerctlRun r = rule_for("/dev/ttyUSB0");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(rule_line(r.out),
              "SUBSYSTEM==\"tty\", KERNELS==\"1-1.3\", ATTRS{idVendor}==\"1a86\", "
              "ATTRS{idProduct}==\"7523\", TAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"");
    EXPECT_NE(r.out.find("no serial number"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("this USB socket (1-1.3)"), std::string::npos) << r.out;
}

TEST_F(UdevRuleTest, SerialNumberThatWouldBreakTheRuleIsMatchedByWildcards) {
    const fs::path usb = add_usb_device("1-2", "0403", "6001", "AB\"C*1\\");
    add_tty("ttyUSB0", usb / "1-2:1.0" / "ttyUSB0");

    const PagerctlRun r = rule_for("/dev/ttyUSB0");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(rule_line(r.out).find("ATTRS{serial}==\"AB?C?1?\", "), std::string::npos) << r.out;
}

TEST_F(UdevRuleTest, DeviceWithoutUsbAdapterIsRefusedWithStatusTwo) {
    // A built-in port: its device is a platform device with no USB device above it.
    fs::create_directories(sys_ / "devices" / "platform" / "serial8250");
    add_tty("ttyS0", fs::path("platform") / "serial8250");
    // A virtual terminal: no device behind it at all.
    fs::create_directories(sys_ / "devices" / "virtual" / "tty" / "tty1");
    fs::create_directory_symlink(
        fs::relative(sys_ / "devices/virtual/tty/tty1", sys_ / "class/tty"),
        sys_ / "class" / "tty" / "tty1");

    const struct {
        std::string device;
        std::string says;
    } cases[] = {
        {"/dev/ttyS0", "/dev/ttyS0 has no USB parent: it is a built-in serial port"},
        {"/dev/pts/7", "/dev/pts/7 is a pseudo-terminal, not a port on a USB adapter"},
        {"/dev/tty1", "/dev/tty1 has no hardware behind it"},
        {"/dev/ttyUSB9", "/dev/ttyUSB9: the system knows no serial port called \"ttyUSB9\""},
    };
    for (const auto& c : cases) {
        const PagerctlRun r = rule_for(c.device);
        EXPECT_EQ(r.status, 2) << c.device;
        EXPECT_EQ(r.out, "") << c.device;
        EXPECT_NE(r.err.find("pagerctl udev-rule: " + c.says), std::string::npos)
            << c.device << ": " << r.err;
    }
}

TEST_F(UdevRuleTest, CommandLineMistakesExitTwo) {
    const struct {
        std::vector<std::string> args;
        std::string says;
    } cases[] = {
        {{"udev-rule"}, "give the adapter's device with --serial-port"},
        {{"udev-rule", "/dev/ttyUSB0"}, "give the device with --serial-port"},
        {{"udev-rule", "--serial-port"}, "needs a value"},
        {{"udev-rule", "--serial-port", "/dev/ttyUSB0", "--link", "usb"}, "unknown option --link"},
    };
    for (const auto& c : cases) {
        const PagerctlRun r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace pagerprog::test
