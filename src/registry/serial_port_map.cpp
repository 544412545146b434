/*
 * Keeps a map from serial device paths to COM numbers that stays stable from one call to the next.
 * Each list() call rescans sysfs for tty entries, adds the extra ports whose paths exist, and
 * drops the numbers of ports no longer wanted. It then hands numbers to new ports: first each
 * one's own number when free, then the lowest free number from kFirstFreeComNumber up. assigned_
 * is the state carried between calls, and only list() changes it. device_for_com therefore rescans
 * and may assign numbers too.
 */
#include "registry/serial_port_map.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

namespace pagerprog {
namespace {

namespace fs = std::filesystem;

// Kinds of tty with a block of numbers of their own.
struct TtyFamily {
    // The start of a tty name that marks the family, for example "ttyUSB".
    std::string_view prefix;
    // The COM number for index 0 of the family; index k maps to first_com + k, for example ttyUSB3
    // -> 33 + 3 = COM36.
    std::uint32_t first_com;
};
constexpr std::array<TtyFamily, 3> kTtyFamilies{{
    {"ttyS", 1},
    {"ttyUSB", 33},
    {"ttyACM", 65},
}};
// Each family gets a block of 32 numbers: ttyS takes 1-32, ttyUSB 33-64 and ttyACM 65-96, which
// leaves 97 upward for ports without a number of their own.
constexpr std::uint32_t kFamilySize = 32;

// Empty text is not counted as digits, so a bare "ttyS" or "COM" is refused.
bool all_digits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number a tty asks for by its name; 0 when it has none of its own.
std::uint32_t own_number_of(std::string_view tty_name) {
    // The first family whose prefix matches decides; a name with that prefix but bad digits gets 0
    // rather than trying the later families.
    for (const auto& family : kTtyFamilies) {
        if (tty_name.substr(0, family.prefix.size()) != family.prefix) {
            continue;
        }
        const auto digits = tty_name.substr(family.prefix.size());
        // At most two digits keeps stoul in range; indexes 32 to 99 then fail the check below, for
        // example ttyS40 -> 0.
        if (!all_digits(digits) || digits.size() > 2) {
            return 0;
        }
        const auto k = static_cast<std::uint32_t>(std::stoul(std::string(digits)));
        return k < kFamilySize ? family.first_com + k : 0;
    }
    return 0;
}

// A 8250-style port whose `type` reads 0 is a slot without a UART behind it.
bool is_empty_uart_slot(const fs::path& entry) {
    // A missing file or non-numeric content makes the check false, so such a port is kept.
    std::ifstream in(entry / "type");
    int type = -1;
    return in && (in >> type) && type == 0;
}

std::string_view trim_blanks(std::string_view s) {
    // Only spaces and tabs count as blanks; text made only of blanks gives an empty view.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool path_exists(const std::string& path) {
    std::error_code ec;
    // The error_code overload does not throw; a lookup error counts as a missing path.
    return fs::exists(fs::path(path), ec);
}

}  // namespace

std::optional<std::uint32_t> parse_com_name(std::string_view text) {
    // Lengths 4 to 6 allow "COM" plus one to three digits, so "COM1000" is refused before stoul
    // runs; leading zeros pass, as in "COM007" -> 7.
    if (text.size() < 4 || text.size() > 6) {
        return std::nullopt;
    }
    const auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; };
    if (upper(text[0]) != 'C' || upper(text[1]) != 'O' || upper(text[2]) != 'M') {
        return std::nullopt;
    }
    const auto digits = text.substr(3);
    if (!all_digits(digits)) {
        return std::nullopt;
    }
    const auto n = static_cast<std::uint32_t>(std::stoul(std::string(digits)));
    // Rejects "COM0" and numbers such as "COM300".
    if (n < 1 || n > kMaxComNumber) {
        return std::nullopt;
    }
    return n;
}

SerialPortMap::SerialPortMap(fs::path sysfs_root, fs::path dev_root)
    : sysfs_root_(std::move(sysfs_root)), dev_root_(std::move(dev_root)) {}

bool SerialPortMap::add_extra_port(std::string_view device_path, std::uint32_t com_number) {
    // com_number 0 means the port has no number of its own; 1 to 256 become its own number.
    if (device_path.empty() || !fs::path(device_path).is_absolute() || com_number > kMaxComNumber) {
        return false;
    }
    // Paths are compared as exact strings, so "/dev/pts/5" and "/dev//pts/5" count as different
    // ports.
    const bool known = std::any_of(extras_.begin(), extras_.end(),
                                   [&](const Wanted& w) { return w.device_path == device_path; });
    if (known) {
        return false;
    }
    extras_.push_back({std::string(device_path), com_number});
    return true;
}

bool SerialPortMap::add_extra_ports(std::string_view list) {
    // Entries are collected here and appended only after the whole list has been checked, so a bad
    // entry anywhere leaves extras_ unchanged.
    std::vector<Wanted> parsed;
    while (true) {
        const auto comma = list.find(',');
        const auto entry = trim_blanks(list.substr(0, comma));
        if (!entry.empty()) {
            Wanted w;
            // The split is at the last "=", so "/a=b=COM3" gives path "/a=b" and COM3; a path
            // containing "=" is accepted only when "=COMn" follows it.
            const auto eq = entry.rfind('=');
            if (eq == std::string_view::npos) {
                w.device_path = std::string(entry);
            } else {
                const auto number = parse_com_name(trim_blanks(entry.substr(eq + 1)));
                if (!number) {
                    return false;
                }
                w.device_path = std::string(trim_blanks(entry.substr(0, eq)));
                w.own_number = *number;
            }
            if (w.device_path.empty() || !fs::path(w.device_path).is_absolute()) {
                return false;
            }
            const auto same = [&](const Wanted& o) { return o.device_path == w.device_path; };
            // A path is refused if it repeats within this list or matches a port added earlier.
            if (std::any_of(parsed.begin(), parsed.end(), same) ||
                std::any_of(extras_.begin(), extras_.end(), same)) {
                return false;
            }
            parsed.push_back(std::move(w));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        // Empty entries, as from ",," or a trailing comma, are skipped without failing the list.
        list.remove_prefix(comma + 1);
    }
    extras_.insert(extras_.end(), parsed.begin(), parsed.end());
    return true;
}

bool SerialPortMap::remove_extra_port(std::string_view device_path) {
    const auto it = std::find_if(extras_.begin(), extras_.end(),
                                 [&](const Wanted& w) { return w.device_path == device_path; });
    if (it == extras_.end()) {
        return false;
    }
    // The port's number stays in assigned_ until the next list() call, which drops it once the
    // path is no longer wanted.
    extras_.erase(it);
    return true;
}

std::vector<SerialPortMap::Wanted> SerialPortMap::scan_sysfs() const {
    std::vector<Wanted> found;
    std::error_code ec;
    // A missing class/tty directory gives an empty list, not a failure.
    fs::directory_iterator it(sysfs_root_ / "class" / "tty", ec);
    if (ec) {
        return found;
    }
    // increment(ec) reports errors through ec; an error ends the scan and keeps the entries found
    // so far.
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            break;
        }
        const fs::path entry = it->path();
        std::error_code link_ec;
        if (!fs::exists(entry / "device", link_ec)) {
            continue;
        }
        const std::string name = entry.filename().string();
        // The type check applies only to names that are "ttyS" followed by digits.
        if (name.rfind("ttyS", 0) == 0 && all_digits(std::string_view(name).substr(4)) &&
            is_empty_uart_slot(entry)) {
            continue;
        }
        // The device path is built from dev_root and the sysfs name, for example /dev/ttyUSB0;
        // whether the node exists is not checked here.
        found.push_back({(dev_root_ / name).string(), own_number_of(name)});
    }
    // Ports with a number of their own choose first, lowest number first; then by name.
    std::sort(found.begin(), found.end(), [](const Wanted& a, const Wanted& b) {
        // A port without its own number sorts as 257, after every numbered port.
        const auto ka = a.own_number == 0 ? kMaxComNumber + 1 : a.own_number;
        const auto kb = b.own_number == 0 ? kMaxComNumber + 1 : b.own_number;
        return ka != kb ? ka < kb : a.device_path < b.device_path;
    });
    return found;
}

std::vector<SerialPortEntry> SerialPortMap::list() {
    std::vector<Wanted> wanted = scan_sysfs();
    // Extra ports go after the sysfs ports, in the order they were added; a path already listed by
    // sysfs is not added twice, and the extra entry's number is then not used.
    for (const auto& extra : extras_) {
        const bool listed = std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
            return w.device_path == extra.device_path;
        });
        if (!listed && path_exists(extra.device_path)) {
            wanted.push_back(extra);
        }
    }

    // Ports that went away give their numbers back.
    for (auto it = assigned_.begin(); it != assigned_.end();) {
        const bool present = std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) {
            return w.device_path == it->first;
        });
        // erase returns the iterator after the removed entry, so the loop only advances by hand
        // when nothing was erased.
        it = present ? std::next(it) : assigned_.erase(it);
    }
    std::set<std::uint32_t> used;
    for (const auto& [path, number] : assigned_) {
        used.insert(number);
    }

    // New ports: first each takes its own number if it is free, then the rest share out
    // the free block.
    std::vector<const Wanted*> waiting;
    for (const auto& w : wanted) {
        // A port already in the map keeps its number, even when that differs from its own number.
        if (assigned_.count(w.device_path) != 0) {
            continue;
        }
        // Order in wanted decides a contested own number. For example, if sysfs ttyS4 and an extra
        // port given as COM5 both appear at once, ttyS4 gets COM5 and the extra port waits.
        if (w.own_number != 0 && used.count(w.own_number) == 0) {
            assigned_[w.device_path] = w.own_number;
            used.insert(w.own_number);
        } else {
            // The pointers stay valid because wanted is not changed after this loop.
            waiting.push_back(&w);
        }
    }
    // Waiting ports never get numbers below 97, even when their own number was lower and merely
    // taken.
    std::uint32_t next = kFirstFreeComNumber;
    for (const Wanted* w : waiting) {
        while (next <= kMaxComNumber && used.count(next) != 0) {
            ++next;
        }
        // Once 97 to 256 are all used, the remaining waiting ports get nothing and are left out of
        // this list; the next call tries them again.
        if (next > kMaxComNumber) {
            break;
        }
        assigned_[w->device_path] = next;
        used.insert(next);
    }

    std::vector<SerialPortEntry> ports;
    // assigned_ is ordered by path, so the result is sorted by number separately.
    ports.reserve(assigned_.size());
    for (const auto& [path, number] : assigned_) {
        ports.push_back({path, number});
    }
    std::sort(ports.begin(), ports.end(), [](const SerialPortEntry& a, const SerialPortEntry& b) {
        return a.com_number < b.com_number;
    });
    return ports;
}

std::optional<std::string> SerialPortMap::device_for_com(std::uint32_t com_number) {
    // Each call runs list(), which rescans the machine and may assign new numbers.
    for (const auto& port : list()) {
        if (port.com_number == com_number) {
            return port.device_path;
        }
    }
    return std::nullopt;
}

SerialPortMap& system_serial_ports() {
    // The lambda runs once, on the first call; the result of add_extra_ports is ignored, so a
    // malformed variable leaves the map without extra ports.
    static SerialPortMap map = [] {
        SerialPortMap m;
        if (const char* extra = std::getenv("PAGERPROG_EXTRA_SERIAL_PORTS")) {
            m.add_extra_ports(extra);
        }
        return m;
    }();
    return map;
}

}  // namespace pagerprog
