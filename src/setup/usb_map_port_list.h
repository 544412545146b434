// The serial-port map the USB link searches, read straight from the machine's serial
// ports (the same list the portable registry shows under SERIALCOMM), without opening
// the registry store: for tools and tests that own a map of their own.
//
// OneDevicePortList is the map seen through --serial-port: the one port of the board's
// device, listed while the map lists it, so the link searches nowhere else and the
// connection polling still sees the device come and go.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "link/usb_port_list.h"
#include "registry/serial_port_map.h"

namespace pagerprog::setup {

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

class OneDevicePortList final : public SerialPortList {
  public:
    // `device_path` as the map lists it; `map` must outlive the list.
    OneDevicePortList(SerialPortMap& map, std::string device_path)
        : map_(map), device_path_(std::move(device_path)) {}

    std::vector<std::string> EnumValues() override {
        for (const SerialPortEntry& entry : map_.list()) {
            if (entry.device_path == device_path_)
                return {entry.port_name()};
        }
        return {};
    }

  private:
    SerialPortMap& map_;
    std::string device_path_;
};

}  // namespace pagerprog::setup
