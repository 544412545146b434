// pagerctl udev-rule --serial-port DEVICE: a udev rule for the one USB-serial adapter the
// board sits on, matched by its vendor, product and serial number, which gives the user at
// the computer's seat access to its port and keeps ModemManager from probing the port.
// The USB board's adapter chip is not known in advance, so no rule matches a kind of
// adapter blindly. sysfs is read under $PAGERPROG_SYSFS_ROOT when set (tests point it at a
// small fake tree), else /sys.
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/usb_serial_adapter.h"

namespace pagerprog::cli {

namespace {

// The rule file the page tells the technician to save the rule as. Its number puts it
// before the rules that turn "uaccess" into the seat user's access (73-seat-late.rules)
// and before ModemManager's.
constexpr std::string_view kRuleFile = "/etc/udev/rules.d/70-pagerprog-board.rules";

// A value as a udev match string: characters that would end the string or act as a
// pattern are matched by "?" (any one character) instead.
std::string match_value(const std::string& value) {
    std::string text;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '*' && c != '?' &&
                           c != '[' && c != ']' && c != '|';
        text += plain ? c : '?';
    }
    return text;
}

// A text for a comment line: printable, on one line.
std::string comment_text(const std::string& value) {
    std::string text;
    for (const char c : value)
        text += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return text;
}

std::string rule_text(const UsbSerialAdapter& adapter, const std::string& device) {
    std::string description = comment_text(adapter.manufacturer);
    if (!adapter.product.empty())
        description += (description.empty() ? "" : " ") + comment_text(adapter.product);
    if (description.empty())
        description = "USB-serial adapter";
    std::string text;
    text += "# pagerprog: the USB-serial adapter of the programmer board, now " + device + " (" +
            adapter.tty + "):\n";
    text += "#   " + description + ", vendor " + adapter.vendor + ", product " + adapter.product_id;
    text += adapter.serial.empty() ? ", no serial number.\n"
                                   : ", serial number " + comment_text(adapter.serial) + ".\n";
    if (adapter.serial.empty()) {
        text +=
            "# With no serial number to tell it apart, the rule holds for this model of\n"
            "# adapter while it is plugged into this USB socket (" +
            adapter.usb_port + ").\n";
    }
    text +=
        "# It gives the user at the computer's seat access to the port and tells\n"
        "# ModemManager to leave the port alone. Install it (then plug the adapter in again):\n"
        "#   pagerctl udev-rule --serial-port " +
        device + " | sudo tee " + std::string(kRuleFile) +
        "\n"
        "#   sudo udevadm control --reload\n";
    text += "SUBSYSTEM==\"tty\", ";
    if (adapter.serial.empty())
        text += "KERNELS==\"" + match_value(adapter.usb_port) + "\", ";
    text += "ATTRS{idVendor}==\"" + match_value(adapter.vendor) + "\", ATTRS{idProduct}==\"" +
            match_value(adapter.product_id) + "\", ";
    if (!adapter.serial.empty())
        text += "ATTRS{serial}==\"" + match_value(adapter.serial) + "\", ";
    text += "TAG+=\"uaccess\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n";
    return text;
}

}  // namespace

int udev_rule_command(const Arguments& parsed, CliIo& io) {
    if (!parsed.positional.empty()) {
        io.err << "pagerctl udev-rule: give the device with --serial-port (pagerctl help "
                  "udev-rule)\n";
        return kExitUsage;
    }
    const auto device = parsed.value("--serial-port");
    if (!device) {
        io.err << "pagerctl udev-rule: give the adapter's device with --serial-port, for example "
                  "--serial-port /dev/ttyUSB0\n";
        return kExitUsage;
    }
    const std::string sysfs = io.env("PAGERPROG_SYSFS_ROOT").value_or("");
    const UsbSerialLookup lookup =
        find_usb_serial_adapter(*device, sysfs.empty() ? std::string("/sys") : sysfs);
    if (!lookup.adapter) {
        io.err << "pagerctl udev-rule: " << lookup.problem << '\n';
        return kExitUsage;
    }
    io.out << rule_text(*lookup.adapter, *device);
    io.out.flush();
    return kExitOk;
}

}  // namespace pagerprog::cli
