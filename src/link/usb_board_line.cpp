/*
 * Simulates the timing of the serial line between the host and the board model. host_send puts
 * time-stamped bytes on the queue to the board, and the board's replies go on the queue to the
 * host. advance delivers due bytes in time order: bytes for the board go to
 * UsbBoardModel::receive, and bytes for the host become ready for take. Each direction keeps a
 * free-from time, so a byte starts only after the previous one on that side has finished. Every
 * delivered byte is counted by the board's unplug switch; once that trips, the line is cleared and
 * stays quiet.
 */
#include "link/usb_board_line.h"

#include <algorithm>

#include "link/usb_board_model.h"

namespace pagerprog {

UsbBoardLine::UsbBoardLine(UsbBoardModel& board) : board_(board) {}

void UsbBoardLine::host_send(std::int64_t now_ns, std::span<const std::uint8_t> bytes) {
    if (board_.unplugged()) {
        return;
    }
    // Example: three bytes sent at now 0 on an idle line arrive at 1,041,667, 2,083,334 and
    // 3,125,001 ns.
    std::int64_t at = std::max(now_ns, to_board_free_ns_);
    for (const std::uint8_t byte : bytes) {
        at += kUsbByteNs;
        to_board_.push_back({at, byte});
    }
    to_board_free_ns_ = at;
}

void UsbBoardLine::advance(std::int64_t now_ns) {
    while (!board_.unplugged()) {
        // The queue whose front arrives first goes next; on a tie the board's byte wins.
        const bool board_next =
            !to_board_.empty() &&
            (to_host_.empty() || to_board_.front().at_ns <= to_host_.front().at_ns);
        std::deque<Timed>& queue = board_next ? to_board_ : to_host_;
        if (queue.empty() || queue.front().at_ns > now_ns) {
            return;
        }
        const Timed item = queue.front();
        queue.pop_front();
        // The byte that trips the unplug switch has already been popped, and it is never
        // delivered.
        if (board_.note_byte_moved()) {
            clear();
            return;
        }
        if (!board_next) {
            ready_.push_back(item.byte);
            continue;
        }
        const auto reply = board_.receive(item.byte, item.at_ns);
        // A reply starts when the byte that completed the frame has arrived, or later if earlier
        // reply bytes still occupy the line to the host.
        std::int64_t at = std::max(item.at_ns, to_host_free_ns_);
        for (const std::uint8_t byte : reply) {
            at += kUsbByteNs;
            to_host_.push_back({at, byte});
        }
        to_host_free_ns_ = at;
    }
}

std::size_t UsbBoardLine::take(std::uint8_t* out, std::size_t max) {
    const std::size_t n = std::min(max, ready_.size());
    std::copy_n(ready_.begin(), n, out);
    ready_.erase(ready_.begin(), ready_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void UsbBoardLine::flush(std::int64_t now_ns) {
    ready_.clear();
    // A byte already on its way (sent before now, not arrived) still arrives.
    while (!to_board_.empty() && to_board_.back().at_ns - kUsbByteNs > now_ns) {
        to_board_.pop_back();
    }
    to_board_free_ns_ = to_board_.empty() ? now_ns : to_board_.back().at_ns;
}

void UsbBoardLine::clear() {
    to_board_.clear();
    to_host_.clear();
    ready_.clear();
    to_board_free_ns_ = 0;
    to_host_free_ns_ = 0;
}

std::optional<std::int64_t> UsbBoardLine::next_event_ns() const {
    if (board_.unplugged() || (to_board_.empty() && to_host_.empty())) {
        return std::nullopt;
    }
    if (to_board_.empty()) {
        return to_host_.front().at_ns;
    }
    if (to_host_.empty()) {
        return to_board_.front().at_ns;
    }
    return std::min(to_board_.front().at_ns, to_host_.front().at_ns);
}

bool UsbBoardLine::unplugged() const {
    return board_.unplugged();
}

}  // namespace pagerprog
