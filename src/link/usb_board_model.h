// The USB programmer board's side of the frame protocol, without time: bytes from the
// host go in one at a time, whole reply frames come out. A virtual pager's 76 bytes
// are its memory.
//
// The board looks for the maker word, then reads the command, the length, the payload
// and the sum. A frame with a wrong sum or an unknown command gets no answer. A partial
// frame is dropped when no byte of it has come for kUsbBoardWatchdogMs.
//   "5R" identify      -> "5R", 2, two payload bytes (kUsbIdentifyPayload), sum: 17 bytes
//   "AR" read n bytes  -> "AR", n, the n bytes from the byte address, sum: n + 15 bytes
//   "AS" write         -> the data is stored from byte address 2 x word address, then
//                         the acknowledgement "AS", 1, 06, sum: 16 bytes
// Addresses beyond the pager read 0xFF and ignore writes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/pager_image.h"

namespace pagerprog {

// Fault switches.
struct UsbBoardFaults {
    bool silent = false;                // answers nothing
    bool garbage_before_reply = false;  // kUsbBoardGarbage before every reply
    bool bad_checksum = false;          // every reply's sum one too high
    bool short_reply = false;           // every reply lacks its last kUsbShortBy bytes
    std::optional<int> unplug_after_bytes = std::nullopt;  // gone once this many bytes have moved
                                                           // on the line, both directions counted
};

inline constexpr std::array<std::uint8_t, 5> kUsbBoardGarbage{0x00, 0xFF, 0x55, 0x4A, 0x13};
inline constexpr std::array<std::uint8_t, 2> kUsbIdentifyPayload{0x05, 0x03};
inline constexpr std::size_t kUsbShortBy = 3;
inline constexpr std::int64_t kUsbBoardWatchdogMs = 50;

class UsbBoardModel {
  public:
    UsbBoardModel();

    // One byte from the host, arrived at `now_ns`; returns what the board sends in
    // answer (empty unless the byte completed a frame the board answers).
    std::vector<std::uint8_t> receive(std::uint8_t byte, std::int64_t now_ns);

    const PagerImage& pager() const { return pager_; }
    void set_pager(const PagerImage& memory) { pager_ = memory; }

    // Setting the faults also plugs a board in again and restarts the byte count.
    const UsbBoardFaults& faults() const { return faults_; }
    void set_faults(const UsbBoardFaults& faults);

    // Counts one byte moved on the line (either direction); true once the board is
    // unplugged by the unplug_after_bytes switch.
    bool note_byte_moved();
    bool unplugged() const { return unplugged_; }

    // The commands of the frames the board accepted, in order ("5R", "AR", "AS"), and
    // the number of frames it refused for their sum.
    const std::vector<std::string>& commands() const { return commands_; }
    int refused_frames() const { return refused_; }
    // Pager writes completed.
    int stores() const { return stores_; }
    // Forgets a partial frame.
    void reset_parser();

  private:
    std::vector<std::uint8_t> answer();
    std::vector<std::uint8_t> reply(char c0, char c1, const std::vector<std::uint8_t>& payload);

    PagerImage pager_{};
    UsbBoardFaults faults_;
    std::size_t name_matched_ = 0;
    std::vector<std::uint8_t> frame_;  // from the command on
    std::int64_t last_byte_ns_ = 0;
    int bytes_moved_ = 0;
    bool unplugged_ = false;
    std::vector<std::string> commands_;
    int refused_ = 0;
    int stores_ = 0;
};

}  // namespace pagerprog
