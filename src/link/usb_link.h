// The USB-serial programmer link: discovery of the board among the listed serial ports,
// the checksummed block reads and writes of the image at 9600 baud 8N1, and the handling
// of a lost link. It owns the link state (UsbPort, SerialPortCount, StartupDetect,
// UsbReadBuffer, TransferError) for the whole run of the program.
//
// Everything runs on the caller's thread. Every wait lets window events run: it pumps
// the event pump, then blocks on the port for a few milliseconds at most (or until the
// awaited bytes are there), and times itself on the injected clock.
//
// The port is closed between operations: discovery closes it after identifying the
// board; usb_read and usb_write open it when it is closed and close it again at the end
// and after any failure.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "image/pager_image.h"
#include "link/host.h"
#include "link/programmer_link.h"

namespace pagerprog {

class Clock;
class SerialLib;
class SerialPortList;

// Time limits of the link, in milliseconds.
inline constexpr std::uint32_t kUsbProbeWindowMs = 500;    // each of discovery's two windows
inline constexpr std::uint32_t kUsbReadPauseMs = 300;      // after a read request
inline constexpr std::uint32_t kUsbReadTimeoutMs = 3000;   // for a read reply, after the pause
inline constexpr std::uint32_t kUsbWriteTimeoutMs = 5000;  // for a write acknowledgement
// The longest a wait blocks on the port before it lets window events run again.
inline constexpr std::uint32_t kUsbPumpSliceMs = 4;

class UsbLink final : public ProgrammerLink {
  public:
    // All references must outlive the link.
    UsbLink(SerialLib& serial, SerialPortList& ports, Clock& clock, Messages& messages,
            EventPump& pump);

    // ProgrammerLink ---------------------------------------------------------------
    // The USB branch: find_usb_programmer.
    bool detect_programmer() override { return find_usb_programmer(); }
    // find_usb_programmer with StartupDetect set around it.
    bool detect_at_startup() override;
    // find_usb_programmer, then "The Programmed Board is not responding!" when no
    // board answered (discovery itself says so only at start-up).
    bool detect_for_command() override;
    void WriteSeqential(const PagerImage& image) override { usb_WriteSeqential(image); }
    void ReadSquential() override { usb_ReadSquential(); }
    // UsbReadBuffer: indices 0 to 75 after a read of the image.
    std::span<const std::uint8_t> bytes_read() const override { return UsbReadBuffer_; }
    void verify(const PagerImage& image) override { usb_verify(image); }
    // The serial link has no idle state to restore.
    void idle() override {}
    bool TransferError() const override { return TransferError_; }
    void set_TransferError(bool value) override { TransferError_ = value; }
    // Why the last port that failed to open failed (from the serial backend).
    std::string access_problem() const override { return access_problem_; }

    // Link state -------------------------------------------------------------------
    // Port number of the board (COM1 = 1); -1 while no board is known.
    std::int16_t UsbPort() const { return UsbPort_; }
    void set_UsbPort(std::int16_t port) { UsbPort_ = port; }
    // Number of entries in the serial-port map at the last enumeration.
    std::int16_t SerialPortCount() const { return SerialPortCount_; }
    void set_SerialPortCount(std::int16_t count) { SerialPortCount_ = count; }
    // True only around the start-up detection: discovery then pauses the connection
    // polling while it searches, starts it afterwards and tells the user when no board
    // answered.
    bool StartupDetect() const { return StartupDetect_; }
    void set_StartupDetect(bool value) { StartupDetect_ = value; }
    // Bytes received by usb_read at their own indices; re-created by every read.
    const std::vector<std::uint8_t>& UsbReadBuffer() const { return UsbReadBuffer_; }
    // Image index of the first difference the last usb_verify found.
    std::optional<int> first_mismatch() const { return first_mismatch_; }

    // True while discovery or a transfer runs. Their waits let window events run, so a
    // tick of the connection polling can come inside them; it leaves the link alone then.
    bool busy() const { return busy_ > 0; }

    // The number of entries in the serial-port map now (clamped to 16 bits).
    std::int16_t count_serial_ports();

    // Operations -------------------------------------------------------------------
    // Opens `port` at 9600 baud 8N1; on failure the port is closed again.
    bool open_usb_port(std::int16_t port);
    // Sends the identify request to every listed port in turn and takes the first that
    // answers correctly; sets UsbPort (-1 when none answered). A port that fails in any
    // way counts as silent.
    bool find_usb_programmer();
    // Reads bytes first..last in blocks of `block` into UsbReadBuffer (indices 0 to
    // last); sets TransferError. A range or block size a frame cannot carry is refused
    // without touching the port.
    bool usb_read(int first, int last, int block);
    // Writes source[first..last] in blocks of `block`; leaves TransferError to its
    // caller. A range outside `source` or a block size a frame cannot carry is refused
    // without touching the port.
    bool usb_write(std::span<const std::uint8_t> source, int first, int last, int block);
    // Writes the whole image, verifies it, "Write Success!".
    void usb_WriteSeqential(const PagerImage& image);
    // Reads the whole image into UsbReadBuffer, "Read Success!". The caller copies the
    // bytes into the image only when TransferError is false.
    void usb_ReadSquential();
    // Reads the whole image and compares it with `image`; "Verify Error!" at the first
    // difference, no message on success.
    void usb_verify(const PagerImage& image);
    // Waits at least `ms` milliseconds, letting window events run.
    void wait_ms(std::uint32_t ms);

  private:
    enum class Wait { Ready, TimedOut, Failed };
    // Whether a slice whose wait on the port fails (wait_input negative) ends the wait as
    // Failed, or the wait goes on to its next look.
    enum class FailedSlice { Ends, Ignored };

    // The link's one wait loop. Reads the clock, then lets `look` decide: Ready or Failed
    // end the wait, nothing goes on. After `timeout_ms` it ends as TimedOut; otherwise
    // window events run once and the port is waited on for one slice (kUsbPumpSliceMs at
    // most, less when the time-out is nearer, shorter when `slice_bytes` bytes arrive).
    // The time is taken before the look, so what is there in time counts.
    Wait wait_until(std::uint32_t timeout_ms, int slice_bytes, FailedSlice failed_slice,
                    const std::function<std::optional<Wait>()>& look);
    bool probe_port(const std::vector<std::uint8_t>& request);
    Wait wait_for_byte(std::uint8_t wanted, std::uint32_t timeout_ms);
    Wait wait_for_queue(int count, std::uint32_t timeout_ms);
    void close_if_open();
    bool lost_link(bool from_read);
    bool read_blocks(int first, int last, int block);
    bool write_blocks(std::span<const std::uint8_t> source, int first, int last, int block);
    void show(std::string_view text, MessageIcon icon);

    SerialLib& serial_;
    SerialPortList& ports_;
    Clock& clock_;
    Messages& messages_;
    EventPump& pump_;

    std::int16_t UsbPort_ = -1;
    std::int16_t SerialPortCount_ = 0;
    bool StartupDetect_ = false;
    bool TransferError_ = false;
    std::vector<std::uint8_t> UsbReadBuffer_;
    std::optional<int> first_mismatch_;
    std::string access_problem_;
    int busy_ = 0;
};

}  // namespace pagerprog
