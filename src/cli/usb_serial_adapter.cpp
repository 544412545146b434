/*
 * Finds the USB device behind a serial port in sysfs. The device path is resolved to a kernel name
 * and checked under class/tty. Its device link is then followed and climbed folder by folder,
 * staying under the sysfs root, until a folder carries idVendor and idProduct. Every way of not
 * finding one leaves a problem text for the user instead of an adapter.
 */
#include "cli/usb_serial_adapter.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace pagerprog::cli {

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute file, without its line end; empty when missing.
std::string attribute(const fs::path& folder, const char* name) {
    std::ifstream in(folder / name);
    std::string line;
    std::getline(in, line);
    // getline already drops the newline, so this only trims trailing carriage returns and spaces.
    // A missing file leaves the line empty.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

bool is_usb_device(const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "idVendor", ec) &&
           fs::is_regular_file(folder / "idProduct", ec);
}

// True when `inner` lies inside `outer` (both canonical).
bool lies_inside(const fs::path& inner, const fs::path& outer) {
    // Paths are compared element by element, not character by character, so /sys is a prefix of
    // /sys/devices/x but not of /sysfs. A path equal to the root does not count, which stops the
    // climb at the root itself.
    const auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return mismatch.first == outer.end() && inner != outer;
}

}  // namespace

UsbSerialLookup find_usb_serial_adapter(const fs::path& device, const fs::path& sysfs_root) {
    UsbSerialLookup lookup;
    std::error_code ec;
    // A link such as /dev/serial/by-id/... names the device it points to.
    fs::path real = fs::canonical(device, ec);
    // When the device path cannot be resolved, its lexical form still gives the kernel name to
    // look up.
    if (ec)
        real = device.lexically_normal();
    if (real.parent_path() == "/dev/pts") {
        lookup.problem = device.string() +
                         " is a pseudo-terminal, not a port on a USB adapter: it needs no rule "
                         "(pseudo-terminals belong to the user who opened them).";
        return lookup;
    }
    const std::string name = real.filename().string();
    const fs::path tty = sysfs_root / "class" / "tty" / name;
    if (name.empty() || !fs::exists(tty, ec)) {
        lookup.problem = device.string() + ": the system knows no serial port called \"" + name +
                         "\" (" + (sysfs_root / "class" / "tty").string() +
                         " does not list it). Is the adapter plugged in? 'pagerctl ports' "
                         "lists the serial ports.";
        return lookup;
    }
    const fs::path root = fs::canonical(sysfs_root, ec);
    fs::path node = fs::canonical(tty / "device", ec);
    // ec reflects only the second canonical call, so a sysfs root that cannot be resolved shows up
    // as an empty root. A tty with no device link, such as a virtual console, fails the second
    // call.
    if (ec || root.empty()) {
        lookup.problem = device.string() +
                         " has no hardware behind it (a virtual terminal or console), so no "
                         "USB parent: it needs no rule.";
        return lookup;
    }
    // For ttyUSB0 the climb passes the interface folder, such as 1-2:1.0, which lacks idVendor,
    // and stops at the USB device 1-2, whose folder name becomes usb_port.
    for (; lies_inside(node, root); node = node.parent_path()) {
        if (!is_usb_device(node))
            continue;
        UsbSerialAdapter adapter;
        adapter.tty = name;
        adapter.vendor = attribute(node, "idVendor");
        adapter.product_id = attribute(node, "idProduct");
        adapter.serial = attribute(node, "serial");
        adapter.usb_port = node.filename().string();
        adapter.manufacturer = attribute(node, "manufacturer");
        adapter.product = attribute(node, "product");
        lookup.adapter = adapter;
        return lookup;
    }
    lookup.problem = device.string() +
                     " has no USB parent: it is a built-in serial port (or on a card), not a "
                     "USB adapter, so it needs no rule; access to it is granted to its group "
                     "(usually dialout), see troubleshooting.md in the documentation.";
    return lookup;
}

}  // namespace pagerprog::cli
