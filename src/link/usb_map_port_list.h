// The serial-port map the USB link searches, read straight from the machine's serial
// ports (the same list the portable registry shows under SERIALCOMM), without opening
// the registry store. Header-only, like the registry's list, so the link library does
// not depend on the registry.
#pragma once

#include <string>
#include <vector>

#include "link/usb_port_list.h"
#include "registry/serial_port_map.h"

namespace pagerprog {

class MapSerialPortList final : public SerialPortList {
  public:
    // `map` must outlive the list.
    explicit MapSerialPortList(SerialPortMap& map) : map_(map) {}

    std::vector<std::string> EnumValues() override {
        std::vector<std::string> names;
        for (const SerialPortEntry& entry : map_.list())
            names.push_back(entry.port_name());
        return names;
    }

  private:
    SerialPortMap& map_;
};

}  // namespace pagerprog
