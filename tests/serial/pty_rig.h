// The USB link on the real serial path (QtSerialPort) to the board emulator on a
// pseudo-terminal, with everything the link reports to recorded.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "link/host.h"
#include "link/link_observer.h"
#include "link/system_clock.h"
#include "link/usb_link.h"
#include "pty_usb_board.h"
#include "registry/serial_port_map.h"
#include "serial/qt_serial_lib.h"
#include "setup/usb_map_port_list.h"
#include "support/recording_messages.h"
#include "support/recording_observer.h"

namespace pagerprog::testing {

inline constexpr std::int16_t kPort = 40;

// The shared doubles, under the names these tests use.
using Shown = test::ShownMessage;
using test::RecordingMessages;
using test::RecordingObserver;

class QtPump final : public EventPump {
  public:
    void pump() override { QCoreApplication::processEvents(); }
};

inline PagerImage patterned(std::uint8_t seed) {
    PagerImage image{};
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(seed + i * 5);
    }
    return image;
}

// The emulator on its own thread, the link on the real serial path to it as COM40.
struct PtyRig {
    explicit PtyRig(const UsbBoardFaults& faults = {})
        : board(faults),
          map("/nonexistent-sysfs", "/dev"),
          ports(map),
          serial(map),
          link(serial, ports, clock, messages, pump) {
        EXPECT_TRUE(board.ok()) << board.error();
        EXPECT_TRUE(map.add_extra_port(board.slave_path(), kPort));
        link.set_observer(&observer);
        server = std::thread([this] { served = board.serve(); });
    }
    ~PtyRig() {
        board.stop();
        server.join();
    }

    PtyUsbBoard board;
    SerialPortMap map;
    setup::MapSerialPortList ports;
    QtSerialLib serial;
    SystemClock clock;
    RecordingMessages messages;
    QtPump pump;
    RecordingObserver observer;
    UsbLink link;
    std::thread server;
    bool served = false;
};

}  // namespace pagerprog::testing
