// A USB programmer board with a virtual pager, reached through the serial calls of the
// link as if it hung on a USB-serial adapter at port `port()`. It also plays the
// machine's serial-port map: "COM<port>" is listed while the board is plugged in, and
// silent ports (adapters with nothing attached) can be added beside it.
//
// Time comes from the clock it is given; bytes take 1.04 ms each way (UsbBoardLine).
// When the link blocks waiting for input the board lets time pass through `sleep`:
// real sleeping on the machine's clock, a jump of the clock in tests, so a 3000 ms
// time-out costs no real time there.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "image/pager_image.h"
#include "link/serial_lib.h"
#include "link/usb_board_line.h"
#include "link/usb_board_model.h"
#include "link/usb_port_list.h"

namespace pagerprog {

class Clock;

class SimulatedUsbBoard final : public SerialLib, public SerialPortList {
  public:
    // Lets `ns` nanoseconds pass on the board's clock.
    using Sleep = std::function<void(std::int64_t ns)>;
    // Sleeps the calling thread; for the machine's clock.
    static Sleep real_sleep();

    static constexpr std::int16_t kDefaultPort = 3;

    SimulatedUsbBoard(Clock& clock, Sleep sleep, std::int16_t port = kDefaultPort);

    // SerialLib. Only 9600 baud 8N1 and the flush of both queues are known.
    int sio_open(std::int16_t port) override;
    int sio_ioctl(std::int16_t port, int baud, int mode) override;
    int sio_close(std::int16_t port) override;
    int sio_flush(std::int16_t port, int func) override;
    int sio_write(std::int16_t port, const std::uint8_t* buffer, int length) override;
    int sio_read(std::int16_t port, std::uint8_t* buffer, int length) override;
    int sio_getch(std::int16_t port) override;
    int sio_iqueue(std::int16_t port) override;
    int sio_lstatus(std::int16_t port) override;
    int wait_input(std::int16_t port, int min_bytes, std::uint32_t ms) override;
    std::string open_problem(std::int16_t port) const override;

    // SerialPortList: the silent ports in the order they were added, then the board's
    // port while it is plugged in.
    std::vector<std::string> EnumValues() override;

    // The board.
    std::int16_t port() const { return port_; }
    // A listed port that opens but has nothing attached.
    void add_silent_port(std::int16_t port);
    // That adapter leaves the machine again: its port fails and leaves the list.
    void remove_silent_port(std::int16_t port);
    // The adapter leaves the machine: its port fails and leaves the list.
    void unplug();
    // The adapter comes back (with the unplug switch cleared).
    void plug_in();
    bool plugged_in() const;

    const PagerImage& pager() const { return model_.pager(); }
    void set_pager(const PagerImage& memory) { model_.set_pager(memory); }
    const UsbBoardFaults& faults() const { return model_.faults(); }
    void set_faults(const UsbBoardFaults& faults);
    const UsbBoardModel& model() const { return model_; }

    // What the host did.
    bool is_open(std::int16_t port) const;
    int opens() const { return opens_; }
    // Every byte the host wrote to the board's port, in order.
    const std::vector<std::uint8_t>& host_bytes() const { return host_bytes_; }
    // The ports the host tried to open, in order.
    const std::vector<std::int16_t>& open_attempts() const { return open_attempts_; }

  private:
    struct Port {
        bool open = false;
        bool board = false;  // the board's port (else a silent one)
    };

    std::int64_t now_ns();
    Port* open_port(std::int16_t port);
    void update();

    Clock& clock_;
    Sleep sleep_;
    std::map<std::int16_t, std::string> problems_;
    std::int16_t port_;
    std::vector<std::int16_t> silent_ports_;
    std::map<std::int16_t, Port> ports_;
    UsbBoardModel model_;
    UsbBoardLine line_;
    bool removed_ = false;  // unplugged by hand
    int opens_ = 0;
    std::vector<std::uint8_t> host_bytes_;
    std::vector<std::int16_t> open_attempts_;
};

}  // namespace pagerprog
