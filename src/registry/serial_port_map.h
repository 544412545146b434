// The machine's serial ports, each with a COM number, as the portable registry shows them
// in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM and as the USB serial layer opens them again.
//
// Where the ports come from:
//  - every entry of <sysfs>/class/tty that has a `device` link (a real device behind it);
//    a ttyS<k> whose `type` file reads 0 has no UART and is left out;
//  - extra ports (pseudo-terminals for tests and the simulated board), from the variable
//    PAGERPROG_EXTRA_SERIAL_PORTS or add_extra_port(); an extra port is listed while its
//    path exists.
//
// Each port is listed with the value name = its device path ("/dev/ttyUSB0", "/dev/pts/5")
// and the data = "COM" + its number.
//
// Numbers. A port keeps its number for as long as it is listed, whatever other ports come
// and go. A port seen for the first time asks for its own number:
//     ttyS<k>   -> COM<k+1>    (k < 32)
//     ttyUSB<k> -> COM<k+33>   (k < 32)
//     ttyACM<k> -> COM<k+65>   (k < 32)
//     an extra port given as PATH=COM<n> -> COM<n>
// and gets it when no listed port holds it. Every other port (other tty kinds, higher k,
// extra ports without a number, and a port whose own number is taken) gets the lowest free
// number from COM97 to COM256. Among ports that appear at the same time, the sysfs ports
// choose first (by their own number, then by name), then the extra ports in the order they
// were added. A port for which no number is left is not listed.
//
// PAGERPROG_EXTRA_SERIAL_PORTS syntax: entries separated by ",", blanks around an entry
// ignored, each "PATH" or "PATH=COMn" (n from 1 to 256, "COM" in any letter case), PATH
// absolute. For example "/dev/pts/5=COM40,/dev/pts/6". A list with any bad entry is
// refused as a whole.
//
// One map is meant to be used from one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog {

inline constexpr std::uint32_t kMaxComNumber = 256;
inline constexpr std::uint32_t kFirstFreeComNumber = 97;

struct SerialPortEntry {
    std::string device_path;  // also the value name in SERIALCOMM
    std::uint32_t com_number = 0;

    std::string port_name() const { return "COM" + std::to_string(com_number); }
};

// "COM5" -> 5 (letter case ignored); nothing for text that is not COM1 .. COM256.
std::optional<std::uint32_t> parse_com_name(std::string_view text);

class SerialPortMap {
  public:
    // `sysfs_root` is where the kernel's sysfs is mounted, `dev_root` where device nodes live.
    explicit SerialPortMap(std::filesystem::path sysfs_root = "/sys",
                           std::filesystem::path dev_root = "/dev");

    // Adds the ports of a PAGERPROG_EXTRA_SERIAL_PORTS list. False (and nothing added) when
    // an entry is malformed or names a port already added.
    bool add_extra_ports(std::string_view list);
    // Adds one extra port; `com_number` 0 lets the map choose. False for a relative or empty
    // path, a number above 256, or a path already added.
    bool add_extra_port(std::string_view device_path, std::uint32_t com_number = 0);
    bool remove_extra_port(std::string_view device_path);

    // The ports present now, sorted by COM number.
    std::vector<SerialPortEntry> list();
    // The device path of the port listed now as COM<com_number>.
    std::optional<std::string> device_for_com(std::uint32_t com_number);

  private:
    struct Wanted {
        std::string device_path;
        std::uint32_t own_number = 0;  // 0: none of its own
    };
    std::vector<Wanted> scan_sysfs() const;

    std::filesystem::path sysfs_root_;
    std::filesystem::path dev_root_;
    std::vector<Wanted> extras_;
    std::map<std::string, std::uint32_t> assigned_;  // device path -> number, while listed
};

// The map of this machine (/sys, /dev), with the extra ports of PAGERPROG_EXTRA_SERIAL_PORTS
// read once at first use (ignored when malformed).
SerialPortMap& system_serial_ports();

}  // namespace pagerprog
