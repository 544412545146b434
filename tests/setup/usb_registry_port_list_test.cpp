/*
 * Checks RegistrySerialPortList, which lists COM names from a registry whose serial ports come
 * from a lambda given to the SQLite backend. The lambda captures the vector by reference, so
 * changes to it between calls show up in the next EnumValues. The second test shows that a
 * LinkStack built without --serial-port searches this list and finds the board by itself.
 */
#include "setup/usb_registry_port_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "editor/message_log.h"
#include "link/fake_clock.h"
#include "link/simulated_usb_board.h"
#include "link/usb_link.h"
#include "registry/sqlite_registry_backend.h"
#include "setup/link_stack.h"

namespace pagerprog::setup {
namespace {

TEST(RegistrySerialPortList, ListsTheSerialCommData) {
    std::vector<SerialPortEntry> ports{{"/dev/ttyS0", 1}, {"/dev/ttyUSB4", 37}};
    clsRegistryAccess registry(
        std::make_unique<SqliteRegistryBackend>("", [&ports] { return ports; }));
    RegistrySerialPortList list(registry);
    // Enumerated in the registry's order: by value name.
    EXPECT_EQ(list.EnumValues(), (std::vector<std::string>{"COM1", "COM37"}));

    // Dropping and then clearing entries must change the very next listing, so the list is read on
    // each call.
    ports.pop_back();
    EXPECT_EQ(list.EnumValues(), std::vector<std::string>{"COM1"});
    ports.clear();
    EXPECT_TRUE(list.EnumValues().empty());
}

// Without --serial-port the USB link searches the serial-port map as the registry shows it.
TEST(RegistrySerialPortList, IsWhatTheUsbLinkSearches) {
    std::vector<SerialPortEntry> ports{{"/dev/ttyS0", 1}, {"/dev/ttyUSB4", 37}};
    clsRegistryAccess registry(
        std::make_unique<SqliteRegistryBackend>("", [&ports] { return ports; }));
    FakeClock clock;
    LinkStackSettings settings;
    settings.clock = &clock;
    settings.registry = &registry;
    // The simulated board answers only on 37, so detection must search the list past COM1 to find
    // it.
    settings.serial_lib = [&clock](SerialPortMap&) -> std::unique_ptr<SerialLib> {
        return std::make_unique<SimulatedUsbBoard>(
            clock, [&clock](std::int64_t ns) { clock.advance_ns(ns); }, 37);
    };
    LinkOptions options;
    options.kind = LinkKind::Usb;
    MessageLog messages;
    NullEventPump pump;
    // No serial_port is set in the options, so the stack takes its ports from settings.registry.
    const LinkStack::Result built = LinkStack::build(options, messages, pump, settings);
    ASSERT_TRUE(built.stack) << built.error;
    EXPECT_FALSE(built.stack->board_port_given());
    EXPECT_EQ(built.stack->serial_ports()->EnumValues(),
              (std::vector<std::string>{"COM1", "COM37"}));
    EXPECT_EQ(built.stack->usb()->UsbPort(), -1);  // found by the search only
    EXPECT_TRUE(built.stack->link().detect_programmer());
    EXPECT_EQ(built.stack->usb()->UsbPort(), 37);
}

}  // namespace
}  // namespace pagerprog::setup
