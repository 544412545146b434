// The serial-port map as the program reads it: the value data of the registry key
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM through clsRegistryAccess, all value types.
// The link stack builds it over the registry object it owns.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "link/usb_port_list.h"
#include "registry/cls_registry_access.h"

namespace pagerprog::setup {

class RegistrySerialPortList final : public SerialPortList {
  public:
    // `registry` must outlive the list.
    explicit RegistrySerialPortList(clsRegistryAccess& registry) : registry_(registry) {}

    // A key that cannot be read gives no entries; a value that is not a string gives an
    // empty entry, which names no port.
    std::vector<std::string> EnumValues() override {
        std::vector<std::string> names;
        std::vector<RegistryValue> values;
        const std::int32_t count = registry_.EnumValues(kSerialCommKey, names, values, -1);
        std::vector<std::string> data;
        if (count <= 0) {
            return data;
        }
        for (const RegistryValue& value : values) {
            const auto* text = std::get_if<std::string>(&value);
            data.push_back(text != nullptr ? *text : std::string{});
        }
        return data;
    }

  private:
    clsRegistryAccess& registry_;
};

}  // namespace pagerprog::setup
