// The USB link on the real serial path (QtSerialPort) to the board emulator on a
// pseudo-terminal, with everything the link reports to recorded.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <thread>
#include <vector>

#include "link/host.h"
#include "link/system_clock.h"
#include "link/usb_link.h"
#include "link/usb_link_status_view.h"
#include "pty_usb_board.h"
#include "registry/serial_port_map.h"
#include "serial/qt_serial_lib.h"
#include "setup/usb_map_port_list.h"

namespace pagerprog::testing {

inline constexpr std::int16_t kPort = 40;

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

class QtPump final : public EventPump {
  public:
    void pump() override { QCoreApplication::processEvents(); }
};

class RecordingStatus final : public LinkStatusView {
  public:
    void set_lblMsg(std::string_view text, std::uint32_t colour) override {
        caption = std::string(text);
        fore_colour = colour;
    }
    void set_mnuPager_enabled(bool enabled) override { pager_enabled = enabled; }
    void set_Timer1_enabled(bool) override {}
    std::string caption;
    std::uint32_t fore_colour = 0x123456;
    bool pager_enabled = true;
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
        link.set_status_view(&status);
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
    RecordingStatus status;
    UsbLink link;
    std::thread server;
    bool served = false;
};

}  // namespace pagerprog::testing
