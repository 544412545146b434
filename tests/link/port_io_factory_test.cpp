#include <gtest/gtest.h>

#include "link/fake_clock.h"
#include "link/port_io.h"
#include "link/simulated_lpt_board.h"

namespace pagerprog {
namespace {

TEST(PortIoFactory, NamesMatchTheOptionValues) {
    for (const auto kind :
         {PortIoKind::Ppdev, PortIoKind::Direct, PortIoKind::Inpout, PortIoKind::Simulated}) {
        EXPECT_EQ(port_io_kind_from_name(port_io_name(kind)), kind);
    }
    EXPECT_EQ(port_io_kind_from_name("sim"), PortIoKind::Simulated);
    EXPECT_FALSE(port_io_kind_from_name("PPDEV"));
    EXPECT_EQ(port_io_option_value("--port-io=direct"), "direct");
    EXPECT_FALSE(port_io_option_value("--trace"));
    EXPECT_TRUE(port_io_kind_available(default_port_io_kind()));
}

TEST(PortIoFactory, SimBuildsABoardOnTheChosenBase) {
    FakeClock clock;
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
        if (!port_io_kind_available(kind)) {
            auto missing = make_port_io(kind, clock);
            EXPECT_EQ(missing.io, nullptr);
            EXPECT_NE(missing.error.find("not available"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace pagerprog
