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
#include "support/counting_pump.h"
#include "support/recording_messages.h"
#include "support/recording_observer.h"

namespace pagerprog::testing {

// The shared doubles, under the names this folder's tests use.
using Shown = test::ShownMessage;
using test::CountingPump;
using test::RecordingMessages;
using test::RecordingObserver;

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
