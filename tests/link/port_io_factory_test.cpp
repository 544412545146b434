/*
 * Checks the factory that turns a backend name or kind into a port I/O object. Names must parse
 * back to their kinds, and the simulated backend builds its own board. Unknown or unavailable
 * backends come back with only an error. The ports each backend lists are read from a fake proc
 * and dev tree made under the test's temp directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/fake_clock.h"
#include "link/port_io.h"
#include "link/simulated_lpt_board.h"

namespace pagerprog {
namespace {

// Each kind's name must parse back to the same kind. "sim" also gives the simulator, and the match
// is case-sensitive, so "PPDEV" is rejected.
TEST(PortIoFactory, NamesMatchTheOptionValues) {
    for (const auto kind :
         {PortIoKind::Ppdev, PortIoKind::Direct, PortIoKind::Inpout, PortIoKind::Simulated}) {
        EXPECT_EQ(port_io_kind_from_name(port_io_name(kind)), kind);
    }
    EXPECT_EQ(port_io_kind_from_name("sim"), PortIoKind::Simulated);
    EXPECT_FALSE(port_io_kind_from_name("PPDEV"));
    // The option value is the text after "--port-io=", and an argument without that prefix gives
    // no value.
    EXPECT_EQ(port_io_option_value("--port-io=direct"), "direct");
    EXPECT_FALSE(port_io_option_value("--trace"));
    EXPECT_TRUE(port_io_kind_available(default_port_io_kind()));
}

TEST(PortIoFactory, SimBuildsABoardOnTheChosenBase) {
    FakeClock clock;
    // With "sim" the choice holds both the I/O object and the board behind it, and the board sits
    // at the requested base 956.
    auto choice = make_port_io("sim", clock, {.simulated_base = 956});
    ASSERT_NE(choice.io, nullptr);
    ASSERT_NE(choice.board, nullptr);
    EXPECT_EQ(choice.board->base(), 956);
    EXPECT_TRUE(choice.error.empty());
}

TEST(PortIoFactory, UnknownOrMissingBackendsGiveAnError) {
    FakeClock clock;
    auto unknown = make_port_io("parallel", clock);
    EXPECT_EQ(unknown.io, nullptr);
    EXPECT_NE(unknown.error.find("\"parallel\""), std::string::npos);

    for (const auto kind : {PortIoKind::Ppdev, PortIoKind::Direct, PortIoKind::Inpout}) {
        // Only kinds unavailable in this build are checked here. Each must return no I/O object
        // and an error that says "not available".
        if (!port_io_kind_available(kind)) {
            auto missing = make_port_io(kind, clock);
            EXPECT_EQ(missing.io, nullptr);
            EXPECT_NE(missing.error.find("not available"), std::string::npos);
        }
    }
}

// The ports a listing shows for each backend: with ppdev those the system shows, at the
// addresses it gives them; none where the backend has nothing to look up or is missing.
TEST(PortIoFactory, ReachablePortsAreTheOnesTheBackendSees) {
    namespace fs = std::filesystem;
    // The tree is wiped first, so files left by an earlier run cannot add ports.
    const fs::path dir = fs::path(::testing::TempDir()) / "pagerprog-reachable-ports";
    fs::remove_all(dir);
    PortIoSettings roots;
    roots.proc_root = dir / "proc";
    roots.dev_root = dir / "dev";
    fs::create_directories(roots.dev_root);
    // Each port's base-addr starts with its base: 888 is 0x378 and 59392 is 0xE800. The dev
    // entries are empty plain files.
    for (const auto& [name, base_addr] :
         {std::pair{"parport0", "888\t1912\n"}, std::pair{"parport1", "59392\t59400\n"}}) {
        fs::create_directories(roots.proc_root / "sys/dev/parport" / name);
        std::ofstream(roots.proc_root / "sys/dev/parport" / name / "base-addr") << base_addr;
        std::ofstream(roots.dev_root / name) << "";
    }

    const std::vector<ReachableParallelPort> ppdev =
        reachable_parallel_ports(PortIoKind::Ppdev, roots);
    if (port_io_kind_available(PortIoKind::Ppdev)) {
        ASSERT_EQ(ppdev.size(), 2u);
        EXPECT_EQ(ppdev[0].device, roots.dev_root / "parport0");
        EXPECT_EQ(ppdev[0].base, 0x378);
        EXPECT_EQ(ppdev[1].device, roots.dev_root / "parport1");
        EXPECT_EQ(ppdev[1].base, 0xE800);
        // The stand-in devices are plain files: the port cannot be taken.
        EXPECT_FALSE(ppdev[0].problem.empty());
    } else {
        EXPECT_TRUE(ppdev.empty());
    }
    // Simulated and inpout list no ports whatever the tree holds, and direct is checked only when
    // it is unavailable.
    EXPECT_TRUE(reachable_parallel_ports(PortIoKind::Simulated, roots).empty());
    EXPECT_TRUE(reachable_parallel_ports(PortIoKind::Inpout, roots).empty());
    if (!port_io_kind_available(PortIoKind::Direct)) {
        EXPECT_TRUE(reachable_parallel_ports(PortIoKind::Direct, roots).empty());
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace pagerprog
