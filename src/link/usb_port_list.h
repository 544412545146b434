// The serial-port map the USB link searches for its programmer: the value data of the
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM key ("COM5", "COM12", ...), in the order the
// enumeration returns them. The registry supplies it in the program; tests and the
// simulation supply a list of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pagerprog {

inline constexpr std::string_view kSerialCommKey = "HKLM\\HARDWARE\\DEVICEMAP\\SERIALCOMM";

class SerialPortList {
  public:
    virtual ~SerialPortList() = default;
    // The value data of every entry; empty when the map cannot be read.
    virtual std::vector<std::string> EnumValues() = 0;
};

// A list held in memory.
class FixedSerialPortList final : public SerialPortList {
  public:
    FixedSerialPortList() = default;
    explicit FixedSerialPortList(std::vector<std::string> entries) : entries_(std::move(entries)) {}

    std::vector<std::string> EnumValues() override { return entries_; }
    void set(std::vector<std::string> entries) { entries_ = std::move(entries); }
    void add(std::string entry) { entries_.push_back(std::move(entry)); }

  private:
    std::vector<std::string> entries_;
};

// The port number an entry names: its text from the fourth character on, read as a
// decimal number ("COM7" gives 7, "COM12" gives 12). Nothing when that text is not a
// number from 1 to 32767, so such an entry names no port.
std::optional<std::int16_t> com_port_number(std::string_view entry);

}  // namespace pagerprog
