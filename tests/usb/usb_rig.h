// A USB link on a simulated board, with everything it talks to recorded: the messages
// it shows, the main window's status line, menu and timer, and the progress view. Time
// is a fake clock that the board moves on while the link waits, so time-outs cost no
// real time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "link/fake_clock.h"
#include "link/host.h"
#include "link/progress_view.h"
#include "link/simulated_usb_board.h"
#include "link/usb_link.h"
#include "link/usb_link_status_view.h"
#include "support/counting_pump.h"
#include "support/recording_messages.h"
#include "support/recording_status.h"

namespace pagerprog::testing {

// The shared doubles, under the names this folder's tests use.
using Shown = test::ShownMessage;
using test::CountingPump;
using test::RecordingMessages;
using test::RecordingStatus;

class RecordingProgress final : public ProgressView {
  public:
    void set_pb1_position(int position) override { positions.push_back(position); }
    void set_pb1_maximum(int value) override { maximum = value; }
    void set_pb1_colour(BarColour value) override { colour = value; }
    void set_pb1_visible(bool value) override { visible = value; }
    void set_label1_text(std::string_view text) override { label = std::string(text); }

    std::vector<int> positions;
    int maximum = kPB1DesignMaximum;
    BarColour colour = kBarPurple;
    bool visible = false;
    std::string label;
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
        link.set_view(&progress);
        link.set_status_view(&status);
    }

    double elapsed_ms() const { return static_cast<double>(clock.elapsed_ns()) / 1e6; }

    FakeClock clock;
    SimulatedUsbBoard board;
    RecordingMessages messages;
    CountingPump pump;
    RecordingStatus status;
    RecordingProgress progress;
    UsbLink link;
};

}  // namespace pagerprog::testing
