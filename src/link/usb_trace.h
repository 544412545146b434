// The USB link's trace (the --trace FILE option): a serial library that passes every
// call on to the real one and writes one line per event to a text stream:
//   <microseconds> tx <bytes in hex>      a sio_write, the bytes the port accepted
//   <microseconds> rx <bytes in hex>      a sio_read or sio_getch, the bytes taken
//   # <microseconds> <what happened>      open, close, flush and every failed call
// Times count from the trace's construction on the link's clock. The format is
// described in docs/trace-format.md.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "link/serial_lib.h"

namespace pagerprog {

class Clock;

inline constexpr std::string_view kUsbTraceOptionHelp =
    "--trace FILE\n"
    "    Writes every byte the USB programmer link sends to and takes from its serial\n"
    "    port to FILE (plain text, one event a line, times in microseconds).";

class UsbTrace final : public SerialLib {
  public:
    // `inner`, `clock` and `out` must outlive the trace.
    UsbTrace(SerialLib& inner, Clock& clock, std::ostream& out);

    int sio_open(std::int16_t port) override;
    int sio_ioctl(std::int16_t port, int baud, int mode) override;
    int sio_close(std::int16_t port) override;
    int sio_flush(std::int16_t port, int func) override;
    int sio_write(std::int16_t port, const std::uint8_t* buffer, int length) override;
    int sio_read(std::int16_t port, std::uint8_t* buffer, int length) override;
    int sio_getch(std::int16_t port) override;
    int sio_iqueue(std::int16_t port) override { return inner_.sio_iqueue(port); }
    int sio_lstatus(std::int16_t port) override { return inner_.sio_lstatus(port); }
    int wait_input(std::int16_t port, int min_bytes, std::uint32_t ms) override {
        return inner_.wait_input(port, min_bytes, ms);
    }
    std::string open_problem(std::int16_t port) const override { return inner_.open_problem(port); }

  private:
    std::int64_t micros();
    void bytes_line(std::string_view kind, std::span<const std::uint8_t> bytes);
    void note(std::string_view what, std::int16_t port, int result);

    SerialLib& inner_;
    Clock& clock_;
    std::ostream& out_;
    std::int64_t start_ns_ = 0;
};

}  // namespace pagerprog
