// The serial-communications calls the USB-serial link makes, as one interface. Ports are
// addressed by their number (COM1 = 1); buffers are bytes. Which backend answers is chosen
// at start-up: the serial ports of the machine, or a simulated board.
//
// Results, as the link relies on them:
//   sio_open      0 on success, negative on failure
//   sio_ioctl     0 on success, negative on failure (only 9600 baud 8N1 is asked for)
//   sio_close     negative on failure (the port was not open)
//   sio_flush     negative on failure; kSioFlushBoth discards both queues
//   sio_write     bytes accepted (the whole frame) or negative on failure
//   sio_read      bytes taken from the input queue (up to `length`) or negative
//   sio_getch     the next received byte (0 to 255) taken from the input queue; kSioNoByte
//                 when none is waiting, negative on failure
//   sio_iqueue    bytes waiting in the input queue; negative on failure
//   sio_lstatus   non-negative while the port is open in this process, negative otherwise
//
// A device that goes away while a port is open (an unplugged adapter) fails every later
// call on that port, and the port counts as closed.
#pragma once

#include <cstdint>
#include <string>

namespace pagerprog {

// Baud code of 9600 baud and line-mode code of 8 data bits, 1 stop bit, no parity.
inline constexpr int kSioBaud9600 = 12;
inline constexpr int kSioMode8N1 = 3;
// sio_flush: discard the input and the output queue.
inline constexpr int kSioFlushBoth = 2;

// What sio_getch returns when no byte is waiting (also a failure result).
inline constexpr int kSioNoByte = -1;
// Common failure results.
inline constexpr int kSioBadPort = -1;      // no such port, or not open
inline constexpr int kSioOpenFail = -2;     // the device exists but cannot be opened
inline constexpr int kSioBadArgument = -3;  // a code or length the backend does not know
inline constexpr int kSioDeviceGone = -4;   // the device went away while open

class SerialLib {
  public:
    virtual ~SerialLib() = default;

    virtual int sio_open(std::int16_t port) = 0;
    virtual int sio_ioctl(std::int16_t port, int baud, int mode) = 0;
    virtual int sio_close(std::int16_t port) = 0;
    virtual int sio_flush(std::int16_t port, int func) = 0;
    virtual int sio_write(std::int16_t port, const std::uint8_t* buffer, int length) = 0;
    virtual int sio_read(std::int16_t port, std::uint8_t* buffer, int length) = 0;
    virtual int sio_getch(std::int16_t port) = 0;
    virtual int sio_iqueue(std::int16_t port) = 0;
    virtual int sio_lstatus(std::int16_t port) = 0;

    // Blocks until at least `min_bytes` bytes wait in the input queue of `port` or `ms`
    // milliseconds have passed, whichever comes first, and returns sio_iqueue(port).
    // It blocks (it does not spin) and lets the whole time pass also when the port is not
    // open or has failed, so a caller that polls between two waits never spins a core.
    // A `min_bytes` larger than any reply makes it a plain pause.
    virtual int wait_input(std::int16_t port, int min_bytes, std::uint32_t ms) = 0;

    // Why the last failed sio_open of `port` failed, in words for the user (which device,
    // what to do about it); empty when nothing is known.
    virtual std::string open_problem(std::int16_t /*port*/) const { return {}; }
};

}  // namespace pagerprog
