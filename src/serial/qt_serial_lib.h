// The serial calls of the USB link on the machine's serial ports, through QtSerialPort.
// A port number is turned into a device by the serial-port map (COM5 -> /dev/ttyUSB4 or
// whatever the map says). Every call runs on the caller's thread; a QCoreApplication must
// exist. Nothing here waits on read signals: the link asks for the queue and parses the
// frames itself, and wait_input blocks in waitForReadyRead.
//
// Linux behaviour this layer deals with:
// - bytes left in the driver from before are cleared right after opening;
// - a device that goes away reports ReadError or ResourceError; either counts as removed,
//   and the port is closed at the next call on it (never inside Qt's own call chain);
// - a port another program holds locked cannot be opened; open_problem() says so.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "link/serial_lib.h"

class QSerialPort;

namespace pagerprog {

class SerialPortMap;

class QtSerialLib final : public SerialLib {
  public:
    // `map` must outlive this object.
    explicit QtSerialLib(SerialPortMap& map);
    ~QtSerialLib() override;
    QtSerialLib(const QtSerialLib&) = delete;
    QtSerialLib& operator=(const QtSerialLib&) = delete;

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

  private:
    struct Port {
        std::unique_ptr<QSerialPort> serial;
        bool removed = false;  // the device reported it went away
    };

    // The port when it is open and its device still there; a removed one is closed here.
    QSerialPort* live(std::int16_t port);

    SerialPortMap& map_;
    std::map<std::int16_t, Port> ports_;
    std::map<std::int16_t, std::string> problems_;
};

// A QtSerialLib over `map`, as the link-stack builder asks the programs for one.
std::unique_ptr<SerialLib> make_qt_serial_lib(SerialPortMap& map);

}  // namespace pagerprog
