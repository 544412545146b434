// The USB programmer board served on a pseudo-terminal, so that the program's real serial
// path (QtSerialPort on a tty) can talk to it. The board's protocol and its faults are
// UsbBoardModel's and its 9600-baud pacing UsbBoardLine's: bytes the host writes reach the
// board at 1.04 ms each, and the board's replies are written to the terminal byte by byte
// at the same pace.
//
// The emulator keeps the terminal's other end open itself, so the host may open and close
// the port as often as it likes; the terminal is switched to raw mode at once. When the
// unplug switch trips, both ends are closed: the host's next read fails as if the
// adapter had been pulled out.
//
// The board can be switched off and on again while the terminal stays (a board whose
// adapter stays plugged in, so that its port stays listed): switched off it hears and
// answers nothing, and it comes back with nothing of a frame it was in.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "image/pager_image.h"
#include "link/usb_board_model.h"

namespace pagerprog {

class PtyUsbBoard {
  public:
    // Opens a pseudo-terminal; ok() tells whether that worked.
    explicit PtyUsbBoard(const UsbBoardFaults& faults = {});
    ~PtyUsbBoard();
    PtyUsbBoard(const PtyUsbBoard&) = delete;
    PtyUsbBoard& operator=(const PtyUsbBoard&) = delete;

    bool ok() const { return master_ >= 0; }
    const std::string& error() const { return error_; }
    // The device the host opens, for example /dev/pts/5.
    const std::string& slave_path() const { return slave_path_; }

    // The pager's memory; safe to call while serve() runs on another thread.
    PagerImage pager();
    void set_pager(const PagerImage& memory);
    // Pager writes completed.
    int stores();

    // Serves the board until stop() or until the unplug switch has hung the terminal up.
    // False (with error()) on a failure of the terminal itself.
    bool serve();
    // Ends serve(); callable from another thread and from a signal handler.
    void stop();
    // True once the unplug switch has closed the terminal.
    bool hung_up() const { return hung_up_; }

    // The board's power; callable from another thread and from a signal handler. The
    // change shows at the next byte or wake-up of serve() (a signal wakes it at once).
    void set_powered(bool on) { powered_ = on; }
    bool powered() const { return powered_; }

  private:
    void hang_up();

    int master_ = -1;
    int slave_ = -1;
    int stop_pipe_[2] = {-1, -1};
    std::string slave_path_;
    std::string error_;
    std::mutex mutex_;  // guards model_
    UsbBoardModel model_;
    std::atomic<bool> hung_up_{false};
    std::atomic<bool> powered_{true};
};

}  // namespace pagerprog
