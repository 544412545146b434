/*
 * Parses host bytes into request frames and builds the simulated board's replies. receive matches
 * the maker word byte by byte, then collects the command, length, payload and sum in frame_ until
 * the length byte says the frame is whole. answer checks the sum, dispatches on the command and
 * reads or writes pager_. reply wraps the result in a frame and applies the fault switches. Inside
 * a frame, a gap longer than the watchdog drops the partial frame before the new byte is parsed.
 */
#include "link/usb_board_model.h"

#include "image/startup_tables.h"
#include "link/usb_frame.h"

namespace pagerprog {

namespace {

// Where the length and the payload sit in the part of a frame that follows the name.
constexpr std::size_t kLengthAt = kUsbLengthOffset - kUsbNameLength;
constexpr std::size_t kPayloadAt = kUsbPayloadOffset - kUsbNameLength;

}  // namespace

UsbBoardModel::UsbBoardModel() = default;

// The byte count restarts at zero, so an unplug_after_bytes of 5 trips on the fifth byte moved
// after this call.
void UsbBoardModel::set_faults(const UsbBoardFaults& faults) {
    faults_ = faults;
    bytes_moved_ = 0;
    unplugged_ = false;
}

bool UsbBoardModel::note_byte_moved() {
    ++bytes_moved_;
    if (faults_.unplug_after_bytes && bytes_moved_ >= *faults_.unplug_after_bytes) {
        unplugged_ = true;
    }
    return unplugged_;
}

void UsbBoardModel::reset_parser() {
    name_matched_ = 0;
    frame_.clear();
}

std::vector<std::uint8_t> UsbBoardModel::receive(std::uint8_t byte, std::int64_t now_ns) {
    const bool inside = name_matched_ > 0;
    // Only a frame in progress can time out. 50 ms is 50,000,000 ns, so a byte arriving 60 ms
    // after the previous one restarts the name search with itself.
    if (inside && now_ns - last_byte_ns_ > kUsbBoardWatchdogMs * 1'000'000) {
        reset_parser();
    }
    last_byte_ns_ = now_ns;

    if (name_matched_ < kUsbNameLength) {
        if (byte == static_cast<std::uint8_t>(kMakerWord[name_matched_])) {
            ++name_matched_;
        } else {
            // A mismatching byte that is the name's first byte starts a new match at 1, so a stray
            // first byte followed by the whole name is still found.
            name_matched_ = byte == kUsbNameFirstByte ? 1 : 0;
        }
        return {};
    }
    // With kLengthAt 2 and kPayloadAt 3, an "AR" frame of length 3 is whole after 3 + 3 + 2 = 8
    // bytes past the name; until the length byte is in, nothing can be judged.
    frame_.push_back(byte);
    // command (2), length (1), payload, sum (2)
    if (frame_.size() <= kLengthAt ||
        frame_.size() < kPayloadAt + std::size_t{frame_[kLengthAt]} + 2) {
        return {};
    }
    std::vector<std::uint8_t> out = answer();
    // The reset follows every whole frame, answered or not, so the next byte begins a new name
    // search.
    reset_parser();
    return out;
}

std::vector<std::uint8_t> UsbBoardModel::reply(char c0, char c1,
                                               const std::vector<std::uint8_t>& payload) {
    std::vector<std::uint8_t> frame(kMakerWord.begin(), kMakerWord.end());
    frame.push_back(static_cast<std::uint8_t>(c0));
    frame.push_back(static_cast<std::uint8_t>(c1));
    frame.push_back(static_cast<std::uint8_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    append_usb_sum(frame);
    // Faults are applied after the sum is appended. The garbage goes in front, outside the summed
    // bytes, and a short reply loses the two sum bytes before anything else.
    if (faults_.bad_checksum) {
        // One more on the 16-bit sum, carried into the high byte.
        if (++frame.back() == 0) {
            ++frame[frame.size() - 2];
        }
    }
    if (faults_.short_reply) {
        frame.resize(frame.size() - kUsbShortBy);
    }
    if (faults_.garbage_before_reply) {
        frame.insert(frame.begin(), kUsbBoardGarbage.begin(), kUsbBoardGarbage.end());
    }
    return frame;
}

std::vector<std::uint8_t> UsbBoardModel::answer() {
    // frame_ holds the command, the length, the payload and the sum.
    std::vector<std::uint8_t> whole(kMakerWord.begin(), kMakerWord.end());
    whole.insert(whole.end(), frame_.begin(), frame_.end());
    // The name is put back in front because usb_frame_sum_ok takes the sum from offset 10. Only a
    // bad sum counts as refused, and a silent board still counts refusals.
    if (!usb_frame_sum_ok(whole)) {
        ++refused_;
        return {};
    }
    if (faults_.silent) {
        return {};
    }
    const std::string command{static_cast<char>(frame_[0]), static_cast<char>(frame_[1])};
    const std::size_t length = frame_[kLengthAt];
    const std::uint8_t* payload = frame_.data() + kPayloadAt;

    std::vector<std::uint8_t> out;
    // An unknown command, or "AR" or "AS" with the wrong length, gets no reply and is not recorded
    // in commands_.
    if (command == "5R") {
        commands_.push_back(command);
        out = reply('5', 'R', {kUsbIdentifyPayload.begin(), kUsbIdentifyPayload.end()});
    } else if (command == "AR" && length == 3) {
        commands_.push_back(command);
        // The byte address is big-endian: payload 01 2C with count 4 reads bytes 300 to 303, and
        // each byte at or beyond kImageSize reads 0xFF.
        const int address = payload[0] * 256 + payload[1];
        const int count = payload[2];
        std::vector<std::uint8_t> data;
        for (int i = 0; i < count; ++i) {
            const int at = address + i;
            data.push_back(at < kImageSize ? pager_[static_cast<std::size_t>(at)] : 0xFF);
        }
        out = reply('A', 'R', data);
    } else if (command == "AS" && length >= 2) {
        commands_.push_back(command);
        // A word address: payload 00 05 stores the first data byte at byte 10, the next at 11, and
        // so on.
        const int address = (payload[0] * 256 + payload[1]) * 2;
        for (std::size_t i = 2; i < length; ++i) {
            const int at = address + static_cast<int>(i) - 2;
            if (at < kImageSize) {
                pager_[static_cast<std::size_t>(at)] = payload[i];
            }
        }
        // Counted for every accepted write, even one whose bytes all lay beyond the pager.
        ++stores_;
        out = reply('A', 'S', {0x06});
    }
    return out;
}

}  // namespace pagerprog
