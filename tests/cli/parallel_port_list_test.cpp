// The parallel-port part of `pagerctl ports`, run in this process against a fake
// /proc and /dev tree (the program itself always looks at the machine's).
#include "cli/parallel_port_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cli/temp_dir.h"

namespace pagerprog::cli {
namespace {

namespace fs = std::filesystem;

class ParallelPortList : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.ok()) << dir_.error();
        roots_.proc_root = dir_.path() / "proc";
        roots_.dev_root = dir_.path() / "dev";
        fs::create_directories(roots_.proc_root / "sys/dev/parport");
        fs::create_directories(roots_.dev_root);
    }

    void add_port(const std::string& name, const std::string& base_addr,
                  const std::string& active = "none") {
        const fs::path dir = roots_.proc_root / "sys/dev/parport" / name;
        fs::create_directories(dir / "devices");
        std::ofstream(dir / "base-addr") << base_addr;
        std::ofstream(dir / "devices" / "active") << active << '\n';
        std::ofstream(roots_.dev_root / name) << "";
    }

    std::string listing() {
        std::ostringstream out;
        list_parallel_ports(PortIoKind::Ppdev, out, roots_);
        return out.str();
    }
    std::string device(const std::string& name) const { return (roots_.dev_root / name).string(); }

    TempDir dir_;
    PortIoSettings roots_;
};

TEST_F(ParallelPortList, EveryPortTheSystemShowsIsListedWithItsAddress) {
    add_port("parport0", "888\t1912\n");
    add_port("parport1", "59392\t59400\n", "lp0");  // a card, in use by the printer driver

    const std::string text = listing();
    const std::size_t first = text.find("  " + device("parport0") + "  0x0378  ");
    const std::size_t second = text.find("  " + device("parport1") + "  0xE800  ");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
    // The card is reached only by naming it; the one in use says by whom.
    EXPECT_NE(text.find("searched only with --parport " + device("parport1")), std::string::npos)
        << text;
    EXPECT_EQ(text.find("searched only with --parport " + device("parport0")), std::string::npos);
    EXPECT_NE(text.find("busy: another program or driver (lp0)"), std::string::npos) << text;
    EXPECT_NE(text.find("Without --parport the board is looked for at 0x0378, 0x0278 and 0x03BC"),
              std::string::npos)
        << text;
}

TEST_F(ParallelPortList, MachineWithoutParallelPortsSaysSo) {
    const std::string text = listing();
    EXPECT_NE(text.find("lists no parallel port"), std::string::npos) << text;
}

}  // namespace
}  // namespace pagerprog::cli
