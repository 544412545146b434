// A USB link on a simulated board, with everything it talks to recorded: the messages
// it shows and what it reports to its observer (progress, activity, connection and
// polling). Time
// is a fake clock that the board moves on while the link waits, so time-outs cost no
// real time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/fake_clock.h"
#include "link/host.h"
#include "link/link_observer.h"
#include "link/simulated_usb_board.h"
#include "link/usb_link.h"

namespace pagerprog::testing {

struct Shown {
    std::string text;
    MessageIcon icon;
    friend bool operator==(const Shown&, const Shown&) = default;
};

class RecordingMessages final : public Messages {
  public:
    MessageAnswer show(std::string_view text, MessageIcon icon, MessageButtons) override {
        shown.push_back({std::string(text), icon});
        return MessageAnswer::Ok;
    }
    std::vector<Shown> shown;
};

class CountingPump final : public EventPump {
  public:
    void pump() override { ++count; }
    int count = 0;
};

// The last report of each kind (every position and every polling report in order).
class RecordingObserver final : public LinkObserver {
  public:
    void progress_shown(bool value) override { shown = value; }
    void progress_maximum(int value) override { maximum = value; }
    void progress_position(int position) override { positions.push_back(position); }
    void progress_direction(TransferDirection value) override { direction = value; }
    void activity(LinkActivity value) override { current_activity = value; }
    void connection(bool value) override { connected = value; }
    void polling(bool run) override { polling_calls.push_back(run); }

    bool shown = false;
    std::optional<int> maximum;  // none reported
    std::vector<int> positions;
    std::optional<TransferDirection> direction;  // none reported
    LinkActivity current_activity = LinkActivity::None;
    std::optional<bool> connected;  // none reported
    std::vector<bool> polling_calls;
};

// A pager image whose every byte differs from its neighbours and from the start-up image.
inline PagerImage patterned_image(std::uint8_t seed = 0x30) {
    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return image;
}

struct UsbRig {
    explicit UsbRig(std::int16_t board_port = SimulatedUsbBoard::kDefaultPort)
        : board(
              clock, [this](std::int64_t ns) { clock.advance_ns(ns); }, board_port),
          link(board, board, clock, messages, pump) {
        link.set_observer(&observer);
    }

    double elapsed_ms() const { return static_cast<double>(clock.elapsed_ns()) / 1e6; }

    FakeClock clock;
    SimulatedUsbBoard board;
    RecordingMessages messages;
    CountingPump pump;
    RecordingObserver observer;
    UsbLink link;
};

}  // namespace pagerprog::testing
