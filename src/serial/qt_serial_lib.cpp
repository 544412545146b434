/*
 * Opens, configures and exchanges bytes with real serial ports for the USB link, addressing each
 * port by its COM number and letting the serial-port map supply the device path. Each number keeps
 * one QSerialPort in ports_ for the life of this object, and it is reused across opens. A
 * device-gone signal only marks the entry as removed. The next call that asks live() for the port
 * then closes it and reports it as bad. Failed opens leave a text in problems_ that open_problem()
 * returns until a later open of that number succeeds.
 */
#include "serial/qt_serial_lib.h"

#include <algorithm>

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#include "registry/serial_port_map.h"

namespace pagerprog {

namespace {

// For example, port 5 gives "COM5". It is used only in the texts kept for open_problem().
std::string com_name(std::int16_t port) {
    return "COM" + std::to_string(port);
}

// A deadline's remaining time can be zero or negative once it has passed; such values sleep not at
// all.
void sleep_ms(qint64 ms) {
    if (ms > 0) {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

}  // namespace

QtSerialLib::QtSerialLib(SerialPortMap& map) : map_(map) {}

// Only ports still open are closed; the QSerialPort objects themselves go with ports_.
QtSerialLib::~QtSerialLib() {
    for (auto& [number, port] : ports_) {
        if (port.serial && port.serial->isOpen()) {
            port.serial->close();
        }
    }
}

// The single gate every sio_ call passes through, so a removal reported by Qt takes effect on the
// next call on that port rather than inside Qt's signal.
QSerialPort* QtSerialLib::live(std::int16_t port) {
    const auto it = ports_.find(port);
    if (it == ports_.end() || !it->second.serial || !it->second.serial->isOpen()) {
        return nullptr;
    }
    // The port is closed here rather than in the errorOccurred handler. It stays in ports_ with
    // its removed flag still set, and sio_open clears that flag before opening again.
    if (it->second.removed) {
        it->second.serial->close();
        return nullptr;
    }
    return it->second.serial.get();
}

// Zero and negative numbers are never looked up in the map and fail as kSioBadPort, like a number
// the map does not know.
int QtSerialLib::sio_open(std::int16_t port) {
    const auto device = port > 0 ? map_.device_for_com(static_cast<std::uint32_t>(port))
                                 : std::optional<std::string>{};
    if (!device) {
        problems_[port] = com_name(port) + ": no such port";
        return kSioBadPort;
    }
    Port& entry = ports_[port];
    // The object and its error handler are made once per number, so reopening the same number does
    // not connect the handler a second time. The handler writes through ports_[port], which stays
    // valid because std::map entries do not move.
    if (!entry.serial) {
        entry.serial = std::make_unique<QSerialPort>();
        QSerialPort* serial = entry.serial.get();
        QObject::connect(
            serial, &QSerialPort::errorOccurred, serial,
            [this, port](QSerialPort::SerialPortError error) {
                if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
                    ports_[port].removed = true;
                }
            });
    }
    // A port still marked removed is closed by live() here, so a device that went away and came
    // back can be opened again under the same number.
    if (live(port) != nullptr) {
        problems_[port] = com_name(port) + " is already open";
        return kSioOpenFail;
    }
    QSerialPort& serial = *entry.serial;
    serial.setPortName(QString::fromStdString(*device));
    entry.removed = false;
    if (!serial.open(QIODevice::ReadWrite)) {
        std::string why = com_name(port) + " (" + *device +
                          ") cannot be opened: " + serial.errorString().toStdString();
        if (serial.error() == QSerialPort::PermissionError) {
            why +=
                ". Another program may be using it, or you lack the permission "
                "(membership of the device's group, usually dialout).";
        }
        problems_[port] = why;
        // Without this, the failed open's error would still be reported by error() on the next use
        // of this object.
        serial.clearError();
        return kSioOpenFail;
    }
    // Bytes the driver kept from before this open are not ours.
    serial.clear(QSerialPort::AllDirections);
    problems_.erase(port);
    return 0;
}

std::string QtSerialLib::open_problem(std::int16_t port) const {
    const auto it = problems_.find(port);
    return it == problems_.end() ? std::string{} : it->second;
}

// Only 9600 baud and 8N1 are accepted. Every setter must succeed for a 0 result; the && chain
// stops at the first one that fails.
int QtSerialLib::sio_ioctl(std::int16_t port, int baud, int mode) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    if (baud != kSioBaud9600 || mode != kSioMode8N1) {
        return kSioBadArgument;
    }
    const bool ok =
        serial->setBaudRate(QSerialPort::Baud9600) && serial->setDataBits(QSerialPort::Data8) &&
        serial->setParity(QSerialPort::NoParity) && serial->setStopBits(QSerialPort::OneStop) &&
        serial->setFlowControl(QSerialPort::NoFlowControl);
    return ok ? 0 : kSioBadArgument;
}

int QtSerialLib::sio_close(std::int16_t port) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    serial->close();
    return 0;
}

int QtSerialLib::sio_flush(std::int16_t port, int func) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    if (func != kSioFlushBoth) {
        return kSioBadArgument;
    }
    // A failing clear is reported as the device being gone rather than as a bad argument.
    return serial->clear(QSerialPort::AllDirections) ? 0 : kSioDeviceGone;
}

int QtSerialLib::sio_write(std::int16_t port, const std::uint8_t* buffer, int length) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return kSioBadArgument;
    }
    const qint64 written = serial->write(reinterpret_cast<const char*>(buffer), length);
    if (written < 0) {
        return kSioDeviceGone;
    }
    // Hand the bytes to the driver now rather than at the next event-loop pass.
    serial->flush();
    // The flush can raise ReadError or ResourceError and set the removed flag, so the port is
    // checked again. A write that reached a vanished device reports kSioDeviceGone rather than a
    // byte count.
    return live(port) != nullptr ? static_cast<int>(written) : kSioDeviceGone;
}

int QtSerialLib::sio_read(std::int16_t port, std::uint8_t* buffer, int length) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    if (length < 0 || (buffer == nullptr && length > 0)) {
        return kSioBadArgument;
    }
    // Reads only what is already buffered; a zero return means nothing has arrived, not an error.
    const qint64 n = serial->read(reinterpret_cast<char*>(buffer), length);
    return n < 0 ? kSioDeviceGone : static_cast<int>(n);
}

int QtSerialLib::sio_getch(std::int16_t port) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    char c = 0;
    if (serial->bytesAvailable() <= 0 || !serial->getChar(&c)) {
        return kSioNoByte;
    }
    // Going through unsigned char makes byte 0xFF come back as 255, not as a negative int.
    return static_cast<unsigned char>(c);
}

int QtSerialLib::sio_iqueue(std::int16_t port) {
    QSerialPort* serial = live(port);
    if (serial == nullptr) {
        return kSioBadPort;
    }
    return static_cast<int>(serial->bytesAvailable());
}

int QtSerialLib::sio_lstatus(std::int16_t port) {
    return live(port) != nullptr ? 0 : kSioBadPort;
}

// Returns the bytes buffered once min_bytes are there or the deadline passes, so the count can be
// below min_bytes. For example, ms=50 and min_bytes=3 with one byte at 10 ms: the loop waits again
// with about 40 ms left, then returns 1 at the deadline. A min_bytes of 0 or less returns at once.
int QtSerialLib::wait_input(std::int16_t port, int min_bytes, std::uint32_t ms) {
    QDeadlineTimer deadline(static_cast<qint64>(ms));
    for (;;) {
        QSerialPort* serial = live(port);
        if (serial == nullptr) {
            // Nothing to wait on: let the time pass all the same.
            sleep_ms(deadline.remainingTime());
            return kSioBadPort;
        }
        if (serial->bytesAvailable() >= min_bytes) {
            return static_cast<int>(serial->bytesAvailable());
        }
        const qint64 remaining = deadline.remainingTime();
        if (remaining <= 0) {
            return static_cast<int>(serial->bytesAvailable());
        }
        // Each wait gets only the time still left on the deadline, so repeated wakeups never
        // stretch the total past ms.
        if (!serial->waitForReadyRead(static_cast<int>(remaining))) {
            if (serial->error() == QSerialPort::TimeoutError) {
                serial->clearError();
                continue;  // the deadline decides
            }
            if (live(port) != nullptr) {
                // Another failure that left the port usable: do not spin on it.
                serial->clearError();
                // Waits at most 1 ms before retrying, and never past the deadline.
                sleep_ms(std::min<qint64>(deadline.remainingTime(), 1));
            }
        }
    }
}

std::unique_ptr<SerialLib> make_qt_serial_lib(SerialPortMap& map) {
    return std::make_unique<QtSerialLib>(map);
}

}  // namespace pagerprog
