// The rules of the link options and their texts, the same for every program; only the way
// to the other link is told in the words of the program (--link, or the other program).
#include "setup/link_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/port_io.h"

namespace pagerprog::setup {
namespace {

// A device path that is absolute on this platform.
const std::string kDevice = (std::filesystem::path(::testing::TempDir()) / "ttyUSB0").string();
// The port access of real hardware this build has (ppdev on Linux, inpout on Windows).
const std::string kRealPortIo(port_io_name(default_port_io_kind()));

// Given holds only the user-facing fields of LinkOptions, with their unset defaults: the
// parallel-port kind, no option given and no simulation. Each case below names just what it sets
// through designated initialisers, and the choice is added per call.
struct Given {
    LinkKind kind = LinkKind::Lpt;
    std::optional<std::string> port_io{};
    std::optional<std::string> parport{};
    std::optional<std::string> serial_port{};
    std::optional<std::string> trace{};
    bool simulate = false;
};

// Copies every field of a Given into a fresh LinkOptions and adds the choice, so one case can be
// checked once as picked by an option and once as picked by the program. Fields that Given lacks
// keep the LinkOptions defaults.
LinkOptions options_of(const Given& g, LinkChoice choice) {
    LinkOptions o;
    o.kind = g.kind;
    o.choice = choice;
    o.port_io = g.port_io;
    o.parport = g.parport;
    o.serial_port = g.serial_port;
    o.trace = g.trace;
    o.simulate = g.simulate;
    return o;
}

// Every mistake here is independent of how the link was picked, so each case must give the
// identical text for both LinkChoice values. The last two cases share one text: "ttyUSB0" is
// refused as not absolute, and kDevice followed by "=COM999" is refused because 999 is above 256.
// The text quotes the whole value given.
TEST(LinkOptionRules, EveryMistakeHasOneTextInEveryProgram) {
    const struct {
        Given given;
        std::string text;  // the same for pagerctl and the desktop programs
    } cases[] = {
        {{.port_io = "bogus"}, "--port-io takes ppdev, direct, inpout or sim, not \"bogus\""},
        {{.port_io = ""}, "--port-io needs a backend name"},
        {{.port_io = "sim", .parport = "/dev/parport1"},
         "--parport names a ppdev device; it does not go with --port-io=sim"},
        {{.parport = ""}, "--parport needs a device, for example /dev/parport1"},
        {{.trace = ""}, "--trace needs a file name"},
        {{.port_io = kRealPortIo, .simulate = true},
         "--simulate and --port-io=" + kRealPortIo + " do not go together"},
        {{.parport = "/dev/parport1", .simulate = true},
         "--simulate and --parport do not go together"},
        {{.kind = LinkKind::Usb, .serial_port = kDevice, .simulate = true},
         "--simulate and --serial-port do not go together"},
        {{.kind = LinkKind::Usb, .serial_port = ""}, "--serial-port needs a device path"},
        {{.kind = LinkKind::Usb, .serial_port = "ttyUSB0"},
         "--serial-port wants an absolute device path, optionally followed by =COMn (n from 1 "
         "to 256), not \"ttyUSB0\""},
        {{.kind = LinkKind::Usb, .serial_port = kDevice + "=COM999"},
         "--serial-port wants an absolute device path, optionally followed by =COMn (n from 1 "
         "to 256), not \"" +
             kDevice + "=COM999\""},
    };
    for (const auto& c : cases) {
        // Both calls check the same case, so a text that differs between ByOption and ByProgram
        // fails one of them.
        EXPECT_EQ(link_options_error(options_of(c.given, LinkChoice::ByOption)), c.text);
        EXPECT_EQ(link_options_error(options_of(c.given, LinkChoice::ByProgram)), c.text);
    }
}

// An option of the other link is the one mistake whose text depends on the choice. ByOption asks
// for the link option, and ByProgram names the program the option belongs to. The first case sets
// no kind, so it runs on the default parallel-port link.
TEST(LinkOptionRules, AnOptionOfTheOtherLinkSaysHowToPickThatLink) {
    const struct {
        Given given;
        std::string by_option;   // pagerctl: --link
        std::string by_program;  // pagerprog, pagerprog-usb
    } cases[] = {
        {{.serial_port = kDevice},
         "--serial-port names the USB board's device; give --link usb too",
         "--serial-port names the USB board's device; it belongs to the USB program "
         "(pagerprog-usb)"},
        {{.kind = LinkKind::Usb, .port_io = "sim"},
         "--port-io sets up the parallel port; it does not go with --link usb",
         "--port-io sets up the parallel port; it belongs to the parallel-port program "
         "(pagerprog)"},
        {{.kind = LinkKind::Usb, .parport = "/dev/parport1"},
         "--parport names a parallel port; it does not go with --link usb",
         "--parport names a parallel port; it belongs to the parallel-port program "
         "(pagerprog)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(link_options_error(options_of(c.given, LinkChoice::ByOption)), c.by_option);
        EXPECT_EQ(link_options_error(options_of(c.given, LinkChoice::ByProgram)), c.by_program);
    }
}

// Every combination here must give the empty string, which means no error. "=com40" shows that a
// lower-case COM suffix is taken, and a real backend goes with a trace file.
TEST(LinkOptionRules, OptionsThatGoTogetherPass) {
    const Given fine[] = {
        {},
        {.simulate = true},
        {.port_io = "sim"},
        {.port_io = "sim", .simulate = true},
        {.port_io = kRealPortIo, .trace = "t.txt"},
        {.parport = "/dev/parport1"},
        {.kind = LinkKind::Usb, .simulate = true},
        {.kind = LinkKind::Usb, .serial_port = kDevice},
        {.kind = LinkKind::Usb, .serial_port = kDevice + "=com40", .trace = "t.txt"},
    };
    for (const Given& g : fine) {
        EXPECT_EQ(link_options_error(options_of(g, LinkChoice::ByOption)), "");
    }
    // ppdev with --parport is checked only where this build has ppdev, because otherwise the
    // backend itself is refused, as the next test shows.
    if (port_io_kind_available(PortIoKind::Ppdev)) {
        const Given ppdev{.port_io = "ppdev", .parport = "/dev/parport1"};
        EXPECT_EQ(link_options_error(options_of(ppdev, LinkChoice::ByOption)), "");
    }
}

// Each name in kPortIoKinds is tried on its own. An available backend passes, and one this build
// lacks gets the not-available text. The name streamed into the message shows which kind failed.
TEST(LinkOptionRules, ABackendThisBuildLacksIsRefused) {
    for (const PortIoKind kind : kPortIoKinds) {
        Given g;
        g.port_io = std::string(port_io_name(kind));
        const std::string error = link_options_error(options_of(g, LinkChoice::ByOption));
        if (port_io_kind_available(kind)) {
            EXPECT_EQ(error, "") << *g.port_io;
        } else {
            EXPECT_EQ(error, "--port-io=" + *g.port_io + " is not available on this machine");
        }
    }
}

// A com_number of 0 stands for "no COM number asked for". The bad values are, in turn: empty,
// relative, =COM3 with no device, "=" with nothing after it, COM0 and COM257 outside 1 to 256, and
// a bare number without COM.
TEST(SerialPortOption, DeviceAndTheComNumberAskedFor) {
    const auto plain = parse_serial_port_option(kDevice);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->device, kDevice);
    EXPECT_EQ(plain->com_number, 0u);
    const auto numbered = parse_serial_port_option(kDevice + "=com40");
    ASSERT_TRUE(numbered);
    EXPECT_EQ(numbered->device, kDevice);
    EXPECT_EQ(numbered->com_number, 40u);
    for (const std::string& bad :
         {std::string(), std::string("ttyUSB0"), std::string("=COM3"), kDevice + "=",
          kDevice + "=COM0", kDevice + "=COM257", kDevice + "=5"}) {
        EXPECT_FALSE(parse_serial_port_option(bad)) << bad;
    }
}

// The first argument of apply_test_environment switches the fake time and the second sets
// sim_faults. The fault text is stored even for the real port, but fake_time() holds only once the
// options are simulated, and port_io "sim" alone makes them so.
TEST(LinkOptions, TheTestAidsCountOnlyWithASimulatedBoard) {
    LinkOptions o;
    apply_test_environment(o, "1", "absent");
    EXPECT_EQ(o.sim_faults, "absent");
    EXPECT_FALSE(o.fake_time());  // the real port: the machine's time
    o.port_io = "sim";
    EXPECT_TRUE(o.simulated());
    EXPECT_TRUE(o.fake_time());
    for (const std::optional<std::string>& off :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("0")}) {
        // Unset, empty and "0" each turn the fake time off, and std::nullopt for the faults clears
        // sim_faults to the empty string.
        apply_test_environment(o, off, std::nullopt);
        EXPECT_FALSE(o.fake_time());
        EXPECT_EQ(o.sim_faults, "");
    }
}

}  // namespace
}  // namespace pagerprog::setup
