/*
 * Drives the parallel port through Linux ppdev devices while callers keep using legacy register
 * addresses. Each data-register base is matched to a /dev/parportN device through the base-addr
 * files under the parport listing. The device is opened on first use and kept in a per-base Port
 * record holding its descriptor, claim state and user-facing problem and busy text. claim and
 * release bracket an exchange with PPCLAIM and PPRELEASE, and Inp32 and Out32 become PPRDATA,
 * PPRSTATUS and PPWDATA ioctls. An access outside a claimed exchange claims the port only for
 * itself, and a failure reads as kNoBoard, with its text gathered by problem().
 */
#include "link/ppdev_port_io.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <system_error>

#include "link/lpt_signals.h"

namespace pagerprog {

namespace {

// Returned for every register that is not served or cannot be read, so a missing or refused port
// looks to the link like a port with no board on it.
constexpr std::uint8_t kNoBoard = 0xFF;  // status bit 3 set: DI is never 1

// For example 888 gives "0x378"; eight characters hold the widest result, "0xFFFF", plus its
// terminator.
std::string hex_base(std::uint16_t base) {
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "0x%03X", static_cast<unsigned>(base));
    return text.data();
}

// The name of the group owning `device`, or "lp" when it cannot be found out.
std::string device_group(const std::filesystem::path& device) {
    struct stat info {};
    if (::stat(device.c_str(), &info) == 0) {
        // The fallback "lp" is used when stat fails or the group id has no named entry.
        if (const group* entry = ::getgrgid(info.st_gid); entry != nullptr && entry->gr_name) {
            return entry->gr_name;
        }
    }
    return "lp";
}

// The number of a "parportN" name; nothing for any other name.
std::optional<long> parport_number(const std::string& name) {
    constexpr std::string_view prefix = "parport";
    // At least one character must follow the prefix, so "parport" alone is rejected, "parport12"
    // gives 12 and "parport1a" gives nothing; the cap checked before each multiplication keeps the
    // long from overflowing.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    long number = 0;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || number > 1'000'000) {
            return std::nullopt;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// The data-register address in base-addr ("888\t1912": then the ECP registers).
std::optional<long> read_base_addr(const std::filesystem::path& port_dir) {
    std::ifstream file(port_dir / "base-addr");
    long address = -1;
    // Only the first number is read, so "888\t1912" gives 888; an unreadable or negative value
    // gives nothing.
    if (file >> address && address >= 0) {
        return address;
    }
    return std::nullopt;
}

std::filesystem::path parport_listing(const std::filesystem::path& proc_root) {
    return proc_root / "sys" / "dev" / "parport";
}

std::string port_names(const std::vector<PpdevPort>& ports) {
    std::string names;
    for (const PpdevPort& port : ports) {
        names += (names.empty() ? "" : ", ") + port.name;
    }
    return names;
}

// The signal that interrupts a claim blocked too long. Its handler does nothing and is
// installed without SA_RESTART, so the blocked call returns EINTR.
int claim_interrupt_signal() {
    // A function-local static, so the handler is installed only once, on the first call, however
    // many claims follow.
    static const int number = [] {
        const int chosen = SIGRTMIN + 4;
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(chosen, &action, nullptr);
        return chosen;
    }();
    return number;
}

}  // namespace

std::vector<PpdevPort> ppdev_ports(const std::filesystem::path& proc_root,
                                   const std::filesystem::path& dev_root) {
    // Each port is paired with its number so the sort below is numeric: parport2 comes before
    // parport10, unlike name order.
    std::vector<std::pair<long, PpdevPort>> found;
    std::error_code error;
    // The error_code overload makes a missing listing directory an empty result instead of an
    // exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(parport_listing(proc_root), error)) {
        const std::string name = entry.path().filename().string();
        const auto number = parport_number(name);
        const auto address = read_base_addr(entry.path());
        // Entries not named parportN, without a readable base-addr, or with an address above 16
        // bits are skipped.
        if (!number || !address || *address > 0xFFFF) {
            continue;
        }
        found.push_back({*number, {name, dev_root / name, static_cast<std::uint16_t>(*address)}});
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<PpdevPort> ports;
    for (auto& entry : found) {
        ports.push_back(std::move(entry.second));
    }
    return ports;
}

std::optional<std::filesystem::path> ppdev_device_for_base(std::uint16_t base,
                                                           const std::filesystem::path& proc_root,
                                                           const std::filesystem::path& dev_root) {
    // If two devices report the same address, the lowest-numbered one wins.
    for (const PpdevPort& port : ppdev_ports(proc_root, dev_root)) {
        if (port.base == base) {
            return port.device;
        }
    }
    return std::nullopt;
}

PpdevPortLookup ppdev_port_of_device(const std::filesystem::path& device,
                                     const std::filesystem::path& proc_root) {
    PpdevPortLookup lookup;
    std::error_code error;
    std::string name = device.filename().string();
    // A link whose own name is not parportN is resolved to its target's name; the result still
    // keeps the device path as given.
    if (!parport_number(name) && std::filesystem::is_symlink(device, error)) {
        name = std::filesystem::canonical(device, error).filename().string();
    }
    if (!parport_number(name)) {
        lookup.error = device.string() + " is not a parallel-port device (/dev/parportN).";
        return lookup;
    }
    const std::filesystem::path dir = parport_listing(proc_root) / name;
    if (!std::filesystem::is_directory(dir, error)) {
        const std::vector<PpdevPort> known = ppdev_ports(proc_root);
        lookup.error = device.string() + ": the system knows no parallel port " + name + " (" +
                       parport_listing(proc_root).string() + " lists " +
                       (known.empty() ? std::string("none") : port_names(known)) + ").";
        return lookup;
    }
    const auto address = read_base_addr(dir);
    // Address zero is refused here, although ppdev_ports lists such a port.
    if (!address || *address == 0 || *address > 0xFFFF) {
        lookup.error = device.string() + ": the system gives the parallel port " + name +
                       " no I/O address the link can use (" + (dir / "base-addr").string() + ").";
        return lookup;
    }
    lookup.port = PpdevPort{name, device, static_cast<std::uint16_t>(*address)};
    return lookup;
}

std::optional<std::string> ppdev_port_holder(const std::string& name,
                                             const std::filesystem::path& proc_root) {
    // The first line of devices/active names the current holder and "none" means free, which
    // becomes an empty string; an unreadable file gives nothing, meaning unknown.
    std::ifstream file(parport_listing(proc_root) / name / "devices" / "active");
    std::string holder;
    if (!std::getline(file, holder)) {
        return std::nullopt;
    }
    while (!holder.empty() && (holder.back() == ' ' || holder.back() == '\r')) {
        holder.pop_back();
    }
    if (holder == "none") {
        holder.clear();
    }
    return holder;
}

// Runs `call` with a timer that signals this thread after `limit` and then every `limit` again, so
// a blocking ioctl ends with EINTR. If no timer can be created, the call runs without a bound. The
// call's errno is restored after the cleanup, which may change it.
int call_with_time_limit(const std::function<int()>& call, std::chrono::microseconds limit) {
    const int signal_number = claim_interrupt_signal();
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal_number;
    event._sigev_un._tid = ::gettid();
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        return call();
    }
    // The signal must reach this thread even where it is blocked.
    sigset_t interrupt{};
    sigset_t previous{};
    sigemptyset(&interrupt);
    sigaddset(&interrupt, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &interrupt, &previous);
    // Repeating: a signal that lands before the call is inside the kernel does not end
    // the wait, the next one does.
    itimerspec period{};
    period.it_value.tv_sec = static_cast<time_t>(limit.count() / 1'000'000);
    // For example 1,500,000 microseconds gives 1 second and 500,000,000 nanoseconds.
    period.it_value.tv_nsec = static_cast<long>(limit.count() % 1'000'000 * 1000);
    period.it_interval = period.it_value;
    ::timer_settime(timer, 0, &period, nullptr);
    const int result = call();
    const int error = errno;
    ::timer_delete(timer);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return result;
}

std::string ppdev_permission_explanation(const std::filesystem::path& device, std::uint16_t base) {
    const std::string group = device_group(device);
    return "No permission to open " + device.string() + " (the parallel port at " + hex_base(base) +
           "). Access is granted to the group \"" + group +
           "\": add your user to it (sudo usermod -aG " + group +
           " $USER), then log out and in again. Root is not needed.";
}

PpdevPortIo::PpdevPortIo(std::filesystem::path proc_root, std::filesystem::path dev_root,
                         OpenDevice open_device, ControlDevice control_device)
    : proc_root_(std::move(proc_root)),
      dev_root_(std::move(dev_root)),
      open_device_(std::move(open_device)),
      control_device_(std::move(control_device)) {
    // Empty hooks fall back to the real open and ioctl, so only tests need to pass their own.
    if (!open_device_) {
        open_device_ = [](const char* path, int flags) { return ::open(path, flags); };
    }
    if (!control_device_) {
        control_device_ = [](int fd, unsigned long request, void* argument) {
            return ::ioctl(fd, request, argument);
        };
    }
}

// A port still claimed is released before its descriptor is closed.
PpdevPortIo::~PpdevPortIo() {
    for (const Port& port : ports_) {
        if (port.fd >= 0) {
            if (port.claimed) {
                control_device_(port.fd, PPRELEASE, nullptr);
            }
            ::close(port.fd);
        }
    }
}

// Takes effect only for bases not yet attached: attach copies only_ into a Port record just once,
// when it creates that record.
void PpdevPortIo::use_only(const PpdevPort& port) {
    only_ = port;
}

// Maps a register address to the base it belongs to, serving only the data and status registers.
// With no only_ port, 889 gives 888 and 890 gives nothing; with only_ set, the legacy addresses
// are no longer served.
std::optional<std::uint16_t> PpdevPortIo::served_base(std::uint16_t port) const {
    const auto serves = [port](std::uint16_t base) {
        return port == base || port == base + lpt::kStatusOffset;
    };
    if (only_) {
        return serves(only_->base) ? std::optional<std::uint16_t>(only_->base) : std::nullopt;
    }
    for (const std::uint16_t base : lpt::kBases) {
        if (serves(base)) {
            return base;
        }
    }
    return std::nullopt;
}

PpdevPortIo::Port* PpdevPortIo::port_at(std::uint16_t base) {
    for (Port& port : ports_) {
        if (port.base == base) {
            return &port;
        }
    }
    return nullptr;
}

// Finds and opens the device of `base` on its first use; a failure is kept (with its
// explanation) so the DI waits do not retry it thousands of times.
PpdevPortIo::Port& PpdevPortIo::attach(std::uint16_t base) {
    // Every base gets one record, even a failed one, and later calls return it unchanged.
    if (Port* known = port_at(base)) {
        return *known;
    }
    Port& port = ports_.emplace_back();
    port.base = base;
    if (only_) {
        port.device = only_->device;
        port.name = only_->name;
    } else if (const auto device = ppdev_device_for_base(base, proc_root_, dev_root_)) {
        port.device = *device;
        port.name = device->filename().string();
    } else {
        // exists stays false, which lets problem() tell that the system has no port at this base.
        return port;
    }
    port.exists = true;
    const int fd = open_device_(port.device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) {
            port.problem = ppdev_permission_explanation(port.device, base);
        } else if (error == ENOENT) {
            port.problem = "The parallel port at " + hex_base(base) + " has no device " +
                           port.device.string() +
                           ": the ppdev driver is not loaded (sudo modprobe ppdev).";
        } else {
            port.problem = "Cannot open " + port.device.string() + ": " + std::strerror(error);
        }
        return port;
    }
    port.fd = fd;
    return port;
}

bool PpdevPortIo::claim(std::uint16_t base) {
    // A status address or an unserved address is accepted without taking anything; reads there
    // answer kNoBoard anyway.
    if (!served_base(base) || *served_base(base) != base) {
        return true;
    }
    Port& port = attach(base);
    // A device that could not be opened is no reason to refuse. A second claim returns true
    // without counting, so one release ends the exchange.
    if (port.fd < 0 || port.claimed) {
        return true;
    }
    const auto busy_text = [&](const std::string& holder) {
        return "The parallel port at " + hex_base(base) + " (" + port.device.string() +
               ") is busy: another program or driver" +
               (holder.empty() ? "" : " (" + holder + ")") +
               " is using it. Try again when it has finished.";
    };
    const auto holder = ppdev_port_holder(port.name, proc_root_);
    // The holder is looked up first because PPCLAIM would block until a holder lets go.
    if (holder && !holder->empty()) {
        // A claim now would block until the holder lets go.
        port.busy = busy_text(*holder);
        return false;
    }
    errno = 0;
    const int result = call_with_time_limit(
        [&] { return control_device_(port.fd, PPCLAIM, nullptr); }, kClaimBlockLimit);
    // A successful claim clears busy text left by an earlier refusal.
    if (result == 0) {
        port.claimed = true;
        port.busy.clear();
        return true;
    }
    const int error = errno;
    if (error == EINTR) {
        // Someone took the port between the look and the claim.
        port.busy = busy_text(ppdev_port_holder(port.name, proc_root_).value_or(""));
        return false;
    }
    // Any other failure closes the device for good, since the record is reused. Later claims then
    // return true and reads give kNoBoard, while problem() keeps reporting this text.
    port.problem = "Cannot claim " + port.device.string() + " (the parallel port at " +
                   hex_base(base) + "): " + std::strerror(error) +
                   ". Another program or driver (such as the printer driver lp) may be "
                   "using it.";
    ::close(port.fd);
    port.fd = -1;
    return true;
}

void PpdevPortIo::release(std::uint16_t base) {
    Port* port = port_at(base);
    if (port != nullptr && port->claimed) {
        control_device_(port->fd, PPRELEASE, nullptr);
        port->claimed = false;
    }
}

bool PpdevPortIo::access(std::uint16_t base, unsigned long request, unsigned char& value) {
    const Port& port = attach(base);
    if (port.fd < 0) {
        return false;
    }
    // When no exchange holds the port, it is claimed just for this access and released afterwards,
    // so other programs can use the port in between.
    const bool for_this_access = !port.claimed;
    // fd is checked again because a failed claim can close the device.
    if (for_this_access && (!claim(base) || port.fd < 0)) {
        return false;
    }
    const bool done = control_device_(port.fd, request, &value) == 0;
    if (for_this_access) {
        release(base);
    }
    return done;
}

std::uint8_t PpdevPortIo::Inp32(std::uint16_t port) {
    const auto base = served_base(port);
    if (!base) {
        return kNoBoard;
    }
    unsigned char value = kNoBoard;
    // The served address equal to the base is the data register; the only other served address is
    // the status register.
    if (!access(*base, port == *base ? PPRDATA : PPRSTATUS, value)) {
        return kNoBoard;
    }
    return value;
}

void PpdevPortIo::Out32(std::uint16_t port, std::uint8_t value) {
    const auto base = served_base(port);
    // Only the data register is written; writes to the status address or an unserved address are
    // dropped.
    if (base && port == *base) {
        unsigned char byte = value;
        access(*base, PPWDATA, byte);
    }
}

std::string PpdevPortIo::problem() const {
    std::string text;
    bool any_tried_port = false;
    for (const Port& port : ports_) {
        any_tried_port = any_tried_port || port.exists;
        // Problem and busy text of every record are joined, one per line.
        for (const std::string* line : {&port.problem, &port.busy}) {
            if (!line->empty()) {
                if (!text.empty()) {
                    text += '\n';
                }
                text += *line;
            }
        }
    }
    // Nothing was asked for, or at least one base had a system port: the joined text is the whole
    // answer, possibly empty.
    if (ports_.empty() || any_tried_port) {
        return text;
    }
    // None of the bases asked for has a port: say what the system has instead.
    for (const std::uint16_t base : lpt::kBases) {
        // Only when no asked-for base had a port does the system's own list get described.
        if (ppdev_device_for_base(base, proc_root_, dev_root_)) {
            return text;  // a legacy port exists, it just was not asked for
        }
    }
    const std::vector<PpdevPort> ports = ppdev_ports(proc_root_, dev_root_);
    if (ports.empty()) {
        return "No parallel port is known to the system (" + parport_listing(proc_root_).string() +
               " lists none). Check that the port is enabled and the parport_pc and ppdev "
               "drivers are loaded.";
    }
    std::string known;
    for (const PpdevPort& port : ports) {
        known += (known.empty() ? "" : ", ") + port.name + " at " + hex_base(port.base);
    }
    // The first port in number order is offered as the --parport example.
    return "The system's parallel ports (" + known +
           ") are not at 0x378, 0x278 or 0x3BC, where the programmer board is looked for. "
           "To use one, give its device: --parport " +
           ports.front().device.string() + ".";
}

}  // namespace pagerprog
