// The USB adapter behind a serial device, as sysfs shows it: from
// <sysfs>/class/tty/<name>/device up the device tree to the USB device, the first folder
// that carries idVendor and idProduct (an adapter's interface lies between the two).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pagerprog::cli {

struct UsbSerialAdapter {
    std::string tty;           // the serial device's kernel name: "ttyUSB0"
    std::string vendor;        // idVendor, four hexadecimal digits: "0403"
    std::string product_id;    // idProduct: "6001"
    std::string serial;        // the adapter's serial number; empty when it has none
    std::string usb_port;      // the USB device's kernel name, the socket it sits in: "1-2"
    std::string manufacturer;  // as the adapter names itself (may be empty)
    std::string product;
};

struct UsbSerialLookup {
    std::optional<UsbSerialAdapter> adapter;
    // When there is no adapter: what the device is instead, for the user.
    std::string problem;
};

// `device` is the serial device as the user names it (/dev/ttyUSB0, or a link to it such as
// /dev/serial/by-id/...); `sysfs_root` is /sys, or a fake tree of a test.
UsbSerialLookup find_usb_serial_adapter(const std::filesystem::path& device,
                                        const std::filesystem::path& sysfs_root);

}  // namespace pagerprog::cli
