/*
 * Runs a board model behind a pseudo-terminal in real time. The constructor opens the terminal in
 * raw 9600-baud mode plus a stop pipe. serve() loops: under the mutex it moves the paced line to
 * the steady-clock time, collects due reply bytes and works out when the next line event falls;
 * then it writes pending bytes to the non-blocking master and ppolls the master and stop pipe
 * until that time, feeding host bytes to the line with their arrival time. pager(), set_pager()
 * and stores() take the same mutex, while stop() and set_powered() touch only the pipe or an
 * atomic.
 */
#include "pty_usb_board.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <vector>

#include "link/usb_board_line.h"

namespace pagerprog {

namespace {

std::int64_t now_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Call straight after the failing call, before anything else can change errno.
std::string errno_text(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

void set_cloexec(int fd) {
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

// On any failure error_ is set, descriptors opened so far are closed and master_ stays -1, so ok()
// is false.
PtyUsbBoard::PtyUsbBoard(const UsbBoardFaults& faults) {
    model_.set_faults(faults);
    std::array<char, 256> name{};
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, name.data(), nullptr, nullptr) != 0) {
        error_ = errno_text("openpty");
        return;
    }
    termios raw{};
    if (::tcgetattr(slave, &raw) != 0) {
        error_ = errno_text("tcgetattr");
        ::close(master);
        ::close(slave);
        return;
    }
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    ::tcsetattr(slave, TCSANOW, &raw);
    // serve() polls the read end beside the master; stop() writes to the non-blocking write end.
    if (::pipe(stop_pipe_) != 0) {
        error_ = errno_text("pipe");
        ::close(master);
        ::close(slave);
        return;
    }
    for (const int fd : {master, slave, stop_pipe_[0], stop_pipe_[1]}) {
        set_cloexec(fd);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(stop_pipe_[1], F_SETFL, ::fcntl(stop_pipe_[1], F_GETFL) | O_NONBLOCK);
    // Stored only after every step succeeded, so ok() being true means terminal and pipe are all
    // open.
    master_ = master;
    slave_ = slave;
    slave_path_ = name.data();
}

// hang_up() is a no-op when the unplug switch already closed both ends.
PtyUsbBoard::~PtyUsbBoard() {
    hang_up();
    for (int& fd : stop_pipe_) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

// Locks because serve() changes model_ on its own thread.
PagerImage PtyUsbBoard::pager() {
    const std::lock_guard lock(mutex_);
    return model_.pager();
}

void PtyUsbBoard::set_pager(const PagerImage& memory) {
    const std::lock_guard lock(mutex_);
    model_.set_pager(memory);
}

int PtyUsbBoard::stores() {
    const std::lock_guard lock(mutex_);
    return model_.stores();
}

void PtyUsbBoard::stop() {
    const char byte = 1;
    if (stop_pipe_[1] >= 0) {
        [[maybe_unused]] const auto n = ::write(stop_pipe_[1], &byte, 1);
    }
}

// Closing the slave end too is what makes the host's next read fail; while the emulator holds it
// open, the host may close and reopen freely.
void PtyUsbBoard::hang_up() {
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

bool PtyUsbBoard::serve() {
    if (master_ < 0) {
        error_ = hung_up_ ? "the terminal has been hung up" : error_;
        return false;
    }
    // Built per call, so each serve() starts with fresh pacing state.
    UsbBoardLine line(model_);
    std::vector<std::uint8_t> out;  // reply bytes due but not yet taken by the terminal
    std::array<std::uint8_t, 512> in{};
    for (;;) {
        // -1 means no timer: ppoll then waits only for host bytes or stop.
        std::int64_t wait_ns = -1;
        {
            const std::lock_guard lock(mutex_);
            const std::int64_t now = now_ns();
            if (!powered_) {
                // Without power the board forgets the frame it was in and its reply.
                line.clear();
                model_.reset_parser();
                out.clear();
            }
            line.advance(now);
            if (line.unplugged()) {
                hang_up();
                hung_up_ = true;
                return true;
            }
            // Appended after still-unwritten bytes, keeping reply order.
            const std::size_t ready = line.ready();
            if (ready > 0) {
                const std::size_t at = out.size();
                out.resize(at + ready);
                line.take(out.data() + at, ready);
            }
            if (const auto next = line.next_event_ns()) {
                // An overdue event clamps to 0: next at 5 ms, now 6 ms gives 0, so ppoll returns
                // at once.
                wait_ns = std::max<std::int64_t>(0, *next - now);
            }
        }
        // Written outside the lock, so a full terminal never holds up pager() callers.
        while (!out.empty()) {
            const ssize_t n = ::write(master_, out.data(), out.size());
            if (n <= 0) {
                if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    error_ = errno_text("write");
                    return false;
                }
                // When the terminal takes nothing, the wait is capped at 1 ms to retry: no event
                // gives 1 ms, an event in 3 ms gives 1 ms, one in 0.4 ms stays 0.4 ms.
                wait_ns = wait_ns < 0 ? 1'000'000 : std::min<std::int64_t>(wait_ns, 1'000'000);
                break;
            }
            // A partial write drops only the written prefix; the loop tries the rest.
            out.erase(out.begin(), out.begin() + n);
        }

        std::array<pollfd, 2> fds{{{master_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}}};
        timespec timeout{};
        // For example 1,500,000,000 ns becomes 1 s and 500,000,000 ns.
        timeout.tv_sec = wait_ns / 1'000'000'000;
        timeout.tv_nsec = wait_ns % 1'000'000'000;
        const int polled =
            ::ppoll(fds.data(), fds.size(), wait_ns < 0 ? nullptr : &timeout, nullptr);
        if (polled < 0) {
            // A signal such as SIGUSR1 interrupts ppoll, so the loop goes round and applies the
            // new power state at once.
            if (errno == EINTR) {
                continue;
            }
            error_ = errno_text("ppoll");
            return false;
        }
        // Stop is checked before input, so pending host bytes are not read.
        if ((fds[1].revents & POLLIN) != 0) {
            char drain = 0;
            [[maybe_unused]] const auto n = ::read(stop_pipe_[0], &drain, 1);
            return true;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            const ssize_t n = ::read(master_, in.data(), in.size());
            // While switched off, bytes read are dropped, so the host's writes are lost.
            if (n > 0 && powered_) {
                const std::lock_guard lock(mutex_);
                line.host_send(now_ns(), {in.data(), static_cast<std::size_t>(n)});
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                error_ = errno_text("read");
                return false;
            }
        }
    }
}

}  // namespace pagerprog
