// The USB programmer board on a 9600-baud 8N1 line: the time each byte takes in either
// direction (10 bits, about 1.04 ms). Bytes from the host reach the board one after the
// other; the board answers when a frame's last byte has arrived, and its reply reaches
// the host byte by byte after it. Time is given by the caller in nanoseconds, so the
// same line serves the in-process simulation (on the injected clock) and the
// pseudo-terminal emulator (on the machine's clock).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <utility>

namespace pagerprog {

class UsbBoardModel;

// One byte on a 9600-baud 8N1 line: start bit, 8 data bits, stop bit.
inline constexpr std::int64_t kUsbByteNs = 1'041'667;

class UsbBoardLine {
  public:
    explicit UsbBoardLine(UsbBoardModel& board);

    // The host sends `bytes` at `now_ns`; they follow any bytes still on the way.
    void host_send(std::int64_t now_ns, std::span<const std::uint8_t> bytes);
    // Moves the line on to `now_ns`: bytes that have reached the board are handed to it
    // and its replies are put on the line; reply bytes that have reached the host become
    // ready to take.
    void advance(std::int64_t now_ns);

    // Bytes that have reached the host and are not taken yet.
    std::size_t ready() const { return ready_.size(); }
    // Takes up to `max` ready bytes into `out`; returns how many.
    std::size_t take(std::uint8_t* out, std::size_t max);
    // The host's flush: drops the ready bytes and the host's bytes not yet on their way
    // at `now_ns`. Bytes the board is sending still arrive.
    void flush(std::int64_t now_ns);
    // Forgets everything on the line (a board plugged in afresh).
    void clear();

    // When the next byte reaches the board or the host; nothing when the line is quiet.
    std::optional<std::int64_t> next_event_ns() const;
    // True once the board's unplug switch has tripped.
    bool unplugged() const;

  private:
    struct Timed {
        std::int64_t at_ns;
        std::uint8_t byte;
    };

    UsbBoardModel& board_;
    std::deque<Timed> to_board_;
    std::deque<Timed> to_host_;
    std::deque<std::uint8_t> ready_;
    std::int64_t to_board_free_ns_ = 0;
    std::int64_t to_host_free_ns_ = 0;
};

}  // namespace pagerprog
