/*
 * Plays a USB programmer board and the machine's serial-port map behind the serial-library calls.
 * Each call on a port first brings the simulated line up to the clock's present time through
 * update(), which also closes the board's port once the board is no longer plugged in, then looks
 * the port up in ports_. Only the board's port carries bytes, through line_; silent ports open and
 * close but read nothing and swallow writes. wait_input polls the input queue and lets time pass
 * through sleep_ until enough bytes are queued or its deadline passes.
 */
#include "link/simulated_usb_board.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>

#include "link/clock.h"

namespace pagerprog {

SimulatedUsbBoard::Sleep SimulatedUsbBoard::real_sleep() {
    // Blocks the calling thread, so this only fits when clock_ reads the machine's own time.
    return [](std::int64_t ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); };
}

SimulatedUsbBoard::SimulatedUsbBoard(Clock& clock, Sleep sleep, std::int16_t port)
    : clock_(clock), sleep_(std::move(sleep)), port_(port), line_(model_) {
    // The board's port starts closed and flagged as the board; silent ports are added later
    // without the flag.
    ports_[port_].board = true;
}

std::int64_t SimulatedUsbBoard::now_ns() {
    const std::int64_t freq = clock_.counter_frequency();
    if (freq > 0) {
        const std::int64_t c = clock_.counter();
        // Splitting into whole seconds and remainder keeps c * 1e9 from overflowing; e.g. freq
        // 10'000'000 and c 25'000'000 give 2'000'000'000 + 5'000'000 * 1e9 / 1e7 = 2.5 s.
        return c / freq * 1'000'000'000 + (c % freq) * 1'000'000'000 / freq;
    }
    // Without a counter, time moves only in whole milliseconds.
    return std::int64_t{clock_.milliseconds()} * 1'000'000;
}

bool SimulatedUsbBoard::plugged_in() const {
    // Unplugged either by hand or by the model itself.
    return !removed_ && !model_.unplugged();
}

void SimulatedUsbBoard::update() {
    // Moves the bytes in flight up to now before any port state is read.
    line_.advance(now_ns());
    if (!plugged_in()) {
        // After this the board's port fails with kSioBadPort until it is opened again.
        ports_[port_].open = false;
    }
}

SimulatedUsbBoard::Port* SimulatedUsbBoard::open_port(std::int16_t port) {
    update();
    const auto it = ports_.find(port);
    if (it == ports_.end() || !it->second.open) {
        return nullptr;
    }
    return &it->second;
}

void SimulatedUsbBoard::add_silent_port(std::int16_t port) {
    // Neither the board's port nor a known port is added, so no port is listed twice.
    if (port == port_ || ports_.count(port) != 0) {
        return;
    }
    ports_[port] = Port{};
    silent_ports_.push_back(port);
}

void SimulatedUsbBoard::remove_silent_port(std::int16_t port) {
    const auto it = std::find(silent_ports_.begin(), silent_ports_.end(), port);
    if (it == silent_ports_.end()) {
        return;
    }
    silent_ports_.erase(it);
    // The port is dropped even while open, so later calls on it fail.
    ports_.erase(port);
}

void SimulatedUsbBoard::unplug() {
    removed_ = true;
    ports_[port_].open = false;
    line_.clear();
}

void SimulatedUsbBoard::plug_in() {
    UsbBoardFaults faults = model_.faults();
    // Without clearing unplug_after_bytes the same fault could unplug the board again after
    // plug_in.
    faults.unplug_after_bytes.reset();
    model_.set_faults(faults);
    model_.reset_parser();
    line_.clear();
    removed_ = false;
}

void SimulatedUsbBoard::set_faults(const UsbBoardFaults& faults) {
    model_.set_faults(faults);
}

bool SimulatedUsbBoard::is_open(std::int16_t port) const {
    const auto it = ports_.find(port);
    return it != ports_.end() && it->second.open;
}

std::vector<std::string> SimulatedUsbBoard::EnumValues() {
    update();
    std::vector<std::string> entries;
    for (const std::int16_t port : silent_ports_) {
        entries.push_back("COM" + std::to_string(port));
    }
    if (plugged_in()) {
        entries.push_back("COM" + std::to_string(port_));
    }
    return entries;
}

int SimulatedUsbBoard::sio_open(std::int16_t port) {
    // Recorded before any check, so failed attempts are listed too.
    open_attempts_.push_back(port);
    update();
    const auto it = ports_.find(port);
    // The message is kept for open_problem until a later open of that port succeeds.
    if (it == ports_.end() || (it->second.board && !plugged_in())) {
        problems_[port] = "COM" + std::to_string(port) + ": no such port";
        return kSioBadPort;
    }
    if (it->second.open) {
        problems_[port] = "COM" + std::to_string(port) + " is already open";
        return kSioOpenFail;
    }
    it->second.open = true;
    problems_.erase(port);
    if (it->second.board) {
        ++opens_;
        // opens_ counts only opens of the board's port; the flush drops whatever was in flight
        // before the open.
        line_.flush(now_ns());
    }
    return 0;
}

std::string SimulatedUsbBoard::open_problem(std::int16_t port) const {
    const auto it = problems_.find(port);
    return it == problems_.end() ? std::string{} : it->second;
}

int SimulatedUsbBoard::sio_ioctl(std::int16_t port, int baud, int mode) {
    if (open_port(port) == nullptr) {
        return kSioBadPort;
    }
    // Only 9600 baud 8N1 is accepted; any other setting gives kSioBadArgument.
    return baud == kSioBaud9600 && mode == kSioMode8N1 ? 0 : kSioBadArgument;
}

int SimulatedUsbBoard::sio_close(std::int16_t port) {
    Port* p = open_port(port);
    if (p == nullptr) {
        return kSioBadPort;
    }
    p->open = false;
    return 0;
}

int SimulatedUsbBoard::sio_flush(std::int16_t port, int func) {
    Port* p = open_port(port);
    if (p == nullptr) {
        return kSioBadPort;
    }
    if (func != kSioFlushBoth) {
        return kSioBadArgument;
    }
    if (p->board) {
        line_.flush(now_ns());
    }
    return 0;
}

int SimulatedUsbBoard::sio_write(std::int16_t port, const std::uint8_t* buffer, int length) {
    Port* p = open_port(port);
    if (p == nullptr) {
        return kSioBadPort;
    }
    // A null buffer is accepted only with a length of zero.
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return kSioBadArgument;
    }
    if (p->board) {
        const std::span<const std::uint8_t> bytes(buffer, static_cast<std::size_t>(length));
        host_bytes_.insert(host_bytes_.end(), bytes.begin(), bytes.end());
        line_.host_send(now_ns(), bytes);
    }
    // A silent port reports the full length as written.
    return length;
}

int SimulatedUsbBoard::sio_read(std::int16_t port, std::uint8_t* buffer, int length) {
    Port* p = open_port(port);
    if (p == nullptr) {
        return kSioBadPort;
    }
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return kSioBadArgument;
    }
    if (!p->board) {
        return 0;
    }
    return static_cast<int>(line_.take(buffer, static_cast<std::size_t>(length)));
}

int SimulatedUsbBoard::sio_getch(std::int16_t port) {
    Port* p = open_port(port);
    if (p == nullptr) {
        return kSioBadPort;
    }
    std::uint8_t byte = 0;
    // A silent port or an empty queue both give kSioNoByte.
    if (!p->board || line_.take(&byte, 1) == 0) {
        return kSioNoByte;
    }
    return byte;
}

int SimulatedUsbBoard::sio_iqueue(std::int16_t port) {
    Port* p = open_port(port);
    if (p == nullptr) {
        return kSioBadPort;
    }
    return p->board ? static_cast<int>(line_.ready()) : 0;
}

int SimulatedUsbBoard::sio_lstatus(std::int16_t port) {
    return open_port(port) != nullptr ? 0 : kSioBadPort;
}

int SimulatedUsbBoard::wait_input(std::int16_t port, int min_bytes, std::uint32_t ms) {
    // ms is widened first, so 3000 ms becomes 3'000'000'000 ns without overflowing.
    const std::int64_t deadline = now_ns() + std::int64_t{ms} * 1'000'000;
    for (;;) {
        const int queued = sio_iqueue(port);
        // A negative result is an error code and never counts as enough; with min_bytes 0, an
        // empty queue returns at once.
        if (queued >= 0 && queued >= min_bytes) {
            return queued;
        }
        const std::int64_t now = now_ns();
        if (now >= deadline) {
            // On time-out the caller gets what is queued, possibly fewer than min_bytes, or the
            // error code.
            return queued;
        }
        std::int64_t target = deadline;
        // On the board's port it wakes at the line's next event instead; e.g. with the deadline 3
        // s away and a byte due in 1.04 ms, it sleeps 1.04 ms.
        if (queued >= 0 && port == port_) {
            if (const auto next = line_.next_event_ns()) {
                target = std::min(target, *next);
            }
        }
        // Without sleep_ the loop keeps re-reading the clock until a condition is met.
        if (target > now && sleep_) {
            sleep_(target - now);
        }
    }
}

}  // namespace pagerprog
