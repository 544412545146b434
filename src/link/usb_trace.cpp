/*
 * Wraps a serial library: each call passes to the inner library first, and its result then decides
 * the line written. Opens, closes and flushes are always noted, ioctl only on failure, and reads
 * and writes log their bytes in hex on success or a note on failure. All times are microseconds
 * since construction, read through clock_ns.
 */
#include "link/usb_trace.h"

#include <array>
#include <cstdio>

#include "link/clock.h"

namespace pagerprog {

namespace {

std::int64_t clock_ns(Clock& clock) {
    const std::int64_t freq = clock.counter_frequency();
    if (freq > 0) {
        const std::int64_t c = clock.counter();
        // Splitting into whole seconds and a remainder keeps c times a billion from overflowing.
        // For example, freq 10,000,000 and c 25,000,000 give 2 s plus 5,000,000 * 1e9 / 1e7, so
        // 2,500,000,000 ns.
        return c / freq * 1'000'000'000 + (c % freq) * 1'000'000'000 / freq;
    }
    // Without a counter frequency the millisecond clock is used, so times then step in whole
    // milliseconds.
    return std::int64_t{clock.milliseconds()} * 1'000'000;
}

}  // namespace

UsbTrace::UsbTrace(SerialLib& inner, Clock& clock, std::ostream& out)
    : inner_(inner), clock_(clock), out_(out), start_ns_(clock_ns(clock)) {}

std::int64_t UsbTrace::micros() {
    return (clock_ns(clock_) - start_ns_) / 1000;
}

void UsbTrace::bytes_line(std::string_view kind, std::span<const std::uint8_t> bytes) {
    out_ << micros() << ' ' << kind;
    // Four chars hold the space, two hex digits and the terminator snprintf writes.
    std::array<char, 4> hex{};
    for (const std::uint8_t byte : bytes) {
        std::snprintf(hex.data(), hex.size(), " %02X", static_cast<unsigned>(byte));
        out_ << hex.data();
    }
    out_ << '\n';
}

void UsbTrace::note(std::string_view what, std::int16_t port, int result) {
    out_ << "# " << micros() << ' ' << what << " COM" << port;
    if (result < 0) {
        out_ << " failed (" << result << ')';
    }
    out_ << '\n';
}

int UsbTrace::sio_open(std::int16_t port) {
    const int result = inner_.sio_open(port);
    note("open", port, result);
    return result;
}

int UsbTrace::sio_ioctl(std::int16_t port, int baud, int mode) {
    const int result = inner_.sio_ioctl(port, baud, mode);
    if (result < 0) {
        note("ioctl", port, result);
    }
    return result;
}

int UsbTrace::sio_close(std::int16_t port) {
    const int result = inner_.sio_close(port);
    note("close", port, result);
    return result;
}

int UsbTrace::sio_flush(std::int16_t port, int func) {
    const int result = inner_.sio_flush(port, func);
    note("flush", port, result);
    return result;
}

int UsbTrace::sio_write(std::int16_t port, const std::uint8_t* buffer, int length) {
    const int result = inner_.sio_write(port, buffer, length);
    if (result < 0) {
        note("write", port, result);
    } else if (buffer != nullptr) {
        // Only `result` bytes are logged: those the port took, not the whole requested length.
        bytes_line("tx", {buffer, static_cast<std::size_t>(result)});
    }
    return result;
}

int UsbTrace::sio_read(std::int16_t port, std::uint8_t* buffer, int length) {
    const int result = inner_.sio_read(port, buffer, length);
    if (result < 0) {
        note("read", port, result);
    } else if (buffer != nullptr) {
        bytes_line("rx", {buffer, static_cast<std::size_t>(result)});
    }
    return result;
}

int UsbTrace::sio_getch(std::int16_t port) {
    const int result = inner_.sio_getch(port);
    // A result outside 0..255 is no byte, so it is returned without a line.
    if (result >= 0 && result <= 0xFF) {
        const std::uint8_t byte = static_cast<std::uint8_t>(result);
        bytes_line("rx", {&byte, 1});
    }
    return result;
}

}  // namespace pagerprog
