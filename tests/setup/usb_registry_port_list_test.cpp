#include "setup/usb_registry_port_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "registry/sqlite_registry_backend.h"

namespace pagerprog::setup {
namespace {

TEST(RegistrySerialPortList, ListsTheSerialCommData) {
    std::vector<SerialPortEntry> ports{{"/dev/ttyS0", 1}, {"/dev/ttyUSB4", 37}};
    clsRegistryAccess registry(
        std::make_unique<SqliteRegistryBackend>("", [&ports] { return ports; }));
    RegistrySerialPortList list(registry);
    // Enumerated in the registry's order: by value name.
    EXPECT_EQ(list.EnumValues(), (std::vector<std::string>{"COM1", "COM37"}));

    ports.pop_back();
    EXPECT_EQ(list.EnumValues(), std::vector<std::string>{"COM1"});
    ports.clear();
    EXPECT_TRUE(list.EnumValues().empty());
}

}  // namespace
}  // namespace pagerprog::setup
