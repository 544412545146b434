// The ppdev backend against a fake /proc and /dev tree.
#include "link/ppdev_port_io.h"

#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace pagerprog {
namespace {

namespace fs = std::filesystem;

class PpdevTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("pagerprog-ppdev-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        add_port("parport0", "888\t1912\n");
        add_port("parport1", "632\t0\n");
        fs::create_directories(proc() / "sys/dev/parport/default");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path proc() const { return root / "proc"; }
    fs::path dev() const { return root / "dev"; }

    void add_port(const std::string& name, const std::string& base_addr) {
        const fs::path dir = proc() / "sys/dev/parport" / name;
        fs::create_directories(dir);
        std::ofstream(dir / "base-addr") << base_addr;
        fs::create_directories(dev());
        std::ofstream(dev() / name) << "";
    }

    fs::path root;
};

TEST_F(PpdevTree, LegacyBaseMapsToItsDevice) {
    EXPECT_EQ(ppdev_device_for_base(888, proc(), dev()), dev() / "parport0");
    EXPECT_EQ(ppdev_device_for_base(632, proc(), dev()), dev() / "parport1");
    EXPECT_EQ(ppdev_device_for_base(956, proc(), dev()), std::nullopt);
    EXPECT_EQ(ppdev_device_for_base(888, root / "elsewhere", dev()), std::nullopt);
}

TEST_F(PpdevTree, BaseWithoutDeviceAnswersAsNoBoard) {
    PpdevPortIo io(proc(), dev());
    io.Out32(956, 0xFC);
    EXPECT_EQ(io.Inp32(957) & 0x08, 0x08);
    EXPECT_EQ(io.Inp32(956), 0xFF);
    EXPECT_EQ(io.problem(), "");  // other ports exist and were not asked for
}

TEST_F(PpdevTree, NoPortsAtAllIsExplained) {
    PpdevPortIo io(root / "empty-proc", dev());
    EXPECT_EQ(io.Inp32(889) & 0x08, 0x08);
    EXPECT_NE(io.problem().find("No parallel port is known"), std::string::npos);
}

TEST_F(PpdevTree, PortOnlyAtAnotherAddressIsNamed) {
    fs::remove_all(proc() / "sys/dev/parport/parport0");
    fs::remove_all(proc() / "sys/dev/parport/parport1");
    add_port("parport2", "59392\t59400\n");  // a plug-in card at 0xE800
    PpdevPortIo io(proc(), dev());
    for (const std::uint16_t base : {888, 632, 956}) {
        EXPECT_EQ(io.Inp32(static_cast<std::uint16_t>(base + 1)) & 0x08, 0x08);
    }
    EXPECT_NE(io.problem().find("parport2 at 0xE800"), std::string::npos) << io.problem();
}

TEST_F(PpdevTree, PermissionDeniedNamesTheDeviceAndTheGroup) {
    const group* lp = ::getgrnam("lp");
    if (lp == nullptr ||
        ::chown((dev() / "parport0").c_str(), static_cast<uid_t>(-1), lp->gr_gid) != 0) {
        GTEST_SKIP() << "needs a group lp and the right to give the fake device to it";
    }
    std::string opened;
    PpdevPortIo io(proc(), dev(), [&](const char* path, int) {
        opened = path;
        errno = EACCES;
        return -1;
    });

    EXPECT_EQ(io.Inp32(889) & 0x08, 0x08);  // no board, never DI
    EXPECT_EQ(opened, (dev() / "parport0").string());
    const std::string problem = io.problem();
    EXPECT_NE(problem.find((dev() / "parport0").string()), std::string::npos) << problem;
    EXPECT_NE(problem.find("0x378"), std::string::npos) << problem;
    EXPECT_NE(problem.find("group \"lp\""), std::string::npos) << problem;
    EXPECT_NE(problem.find("usermod -aG lp"), std::string::npos) << problem;

    // The refusal is remembered: the DI waits do not reopen the device every sample.
    opened.clear();
    (void)io.Inp32(889);
    EXPECT_TRUE(opened.empty());
}

TEST_F(PpdevTree, DeviceThatCannotBeClaimedIsExplained) {
    // A plain file opens but refuses the claim, as a port held by another driver does.
    PpdevPortIo io(proc(), dev());
    io.Out32(632, 0xFC);
    EXPECT_EQ(io.Inp32(633) & 0x08, 0x08);
    const std::string problem = io.problem();
    EXPECT_NE(problem.find("Cannot claim"), std::string::npos) << problem;
    EXPECT_NE(problem.find((dev() / "parport1").string()), std::string::npos) << problem;
}

}  // namespace
}  // namespace pagerprog
